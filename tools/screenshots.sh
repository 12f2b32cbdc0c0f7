#!/usr/bin/env bash
# Takes the README's screenshots: the real panel under Xvfb with a compositor (so translucency
# shows), against the simulated USB camera, on both pages, on a screen of pixel ratio 1 and on
# one of ratio 2 (the "@2x" pictures). Needs a build with tests (./test.sh), and the packages
# xvfb, xdotool, xcompmgr and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}

# shoot RATIO DPI SCREEN SUFFIX: the panel scales to the screen's dpi over 96, so the window is
# RATIO times 380 x 300 pixels. Qt takes the dpi from the screen's width in whole millimetres:
# both screens are 127 mm wide, or a ratio of 1.001 would redraw every pixel.
shoot() {
    xvfb-run -a -s "-screen 0 $3x24 -dpi $2" bash -s "$root" "$build" "$1" "$4" <<'INNER'
set -euo pipefail
root=$1 build=$2 ratio=$3 suffix=$4
export QT_XCB_GL_INTEGRATION=none
xcompmgr & compositor=$!
cd "$root/$build"
umockdev-wrapper tests/e2e/with_simulated_camera ./camera-controller & panel=$!
window=$(xdotool search --sync --onlyvisible --name '^Parolux USB Camera Controller$' | head -n 1)
# Moves to a point of the form's layout, in the screen's pixels.
at() { xdotool mousemove --sync --window "$window" $(($1 * ratio)) $(($2 * ratio)) "${@:3}"; }
size=$((380 * ratio))x$((300 * ratio))
at 200 40
sleep 1
import -window root -crop "$size+0+0" +repage "$root/docs/screenshot-move$suffix.png"
at 78 48 click 1
at 330 250
sleep 1
import -window root -crop "$size+0+0" +repage "$root/docs/screenshot-picture$suffix.png"
at 368 16 click 1
wait "$panel"
kill "$compositor"
INNER
}

shoot 1 96 480x480 ""
shoot 2 192 960x960 "@2x"
echo "Screenshots in $root/docs/"
