#!/usr/bin/env bash
# Builds Camera Controller and runs every test, after installing what a fresh Debian or Ubuntu
# machine lacks. As root it installs the packages itself; otherwise it prints the apt-get line.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${test_packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure
