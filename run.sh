#!/usr/bin/env bash
# Builds Camera Controller and starts the panel, after installing what a fresh Debian or Ubuntu
# machine lacks. With no display, run it under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${panel_packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build -j2 --target camera-controller
# The readme button opens readme.txt in the working directory, which the build puts here.
cd build
exec ./camera-controller "$@"
