#!/usr/bin/env bash
# Idle: CPU time that the running panel (and, for comparison, the reference window) uses over
# SECONDS with nothing pressed, against the simulated USB camera under a virtual X server.
#   bench/idle.sh [BUILD_DIR (default build)] [SECONDS (default 10)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}

source tools/packages.sh
ensure_packages xvfb xauth umockdev
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load before: $(uptime)"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$build" "$seconds" <<'INNER'
set -euo pipefail
build=$1 seconds=$2
cd "$build"
for program in camera-controller bench/reference_window; do
    # One second to settle after the window is mapped, then the idle span.
    echo "$program $(umockdev-wrapper bench/startup_probe --settle 1000 --idle "$seconds" \
                        -- "./$program")"
done
INNER
echo "load after: $(uptime)"
