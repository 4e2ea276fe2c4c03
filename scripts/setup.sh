#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12
# or 13.
# Quick when everything is there already.
#
# Usage: scripts/setup.sh [GROUP...]   (default: program, package, screen, test)
#   program  compiling and running the program
#   package  making the Debian package: Debian's build flags and dependency
#            scan (dpkg-dev), and the `file` program that CPack's scan runs
#   screen   a virtual X screen driven by mouse and keyboard, with screenshots
#   test     the tests and the benchmarks (with the groups above: all of them)
#   fresh    what scripts/fresh-check.sh needs to make and use a fresh root
set -euo pipefail

declare -A groups=(
    [program]="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libwayland-dev fonts-dejavu-core"
    [package]="dpkg-dev file"
    [screen]="xvfb xauth xdotool imagemagick x11-utils"
    [test]="libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev libx11-dev libxdamage-dev
            desktop-file-utils appstream openbox wmctrl x11-xserver-utils weston qt6-wayland
            lintian groff-base man-db binutils qt6-gtk-platformtheme
            dbus-daemon dbus-bin at-spi2-core libglib2.0-bin python3-pyatspi orca
            libgtk-3-bin diffoscope-minimal sway grim"
    [fresh]="debootstrap git xvfb xauth xdotool python3"
)

wanted=("$@")
((${#wanted[@]})) || wanted=(program package screen test)
packages=()
for group in "${wanted[@]}"; do
    if [ -z "${groups[$group]:-}" ]; then
        echo "setup.sh: no group named $group" >&2
        exit 2
    fi
    # shellcheck disable=SC2206 # a group is a list of words
    packages+=(${groups[$group]})
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
