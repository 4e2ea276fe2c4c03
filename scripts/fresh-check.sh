#!/usr/bin/env bash
# Tries the README's two commands on a fresh, minimal Debian 12, 13 or
# testing (14, forky), as a new user would: makes a minbase root with
# debootstrap, clones the committed HEAD of this repository's current
# branch into it, runs scripts/play.sh there against a virtual X display of
# this machine until the game's window shows, stops the game, then runs
# scripts/test.sh, which must pass. Prints how long each took. CI runs it
# for the releases this machine is not.
#
# Usage, as root: scripts/fresh-check.sh [--release 12|13|14]   (default 12;
#                 the releases are those of scripts/releases.sh)
#   HANOI_FRESH_MIRROR   the Debian mirror (default: the one this machine's
#                        apt sources name for its own release)
#   HANOI_FRESH_PARENT   where the root is made (default /var/tmp)
#   HANOI_FRESH_CACHE    where the packages downloaded for a root are kept
#                        for the next one (default /var/cache/hanoi-fresh)
# Installs what it needs here (scripts/setup.sh fresh: debootstrap, git,
# Xvfb, xdotool).
#
# The root's sources name the release on the mirrors this machine's apt
# sources name for its own (the main archive, its updates and its security
# archive), so the root gets its packages where this machine gets its own.
# Debian testing has no updates suite, and debootstrap may have no script
# of its codename yet (Debian 12's has none for forky): unstable's, which
# makes testing's roots too, serves. A mirror's copy of testing can be
# older than the Valid-Until of its signed index, which apt would refuse:
# the root's apt does not look at that date (the signature is checked as
# ever).
# Only the downloaded packages are kept between runs, under
# HANOI_FRESH_CACHE/<release>: debootstrap's and apt's, each checked
# against the release's signed index before use, as any download is. apt's
# are linked into the new root before its first install and the root's new
# ones linked back at the end, the cache locked meanwhile, so that checks
# running at once share it safely. Nothing else is reused: every run starts
# from a new root.
#
# The root's mounts (proc, sys, dev, dev/pts, dev/shm, and this machine's
# /tmp, which holds the X display's socket and the lock
# files by which xvfb-run picks a free display) live in a mount namespace of
# this script's own, and are unmounted before anything is removed, also when
# the check fails or is interrupted; the root is removed only once
# /proc/mounts shows nothing mounted under it. Sharing /tmp keeps the root's
# X servers off the displays of this machine's; a program stopped in the
# middle (apt-get, a test) may leave its scratch files there, as it would
# outside the root.
set -euo pipefail
# shellcheck source=scripts/releases.sh
. "$(dirname "$0")/releases.sh"

