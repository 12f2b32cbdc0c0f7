#!/bin/sh
# The steps of the Wine test chain, which ctest runs in order: start a fresh prefix and its
# server, run a program (or a native command that runs some), register or unregister the fake
# camera, stop the server and remove the prefix. WINEPREFIX names the throw-away prefix.
set -eu

: "${WINEPREFIX:?WINEPREFIX must name the throw-away prefix}"
export WINEPREFIX
export WINEDEBUG=-all
# A Western locale, whatever the machine's: Wine takes its ANSI code page (1252) from it.
export LC_ALL=en_US.UTF-8
# Wine must not reach for a display.
unset DISPLAY WAYLAND_DISPLAY

# Only a prefix of our own is ever removed.
case "$WINEPREFIX" in
*/wineprefix) ;;
*)
    echo "wine_chain: refusing prefix $WINEPREFIX (must end in /wineprefix)" >&2
    exit 2
    ;;
esac

# The fake camera DLL as Wine sees it on drive Z:.
windows_path() {
    printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"
}

step=$1
shift
case "$step" in
start)
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    mkdir -p "$WINEPREFIX"
    # One persistent server for the whole chain; its output goes to a file, or ctest would
    # wait on the pipes that it inherited.
    wineserver -p >"$WINEPREFIX-server.log" 2>&1 </dev/null
    wine wineboot --init >"$WINEPREFIX-boot.log" 2>&1 </dev/null
    ;;
run)
    exec wine "$@" </dev/null
    ;;
host)
    # A native command that starts Wine programs itself, in the chain's environment.
    exec "$@" </dev/null
    ;;
register)
    wine regsvr32 /s "$(windows_path "$1")" </dev/null
    ;;
unregister)
    wine regsvr32 /s /u "$(windows_path "$1")" </dev/null
    ;;
stop)
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    ;;
*)
    echo "wine_chain: unknown step $step" >&2
    exit 2
    ;;
esac
