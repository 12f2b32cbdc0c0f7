#!/usr/bin/env bash
# Takes the README's screenshots: the real panel under Xvfb with a compositor (so translucency
# shows), against the simulated USB camera, on both pages. Needs a build with tests (./test.sh),
# and the packages xvfb, xdotool, xcompmgr and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}

xvfb-run -a -s "-screen 0 420x340x24" bash -s "$root" "$build" <<'INNER'
set -euo pipefail
root=$1 build=$2
export QT_XCB_GL_INTEGRATION=none
xcompmgr & compositor=$!
cd "$root/$build"
umockdev-wrapper tests/e2e/with_simulated_camera ./camera-controller & panel=$!
window=$(xdotool search --sync --onlyvisible --name '^Parolux USB Camera Controller$' | head -n 1)
xdotool mousemove --sync --window "$window" 200 40
sleep 1
import -window root -crop 380x300+0+0 +repage "$root/docs/screenshot-move.png"
xdotool mousemove --sync --window "$window" 78 48 click 1
xdotool mousemove --sync --window "$window" 330 250
sleep 1
import -window root -crop 380x300+0+0 +repage "$root/docs/screenshot-picture.png"
xdotool mousemove --sync --window "$window" 368 16 click 1
wait "$panel"
kill "$compositor"
INNER
echo "Screenshots in $root/docs/"
