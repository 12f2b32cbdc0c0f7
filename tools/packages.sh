# Debian packages the panel needs, and a helper that installs the missing ones.
# Sourced by run.sh and test.sh.

# To build and run the panel.
panel_packages=(
    cmake g++ make pkg-config
    qtbase5-dev qtbase5-dev-tools libudev-dev
    fonts-wqy-microhei fonts-dejavu-core fonts-liberation2
)

# To run every test as well: the simulated camera, the Windows cross build under Wine, a
# virtual X display, a headless Wayland compositor with a VNC pointer and screenshots (the
# window dragged on Wayland), Qt 6 for the second build of the suite, the formatters that the
# format check runs, and what builds and checks the Debian package (dpkg-shlibdeps computes its
# dependencies; the validators check its desktop entry and metainfo).
test_packages=(
    "${panel_packages[@]}"
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    umockdev libumockdev-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
    xvfb xauth xdotool x11-xserver-utils
    sway wayvnc grim jq qtwayland5
    qt6-base-dev qt6-base-dev-tools qt6-wayland
    valgrind
    clang-format cmake-format git
    dpkg-dev desktop-file-utils appstream
)

# Installs the given packages that are missing; as a normal user, prints the apt-get line.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:"
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
        return 1
    fi
}
