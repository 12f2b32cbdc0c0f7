#!/usr/bin/env bash
# Start-up side by side, against the same simulated USB camera under one virtual X server: the
# panel, the minimal Qt reference window, the panel's form shown by Qt alone, qv4l2 and
# guvcview -z, in rounds of alternating order.
# Prints the medians of the time from exec to the window being mapped, the peak RSS, the writes
# sent to the camera before any input, and the ratios against the goals.
#   bench/startup.sh [BUILD_DIR (default build)] [ROUNDS (default 11)]
# Installs what it needs (as root; otherwise it prints the apt-get line).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
rounds=${2:-11}

source tools/packages.sh
bench_packages=(qv4l2 guvcview xvfb xauth umockdev)
ensure_packages "${bench_packages[@]}"
for program in camera-controller bench/startup_probe bench/reference_window \
               bench/reference_form bench/libsyscall_route.so; do
    [ -e "$build/$program" ] || { echo "missing $build/$program: build the project first"; exit 1; }
done

results=$(mktemp -d)
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load before: $(uptime)"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$build" "$rounds" "$results" <<'INNER'
set -euo pipefail
build=$1 rounds=$2 results=$3
probe=("umockdev-wrapper" "$build/bench/startup_probe")
shim=$build/bench/libsyscall_route.so
# name | environment | probe options | command
programs=(
    "panel|QT_XCB_GL_INTEGRATION=|--settle 500|$build/camera-controller"
    "panel_nogl|QT_XCB_GL_INTEGRATION=none|--settle 500|$build/camera-controller"
    "reference|QT_XCB_GL_INTEGRATION=|--settle 500|$build/bench/reference_window"
    "reference_nogl|QT_XCB_GL_INTEGRATION=none|--settle 500|$build/bench/reference_window"
    "form_nogl|QT_XCB_GL_INTEGRATION=none|--settle 500|$build/bench/reference_form"
    "qv4l2|QT_XCB_GL_INTEGRATION=|--settle 500 --preload $shim|qv4l2"
    "guvcview|NO_AT_BRIDGE=1|--settle 500 --preload $shim|guvcview -z"
)
count=${#programs[@]}
cd "$build"  # the panel finds readme.txt here
for ((round = 0; round < rounds; round++)); do
    for ((k = 0; k < count; k++)); do
        # Each round starts one program later, so every pair runs in both orders.
        IFS='|' read -r name environment options command <<<"${programs[(round + k) % count]}"
        home=$(mktemp -d)  # a first start for every program: no saved settings
        # An empty assignment unsets the variable: the program's own default.
        variable=${environment%%=*} value=${environment#*=}
        if [ -n "$value" ]; then setting=("$variable=$value"); else setting=(-u "$variable"); fi
        # shellcheck disable=SC2086
        if line=$(env "${setting[@]}" HOME="$home" XDG_RUNTIME_DIR="$home" \
                  "${probe[@]}" $options --log "$results/$name.log" -- $command \
                  2>>"$results/$name.writes"); then
            echo "$name $round $line" | tee -a "$results/raw.txt"
        else
            echo "$name $round failed (see $results/$name.log)" | tee -a "$results/raw.txt"
        fi
        rm -rf "$home"
    done
done
INNER

echo "load after: $(uptime)"
python3 - "$results/raw.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, _round, *fields = line.split()
    if fields and fields[0] == "failed":
        continue
    runs.setdefault(name, []).append(dict(f.split("=") for f in fields))
def median(name, key):
    return statistics.median(float(r[key]) for r in runs[name])
pauses = 300.0  # the pauses start-up must make with a camera (ms)
print()
print("| program | runs | start-up (ms, median) | CPU until settled (ms, median) "
      "| peak RSS (MiB, median) | control writes | other sets |")
print("|---|---|---|---|---|---|---|")
for name in runs:
    print(f"| {name} | {len(runs[name])} | {median(name, 'start_ms'):.0f} | "
          f"{median(name, 'start_cpu_ms'):.0f} | "
          f"{median(name, 'peak_rss_kib') / 1024:.1f} | "
          f"{max(int(r['control_writes']) for r in runs[name])} | "
          f"{max(int(r['other_sets']) for r in runs[name])} |")
print()
def ratio(a, b, key, minus=0.0):
    return (median(a, key) - minus) / median(b, key)
if "panel_nogl" in runs and "reference_nogl" in runs:
    print(f"start-up minus pauses, both without GL: panel_nogl / reference_nogl = "
          f"{ratio('panel_nogl', 'reference_nogl', 'start_ms', pauses):.2f} (goal <= 1.15)")
    print(f"peak RSS, both without GL: panel_nogl / reference_nogl = "
          f"{ratio('panel_nogl', 'reference_nogl', 'peak_rss_kib'):.2f} (goal <= 1.25)")
if "panel_nogl" in runs and "form_nogl" in runs:
    print(f"start-up minus pauses against the form alone, both without GL: panel_nogl / form_nogl = "
          f"{ratio('panel_nogl', 'form_nogl', 'start_ms', pauses):.2f}; CPU "
          f"{ratio('panel_nogl', 'form_nogl', 'start_cpu_ms'):.2f}")
if "panel" in runs and "reference" in runs:
    print(f"as started by default: panel / reference: start-up minus pauses "
          f"{ratio('panel', 'reference', 'start_ms', pauses):.2f}, peak RSS "
          f"{ratio('panel', 'reference', 'peak_rss_kib'):.2f}")
for peer in ("qv4l2", "guvcview"):
    if peer in runs and "panel" in runs:
        print(f"panel (default) / {peer}: start-up with the pauses "
              f"{ratio('panel', peer, 'start_ms'):.2f}, minus the pauses "
              f"{ratio('panel', peer, 'start_ms', pauses):.2f} (goal < 1), peak RSS "
              f"{ratio('panel', peer, 'peak_rss_kib'):.2f}")
PY
echo "raw figures and program output: $results"
