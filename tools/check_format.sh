#!/usr/bin/env bash
# Fails when a tracked C++ or CMake file is not laid out as .clang-format and .cmake-format.py
# say; prints each file that is off. Fix with: tools/check_format.sh --fix
set -uo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
mapfile -t listfiles < <(git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')

if [ "${1:-}" = --fix ]; then
    clang-format -i "${sources[@]}"
    cmake-format -i "${listfiles[@]}"
    exit 0
fi

failed=0
for file in "${sources[@]}"; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted (clang-format): $file"
        failed=1
    fi
done
for file in "${listfiles[@]}"; do
    if ! cmake-format --check "$file" >/dev/null 2>&1; then
        echo "not formatted (cmake-format): $file"
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "Format check failed: run tools/check_format.sh --fix"
    exit 1
fi
echo "Format check passed: ${#sources[@]} C++ and ${#listfiles[@]} CMake files"
