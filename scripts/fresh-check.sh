#!/usr/bin/env bash
# Tries the README's two commands on a fresh, minimal Debian 12, as a new
# user would: makes a minbase root with debootstrap, clones the committed
# HEAD of this repository's current branch into it, runs scripts/play.sh
# there against a virtual X display of this machine until the game's window
# shows, stops the game, then runs scripts/test.sh, which must pass. Prints
# how long each took. Not part of CI.
#
# Usage, as root: scripts/fresh-check.sh
#   HANOI_FRESH_MIRROR   the Debian mirror (default http://deb.debian.org/debian)
#   HANOI_FRESH_PARENT   where the root is made (default /var/tmp)
# Needs debootstrap, git, Xvfb and xdotool here (apt-get install debootstrap
# git xvfb xdotool).
#
# The root's mounts (proc, sys, dev, dev/pts, dev/shm, and this machine's
# /tmp, which holds the X display's socket and the lock files by which
# xvfb-run picks a free display) live in a mount namespace of this script's
# own, and are unmounted before anything is removed, also when the check
# fails or is interrupted; the root is removed only once /proc/mounts shows
# nothing mounted under it. Sharing /tmp keeps the root's X servers off the
# displays of this machine's; a program stopped in the middle (apt-get, a
# test) may leave its scratch files there, as it would outside the root.
set -euo pipefail

if [ -z "${HANOI_FRESH_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh: run it as root" >&2; exit 2; }
    HANOI_FRESH_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "$@"
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
mirror="${HANOI_FRESH_MIRROR:-http://deb.debian.org/debian}"
work="$(mktemp -d "${HANOI_FRESH_PARENT:-/var/tmp}/hanoi-fresh.XXXXXX")"
root="$work/root"
checkout=/root/tower-of-hanoi   # inside the root: where a new user clones it
mounted=()
xvfb="" play=""

mounts_under_root() {   # mount points at or under $root, deepest first
    awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r
}

cleanup() {
    local status=$? pid i
    trap - EXIT INT TERM HUP
    set +e
    [ -z "$play" ] || kill -TERM -- "-$play" 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    # Whatever still runs inside the root keeps its mounts busy.
    for i in /proc/[0-9]*; do
        [ "$(readlink "$i/root" 2>/dev/null)" = "$root" ] || continue
        pid=${i#/proc/}
        echo "stopping process $pid left in the root: $(tr '\0' ' ' <"$i/cmdline")" >&2
        kill -KILL "$pid"
    done
    wait 2>/dev/null
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount --lazy "${mounted[i]}"
    done
    # debootstrap mounts in the root too; an interrupted one leaves them.
    while read -r i; do
        umount "$i" || umount --lazy "$i"
    done < <(mounts_under_root)
    if [ -n "$(mounts_under_root)" ]; then
        echo "fresh-check.sh: still mounted under $root; not removing $work:" >&2
        mounts_under_root >&2
        exit 1
    fi
    rm -rf --one-file-system "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

mount_in_root() {   # mount_in_root <folder in the root> <mount arguments>...
    mkdir -p "$root$1"
    mount "${@:2}" "$root$1"
    mounted+=("$root$1")
}

# in_root [NAME=value...] COMMAND: runs COMMAND in the clone, in a login
# shell of root's inside the root, with a clean environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" "${@:1:$#-1}" \
        /bin/bash -l -c "cd $checkout && ${!#}"
}

seconds_since() {
    echo $(($(date +%s) - $1))
}

packages_in_root() {
    chroot "$root" dpkg-query -W | wc -l
}

start=$(date +%s)
echo "=== debootstrap --variant=minbase bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    exit 1
}
debootstrap_seconds=$(seconds_since "$start")
# apt reaches the same mirrors as this machine, by its name server; as in a
# container, packages start no services inside the root.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    rm -f "$root/etc/apt/sources.list"
fi
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mount_in_root /tmp --bind /tmp

branch=$(git -C "$repo" symbolic-ref --short -q HEAD || true)
git clone --quiet --no-hardlinks ${branch:+--branch "$branch"} "$repo" "$root$checkout"
[ -n "$branch" ] || git -C "$root$checkout" checkout --quiet "$(git -C "$repo" rev-parse HEAD)"
echo "=== cloned $(git -C "$root$checkout" log -1 --format='%h %s') (${branch:-detached})"

# The virtual display, on this machine: the root has no X server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(cat "$work/display")"
[ "$display" != ":" ] || { cat "$work/xvfb.log" >&2; exit 1; }

echo "=== scripts/play.sh on display $display"
packages_before_play=$(packages_in_root)
start=$(date +%s)
set -m   # the game and its build in a process group of their own, to stop them all
in_root DISPLAY="$display" scripts/play.sh >"$work/play.log" 2>&1 &
play=$!
set +m
window=""
while [ -z "$window" ]; do
    if ! kill -0 "$play" 2>/dev/null || [ "$(seconds_since "$start")" -gt 3600 ]; then
        tail -n 40 "$work/play.log" >&2
        echo "fresh-check.sh: no window of scripts/play.sh within $(seconds_since "$start") s" >&2
        exit 1
    fi
    sleep 2
    window=$(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null | head -n 1 || true)
done
play_seconds=$(seconds_since "$start")
title=$(DISPLAY=$display xdotool getwindowname "$window")
geometry=$(DISPLAY=$display xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
echo "window '$title' ($geometry) showed after ${play_seconds} s"
kill -TERM -- "-$play"
wait "$play" 2>/dev/null || true
play=""
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""

packages_before_test=$(packages_in_root)

echo "=== scripts/test.sh"
start=$(date +%s)
in_root scripts/test.sh
test_seconds=$(seconds_since "$start")

echo "=== passed on a fresh minimal Debian 12"
echo "debootstrap: ${debootstrap_seconds} s, $packages_before_play packages"
echo "scripts/play.sh until the window showed: ${play_seconds} s," \
    "$((packages_before_test - packages_before_play)) packages installed"
echo "scripts/test.sh: ${test_seconds} s, $(($(packages_in_root) - packages_before_test)) packages installed"
