#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12
# or 13.
# Quick when everything is there already.
#
# Usage: scripts/setup.sh [GROUP...]   (default: program, screen, test, desktops)
#   program  compiling and running the program
#   package  what scripts/package.sh needs here to make and check the Debian
#            package in fresh roots of a release: mmdebstrap, the source
#            package's tools (dpkg-dev, git, xz), disorderfs (for the second
#            build's shuffled folder) and diffoscope (for a report where the
#            two builds differ); the roots get the rest from the release
#   screen   a virtual X screen driven by mouse and keyboard, with screenshots
#   test     the tests and the benchmarks
#   desktops the desktops the tests run the program on besides Xvfb, weston
#            and sway: GNOME Shell (with its screenshot tool and the desktop
#            portal) and KWin (with its Breeze frames and the description of
#            its fake input protocol), without the packages they recommend
#            (those would bring whole desktop sessions, some 2 GB more)
#   fresh    what scripts/fresh-check.sh needs to make and use a fresh root
set -euo pipefail

declare -A groups=(
    [program]="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxkbcommon-dev xkb-data fonts-dejavu-core
               libxcb1-dev libxcb-randr0-dev libwayland-dev libwayland-bin wayland-protocols libfontconfig-dev"
    [package]="mmdebstrap dpkg-dev git xz-utils disorderfs diffoscope-minimal"
    [screen]="xvfb xauth xdotool imagemagick x11-utils"
    [test]="libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev libx11-dev libxdamage-dev libxtst-dev x11-xkb-utils
            desktop-file-utils appstream openbox wmctrl x11-xserver-utils weston qt6-wayland
            groff-base man-db binutils qt6-gtk-platformtheme
            dbus-daemon dbus-bin dbus-x11 at-spi2-core libglib2.0-bin python3-pyatspi orca
            libgtk-3-bin sway grim"
    [desktops]="gnome-shell mutter gnome-settings-daemon gnome-screenshot xdg-desktop-portal
                xdg-desktop-portal-gnome kwin-wayland kwin-style-breeze kscreen plasma-wayland-protocols"
    [fresh]="debootstrap git xvfb xauth xdotool python3"
)
# The groups installed without the packages they recommend.
declare -A without_recommends=([desktops]=1)

wanted=("$@")
((${#wanted[@]})) || wanted=(program screen test desktops)
packages=()
lean_packages=()
for group in "${wanted[@]}"; do
    if [ -z "${groups[$group]:-}" ]; then
        echo "setup.sh: no group named $group" >&2
        exit 2
    fi
    # shellcheck disable=SC2206 # a group is a list of words
    if [ -n "${without_recommends[$group]:-}" ]; then
        lean_packages+=(${groups[$group]})
    else
        packages+=(${groups[$group]})
    fi
done

# missing_of NAME...: those of the packages that are not installed.
missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t lean_missing < <(missing_of "${lean_packages[@]}")

if ((${#missing[@]} + ${#lean_missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
    fi
    if ((${#lean_missing[@]})); then
        echo "Installing, without what they recommend: ${lean_missing[*]}"
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
            "${lean_missing[@]}"
    fi
fi
