#!/usr/bin/env bash
# Contact sheet of the resource images for design review: every image on a checkerboard,
# small ones magnified without smoothing so that each pixel shows, labelled with name and size.
# Usage: contact_sheet.sh RESOURCE_FOLDER OUTPUT.png   (needs ImageMagick)
set -euo pipefail
src=${1:?resource folder}
out=${2:?output png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for f in "$src"/*.png "$src"/*.ico; do
    name=$(basename "$f")
    read -r w h < <(identify -format '%w %h\n' "$f" | head -1)
    # Largest whole magnification that keeps the picture within 190 × 190.
    scale=$(( 190 / (w > h ? w : h) ))
    [ "$scale" -lt 1 ] && scale=1
    [ "$scale" -gt 12 ] && scale=12
    sw=$((w * scale)); sh=$((h * scale))
    if [ "$sw" -gt 190 ] || [ "$sh" -gt 190 ]; then
        geometry=190x190   # large backgrounds are shrunk to fit the tile
    else
        geometry=${sw}x${sh}
    fi
    read -r tw th < <(convert "$f[0]" -filter point -resize "$geometry" -format '%w %h\n' info:)
    convert -size "${tw}x${th}" pattern:checkerboard -fill '#ffffff' -colorize 55% \
        \( "$f[0]" -filter point -resize "$geometry" \) -compose over -composite \
        -set label "$name  ${w}×${h}" "$work/$name.png"
done
montage "$work"/*.png -font DejaVu-Sans -pointsize 11 -tile 6x -geometry '200x200+8+8>' \
    -background '#f2f2f2' -depth 8 "$out"