usage() {
    echo "usage: scripts/fresh-check.sh [--release $(debian_releases | paste -sd '|')]" >&2
    exit 2
}
release=12
while (($#)); do
    case "$1" in
    --release) (($# >= 2)) || usage; release=$2; shift 2 ;;
    --release=*) release=${1#--release=}; shift ;;
    *) usage ;;
    esac
done
codename=${debian_codenames[$release]:-}
[ -n "$codename" ] || usage
testing=""
[ "$release" != "$debian_testing" ] || testing=1
# debootstrap's script for the release: its own where debootstrap has one,
# else (testing) unstable's.
debootstrap_script=()
if [ -n "$testing" ] && [ ! -e "/usr/share/debootstrap/scripts/$codename" ]; then
    debootstrap_script=(/usr/share/debootstrap/scripts/sid)
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${HANOI_FRESH_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh: run it as root" >&2; exit 2; }
    "$repo/scripts/setup.sh" fresh
    HANOI_FRESH_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" --release "$release"
fi

# This machine's apt sources, in deb822 form, with their Debian entries
# turned to $codename: an entry whose suites are this machine's release
# (by its codename, or as "testing" where it is testing) and its -updates,
# -security or -backports suites. Other entries (a vendor's archive) are
# left out. Testing gets no -updates or -backports suite; a stable release
# gets its -updates beside its main suite also where this machine's
# sources (of testing) have none.
sources_for_release() {
    local own own_testing=""
    own=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ "$(debian_release_here)" != "$debian_testing" ] || own_testing=testing
    python3 - "$own" "$own_testing" "$codename" "$testing" /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list <<'PY'
import re, sys, os
own, own_testing, target, target_testing, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
names = "|".join(re.escape(n) for n in (own, own_testing) if n)
ours = re.compile(r"^(?:%s)(-updates|-security|-backports)?$" % names)
entries = []   # (uris, suites, components, signed_by)
for path in files:
    if not os.path.isfile(path):
        continue
    text = open(path).read()
    if path.endswith(".sources"):
        for stanza in re.split(r"\n\s*\n", text):
            fields, key = {}, None
            for line in stanza.splitlines():
                if line.startswith("#") or not line.strip():
                    continue
                if line[0].isspace() and key:
                    fields[key] += " " + line.strip()
                    continue
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = value.strip()
            if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
                continue
            entries.append((fields.get("uris", "").split(), fields.get("suites", "").split(),
                            fields.get("components", "main").split(), fields.get("signed-by", "")))
    else:
        for line in text.splitlines():
            words = re.sub(r"\[[^]]*\]", "", line.split("#")[0]).split()
            if len(words) >= 3 and words[0] == "deb":
                entries.append(([words[1]], [words[2]], words[3:], ""))
for uris, suites, components, signed_by in entries:
    kept = []
    for suite in suites:
        match = ours.match(suite)
        if not match:
            continue
        suffix = match.group(1) or ""
        if target_testing and suffix in ("-updates", "-backports"):
            continue
        kept.append(target + suffix)
        if not target_testing and not suffix and target + "-updates" not in kept:
            kept.append(target + "-updates")
    if not kept:
        continue
    print("Types: deb")
    print("URIs: " + " ".join(uris))
    print("Suites: " + " ".join(dict.fromkeys(kept)))
    print("Components: " + " ".join(components))
    print("Signed-By: " + (signed_by or "/usr/share/keyrings/debian-archive-keyring.gpg"))
    print()
PY
}
sources=$(sources_for_release)
# The main archive: the first address of the entry that names the release
# itself.
mirror=${HANOI_FRESH_MIRROR:-$(awk -v suite="$codename" '
    /^URIs:/ { split($0, u, " "); uri = u[2] }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uri; exit } }' <<<"$sources")}
[ -n "$mirror" ] || {
    echo "fresh-check.sh: this machine's apt sources name no Debian mirror; set HANOI_FRESH_MIRROR" >&2
    exit 1
}
cache="${HANOI_FRESH_CACHE:-/var/cache/hanoi-fresh}/$release"
mkdir -p "$cache/debootstrap" "$cache/apt"
# with_cache COMMAND...: runs COMMAND with the package cache locked.
with_cache() {
    (
        flock 9
        "$@"
    ) 9>"$cache/lock"
}
# link_packages FROM TO: the packages (.deb) in folder FROM, linked into TO
# (copied where the two are on different file systems), none replaced.
link_packages() {
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -aln -t "$2" {} + 2>/dev/null ||
        find "$1" -maxdepth 1 -name '*.deb' -exec cp -an -t "$2" {} +
}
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
    # What apt downloaded into the root, for the next root.
    if [ -d "$root/var/cache/apt/archives" ]; then
        with_cache link_packages "$root/var/cache/apt/archives" "$cache/apt"
    fi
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
echo "=== debootstrap --variant=minbase $codename (Debian $release) from $mirror into $root"
with_cache debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$codename" "$root" "$mirror" \
    "${debootstrap_script[@]}" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    exit 1
}
debootstrap_seconds=$(seconds_since "$start")
# apt reaches the same mirrors as this machine, by its name server; as in a
# container, packages start no services inside the root.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '%s\n' "$sources" >"$root/etc/apt/sources.list.d/debian.sources"
rm -f "$root/etc/apt/sources.list"
[ -z "$testing" ] ||
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/80testing-valid-until"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mount_in_root /tmp --bind /tmp
with_cache link_packages "$cache/apt" "$root/var/cache/apt/archives"

branch=$(git -C "$repo" symbolic-ref --short -q HEAD || true)
git clone --quiet --no-hardlinks ${branch:+--branch "$branch"} "$repo" "$root$checkout"
[ -n "$branch" ] || git -C "$root$checkout" checkout --quiet "$(git -C "$repo" rev-parse HEAD)"
echo "=== cloned $(git -C "$root$checkout" log -1 --format='%h %s') (${branch:-detached})"

# The virtual display, on this machine: the root has no X server. Like a
# desktop's X server (display managers start theirs so), it does not reset
# when its last client leaves: the check's own looks for the window come
# and go, and a program that connects during a reset finds no server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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

echo "=== passed on a fresh minimal Debian $release ($codename)"
echo "debootstrap: ${debootstrap_seconds} s, $packages_before_play packages"
echo "scripts/play.sh until the window showed: ${play_seconds} s," \
    "$((packages_before_test - packages_before_play)) packages installed"
echo "scripts/test.sh: ${test_seconds} s, $(($(packages_in_root) - packages_before_test)) packages installed"
