#!/usr/bin/env bash
# Builds Camera Controller and runs every test, after installing what a fresh Debian or Ubuntu
# machine lacks. As root it installs the packages itself; otherwise it prints the apt-get line.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake g++ make pkg-config
    qtbase5-dev qtbase5-dev-tools
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libudev-dev umockdev libumockdev-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
    xvfb xauth xdotool
    fonts-wqy-microhei fonts-dejavu-core fonts-liberation2
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:"
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
ctest --test-dir build --output-on-failure
