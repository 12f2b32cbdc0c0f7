#!/usr/bin/env bash
# Builds Camera Controller and runs every test, after installing what a fresh Debian or Ubuntu
# machine lacks. As root it installs the packages itself; otherwise it prints the apt-get line.
#   ./test.sh             the format check (tools/check_format.sh), then the plain build in build/
#   ./test.sh --sanitize  the same suite with AddressSanitizer and UndefinedBehaviorSanitizer in
#                         build-sanitize/, without the Wine tests (their MinGW-w64 cross build is
#                         not sanitized, and the plain run covers them)
#   ./test.sh --qt6       the same suite built with Qt 6 in build-qt6/, without the Wine tests
#                         (the camera layer they test has no Qt; the plain run covers them)
#   ./test.sh --threads   the camera library and the tests of its threads (the movement
#                         steppers) with ThreadSanitizer, in build-tsan/
set -euo pipefail
cd "$(dirname "$0")"

targets=() tests=() check_format=0
case "${1:-}" in
    "") build=build; options=(); check_format=1 ;;
    --sanitize)
        build=build-sanitize
        options=(-DCAMERA_CONTROLLER_SANITIZE=ON)
        # umockdev's preload library comes before the ASan runtime: tolerate the order. Leaks
        # inside the platform's own libraries are suppressed, never ours; the suppressions need
        # allocation stacks that reach through Qt, whose libraries have no frame pointers.
        export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=12
        export LSAN_OPTIONS="suppressions=$PWD/tests/reliability/lsan_platform.supp:print_suppressions=0"
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ;;
    --qt6)
        build=build-qt6
        options=(-DCAMERA_CONTROLLER_QT=6 -DCAMERA_CONTROLLER_WINE_TESTS=OFF)
        ;;
    --threads)
        build=build-tsan
        options=(-DCAMERA_CONTROLLER_TSAN=ON -DCAMERA_ONLY=ON)
        targets=(--target tst_v4l2_movement)
        tests=(-R '^tst_v4l2_movement$')
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/v4l2/tsan_platform.supp"
        ;;
    *) echo "usage: $0 [--sanitize | --qt6 | --threads]" >&2; exit 2 ;;
esac

source tools/packages.sh
ensure_packages "${test_packages[@]}"

if [ "$check_format" -eq 1 ]; then
    tools/check_format.sh
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${options[@]}"
cmake --build "$build" -j2 "${targets[@]}"
ctest --test-dir "$build" --output-on-failure "${tests[@]}"
