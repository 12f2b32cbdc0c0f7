#!/usr/bin/env bash
# The real panel on X screens of 96, 144 and 192 dpi: its 380 x 300 logical pixels take the
# screen's ratio as it is, 1, 1.5 or 2, fractions not rounded. Usage: high_dpi_window.sh PROGRAM
# (needs xvfb-run, xrdb and xdotool).
set -uo pipefail
program=${1:?camera-controller}
passed=0 failed=0
# Each screen's width is a whole number of millimetres at its dpi, so the X server reports that
# dpi exactly (otherwise 1000 pixels at 192 dpi come out 132 mm, 192.4 dpi and a 762-pixel window).
while read -r dpi screen expected; do
    # Desktops declare their scale as Xft.dpi, which Qt 5 and Qt 6 both read (Qt 6 reads only
    # that on X11).
    shown=$(xvfb-run -a -s "-screen 0 ${screen}x24 -dpi $dpi -noreset" bash -c '
        printf "Xft.dpi: %s\n" "$2" | xrdb -nocpp -merge
        "$1" & panel=$!
        window=$(timeout 30 xdotool search --sync --onlyvisible \
                 --name "^Parolux USB Camera Controller$" | head -n 1)
        [ -n "$window" ] && xdotool getwindowgeometry --shell "$window" |
            sed -n "s/^WIDTH=//p; s/^HEIGHT=//p" | paste -sd x
        kill "$panel"; wait "$panel" 2>/dev/null' _ "$program" "$dpi")
    if [ "$shown" = "$expected" ]; then
        echo "PASS: $dpi dpi: window $shown"
        passed=$((passed + 1))
    else
        echo "FAIL: $dpi dpi: window ${shown:-not shown}, expected $expected"
        failed=$((failed + 1))
    fi
done <<'CASES'
96 960x960 380x300
144 720x720 570x450
192 960x960 760x600
CASES
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
