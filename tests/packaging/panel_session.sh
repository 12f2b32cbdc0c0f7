#!/usr/bin/env bash
# Runs inside xvfb-run: starts the panel the way a desktop starts its entry (the Exec command in
# the Path folder), waits for its window, presses the readme button, then the close button.
# Usage: panel_session.sh FOLDER COMMAND...   Exits 0 when the window showed and closed.
set -uo pipefail
cd "${1:?folder}" || exit 1
shift
"$@" </dev/null &
panel=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Parolux USB Camera Controller$' |
    head -1)
if [ -z "$window" ]; then
    echo "FAIL: no panel window appeared"
    kill "$panel" 2>/dev/null
    exit 1
fi
echo "ok: panel window $window"
# The panel keeps Qt's GL integration unloaded, whatever it hands on to the programs it starts.
if grep -q -E 'xcbglintegrations|_dri\.so' "/proc/$panel/maps"; then
    echo "FAIL: the panel loaded the GL integration"
    kill "$panel"
    exit 1
fi
# The readme button sits at (314, 6), 28 × 23, the close button at (358, 6), 20 × 20.
xdotool mousemove --sync --window "$window" 328 17 click 1
for _ in $(seq 50); do
    [ -s "${XDG_OPEN_LOG:?}" ] && break
    sleep 0.1
done
xdotool mousemove --sync --window "$window" 368 16 click 1
for _ in $(seq 100); do
    kill -0 "$panel" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$panel" 2>/dev/null; then
    echo "FAIL: the close button did not end the panel"
    kill "$panel"
    exit 1
fi
wait "$panel"
