#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a scratch root and checks it the way a
# desktop sees it: the files, the dependencies, the desktop entry, the metainfo, and the panel
# started from its desktop entry under Xvfb with the readme button pressed.
# Usage: check_package.sh BUILD_DIR SCRATCH_DIR APP_ID VERSION QT_MAJOR
set -euo pipefail
build=${1:?build dir}
scratch=${2:?scratch dir}
app_id=${3:?app id}
version=${4:?version}
qt=${5:?Qt major version}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
root=$scratch/root

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$scratch"/cpack/camera-controller_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# --- Control fields: the dependencies come from the libraries the program links.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = camera-controller ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version '$(field Version)' is not the project's $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture '$(field Architecture)'"
depends=$(field Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
case "$qt" in
5) qt_libraries="libqt5widgets5 libqt5gui5 libqt5core5a" ;;
*) qt_libraries="libqt6widgets6 libqt6gui6 libqt6core6" ;;
esac
for library in $qt_libraries libudev1 libc6 libstdc++6; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
grep -q xdg-utils <<<"$(field Recommends)" || fail "Recommends lacks xdg-utils (opens the readme)"
pass "control fields (Depends: $depends)"

# --- Files: exactly the panel's, nothing else of the build.
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/camera-controller
    usr/share/camera-controller/readme.txt
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    fail "package files differ from the expected ones:"
    diff <(echo "$wanted") <(echo "$actual") || true
fi
[ -x "$root/usr/bin/camera-controller" ] || fail "the program is not executable"
file_mode=$(stat -c %a "$root/usr/share/camera-controller/readme.txt")
[ "$file_mode" = 644 ] || fail "readme.txt has mode $file_mode"

# Each PNG is as large as the folder it sits in says (width and height from its IHDR chunk).
for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || continue
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$signature" = 89504e470d0a1a0a ] && [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
        fail "${size}x${size} icon is ${width:-?}x${height:-?} ($signature)"
done
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' \
    "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" 2>/dev/null ||
    fail "the scalable icon is not an SVG document"
pass "files"

# --- Desktop entry.
entry=$root/usr/share/applications/$app_id.desktop
key() { sed -n "s/^$1=//p" "$entry" | head -1; }
if desktop-file-validate "$entry"; then pass "desktop-file-validate"; else fail "desktop-file-validate"; fi
path=$(key Path)
exec_line=$(key Exec)
[ "$path" = /usr/share/camera-controller ] || fail "Path=$path is not the readme's folder"
[ -f "$root$path/readme.txt" ] || fail "no readme.txt in Path=$path"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon) is not $app_id"
program=${exec_line%% *}
[ "$program" = /usr/bin/camera-controller ] || fail "Exec=$exec_line does not start the installed program"

# --- Metainfo: valid, pointing at this entry, and announcing this version.
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if appstreamcli validate --no-net --pedantic "$metainfo"; then pass "appstreamcli validate"; else fail "appstreamcli validate"; fi
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
latest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$latest" = "$version" ] || fail "latest release in the metainfo is '$latest', the package is $version"

# --- apt can install it here: every dependency resolves (a simulation changes nothing).
if apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1; then
    pass "apt-get install --simulate"
else
    cat "$scratch/apt.log"
    fail "apt-get cannot install the package"
fi

# --- Start the panel as the desktop does: Exec in Path, the program taken from the scratch
# root. A stand-in xdg-open records what the readme button asks to open, from where, and the
# GL setting it inherited (the panel's own must not reach the programs it starts).
mkdir -p "$scratch/bin"
mkdir -m 700 "$scratch/runtime"
cat >"$scratch/bin/xdg-open" <<EOF
#!/bin/sh
if [ -f "\$1" ]; then found=yes; else found=no; fi
echo "\$PWD|\$*|\$found|\${QT_XCB_GL_INTEGRATION-unset}" >>"$scratch/xdg-open.log"
EOF
chmod +x "$scratch/bin/xdg-open"
read -r -a command <<<"$(sed -e 's/%[fFuUdDnNickvm]//g' <<<"$exec_line")"
command[0]=$root${command[0]}
# 96 dpi: ratio 1, so the session's clicks land on the buttons (Xvfb's default 100 dpi scales).
if env -u QT_XCB_GL_INTEGRATION PATH="$scratch/bin:$PATH" XDG_OPEN_LOG="$scratch/xdg-open.log" \
    XDG_RUNTIME_DIR="$scratch/runtime" xvfb-run -a -s "-screen 0 800x600x24 -dpi 96" \
    "$(dirname "$0")/panel_session.sh" "$root$path" "${command[@]}" >"$scratch/panel.log" 2>&1; then
    pass "panel started from the desktop entry and closed with its close button"
else
    cat "$scratch/panel.log"
    fail "panel session"
fi
opened=$(cat "$scratch/xdg-open.log" 2>/dev/null || true)
wanted_open="$root/usr/share/camera-controller|readme.txt|yes|unset"
[ "$opened" = "$wanted_open" ] ||
    fail "the readme button asked for '${opened:-nothing}' (working folder|argument|file found|GL setting), not '$wanted_open'"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
