#!/usr/bin/env bash
# The stepper on a camera with absolute controls only: its pace and its stops, measured on the
# camera library (also with a camera slow to answer each write), then the panel's CPU while an
# axis steps, holding the Up key under a virtual X server with its key repeat on and off (beside
# it the same holds on a camera with speed controls, where nothing steps).
#   bench/stepping.sh [BUILD_DIR (default build)] [ROUNDS (default 10)] [HOLD_MS (default 9000)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
rounds=${2:-10}
hold=${3:-9000}

source tools/packages.sh
ensure_packages xvfb xauth xdotool umockdev
for program in camera-controller bench/stepper_probe; do
    [ -e "$build/$program" ] || { echo "missing $build/$program: build the project first"; exit 1; }
done
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load before: $(uptime)"
# The pan steps left from its maximum: class C's pan takes 145 steps, so 5 s stay inside it.
for delay in 0 30; do
    echo "library, writes answered $delay ms late, $rounds rounds of 5 s:"
    umockdev-wrapper "$build/bench/stepper_probe" --rounds "$rounds" --hold-ms 5000 \
        --write-delay-ms "$delay" || echo "FAILED"
done
# Xvfb repeats a held key after 660 ms, 25 times a second; -r turns that off.
for repeat in on off; do
    server="-screen 0 1280x1024x24"
    [ "$repeat" = off ] && server="$server -r"
    xvfb-run -a -s "$server" bash -s "$build" "$rounds" "$hold" "$repeat" <<'INNER'
set -euo pipefail
build=$1 rounds=$2 hold=$3 repeat=$4
cd "$build"
for controls in class-c ptz; do
    echo "panel, key repeat $repeat, $controls, $rounds holds of $hold ms:"
    umockdev-wrapper bench/stepper_probe --panel ./camera-controller --controls "$controls" \
        --rounds "$rounds" --hold-ms "$hold" || echo "FAILED"
done
INNER
done
echo "load after: $(uptime)"
