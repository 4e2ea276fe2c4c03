#!/usr/bin/env bash
# Makes the game's Debian source package and builds, checks and tests it as
# Debian does, for one Debian release; each step runs in a fresh minimal
# root of that release that mmdebstrap makes from the mirrors this
# machine's apt sources name, and that is gone when the step ends:
#   source        the upstream tarball (the tracked files as they stand in
#                 the work tree, without debian/) and the packaging (debian/)
#   build         in a root of the essential packages and build-essential
#                 (--variant=buildd) with the Build-Depends and nothing else,
#                 dpkg-buildpackage, as an unprivileged user, makes the source
#                 package (with the Standards-Version the release's lintian
#                 holds current), builds it with the in-process tests and
#                 writes the binary packages, the .buildinfo and the .changes
#   checks        the release's blhc in that root, on the build's log (every
#                 compile and link with Debian's build flags), and its
#                 lintian on the .changes (source and binaries): no error,
#                 warning or info tag that debian/ does not override
#   reproducible  a second build of that source package in a second root: in
#                 another folder, whose entries disorderfs lists in another
#                 order, as another user and group, in another time zone and
#                 locale, with another umask, host name, kernel version,
#                 PATH and number of jobs, without the tests; it must make
#                 the same binary packages, byte for byte
#   autopkgtest   the package's tests (debian/tests) on the binary package,
#                 run by the release's autopkgtest with its null runner in a
#                 root of the essential packages (--variant=minbase) and
#                 autopkgtest
# The last two run at the same time. Everything, the logs of each step too,
# goes to build/package/<codename>/.
#
# Usage, as root: scripts/package.sh [--release 12|13|14]   (default: this
# machine's release)
#   HANOI_PACKAGE_MIRROR           the Debian mirror (default: the one this
#                                  machine's apt sources name for its release)
#   HANOI_PACKAGE_SECURITY_MIRROR  the mirror of Debian's security updates
#                                  (likewise)
set -euo pipefail

usage() {
    echo "usage: scripts/package.sh [--release 12|13|14]" >&2
    exit 2
}
# shellcheck source=scripts/releases.sh
. "$(dirname "$0")/releases.sh"
release=$(debian_release_here)
while (($#)); do
    case "$1" in
    --release) (($# >= 2)) || usage; release=$2; shift 2 ;;
    --release=*) release=${1#--release=}; shift ;;
    *) usage ;;
    esac
done
codename=${debian_codenames[$release]:-}
[ -n "$codename" ] || usage
[ "$(id -u)" -eq 0 ] || { echo "package.sh: run it as root (mmdebstrap makes the roots)" >&2; exit 2; }

repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
scripts/setup.sh package
started=$(date +%s)

# The mirrors: those this machine's apt sources (one-line or deb822) name
# for its own release and for that release's security updates.
own=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror_of() {
    local file files=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ ! -f "$file" ] || files+=("$file")
    done
    cat "${files[@]}" | awk -v suite="$1" '
            /^deb / { for (i = 3; i <= NF; i++) if ($i == suite) { print $2; exit } }
            /^URIs:/ { uri = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uri; exit } }' | sed -n 1p
}
mirror=${HANOI_PACKAGE_MIRROR:-$(mirror_of "$own")}
security=${HANOI_PACKAGE_SECURITY_MIRROR:-$(mirror_of "$own-security")}
[ -n "$mirror" ] && [ -n "$security" ] || {
    echo "package.sh: this machine's apt sources name no Debian mirror; set HANOI_PACKAGE_MIRROR" \
        "and HANOI_PACKAGE_SECURITY_MIRROR" >&2
    exit 1
}
# Each root's apt sources: the release, its updates and its security
# updates. Testing has no updates suite, and the mirror's copy of it may be
# older than the time its index names as its end of validity.
sources=("deb $mirror $codename main")
apt_options=()
if [ "$release" = "$debian_testing" ]; then
    apt_options+=(--aptopt='Acquire::Check-Valid-Until "false"')
else
    sources+=("deb $mirror $codename-updates main")
fi
sources+=("deb $security $codename-security main")

out="$repo/build/package/$codename"
rm -rf "$out"
mkdir -p "$out"
# The roots are made under /var/tmp (mmdebstrap's TMPDIR), on disk.
export TMPDIR=/var/tmp

seconds_since() {
    echo $(($(date +%s) - $1))
}
# in_fresh_root LOG VARIANT INCLUDES IN OUT HOOK: makes a root of the
# release (mmdebstrap --variant=VARIANT, with the comma-separated packages
# INCLUDES, if any), copies the files of the folder IN and this folder's
# scripts to /srv/hanoi/in and /srv/hanoi there, runs the shell command HOOK
# on this machine with the root as $1, and copies /srv/hanoi/out out to the
# folder OUT, also when HOOK fails. Its output goes to LOG; it fails when
# HOOK fails.
in_fresh_root() {
    local log=$1 variant=$2 includes=$3 in=$4 result=$5 hook=$6
    mkdir -p "$result"
    mmdebstrap --variant="$variant" ${includes:+--include="$includes"} "${apt_options[@]}" \
        --customize-hook='mkdir -p "$1/srv/hanoi/in" "$1/srv/hanoi/out"' \
        --customize-hook="copy-in $(printf '%q ' "$in"/*) /srv/hanoi/in" \
        --customize-hook="copy-in $(printf '%q ' "$repo"/tests/package/*-in-root.sh) /srv/hanoi" \
        --customize-hook="{ $hook; } && touch \"\$1/srv/hanoi/out/.passed\"; true" \
        --customize-hook="sync-out /srv/hanoi/out $(printf %q "$result")" \
        "$codename" /dev/null "${sources[@]}" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "package.sh: making or using the root failed; see $log" >&2
        return 1
    }
    [ -e "$result/.passed" ] || {
        grep -v '^I: ' "$log" | tail -n 40 >&2
        echo "package.sh: the step failed; its whole log is $log" >&2
        return 1
    }
    rm "$result/.passed"
}
# The command that runs a script of this folder inside the root, with a
# clean environment.
in_root() {
    printf 'chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin /bin/bash %s' "$(printf '%q ' "$@")"
}
step() {
    echo "=== Debian $release ($codename): $*"
}

step "source"
source_in="$out/source"
mkdir -p "$source_in"
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
name=$(dpkg-parsechangelog -l debian/changelog -S Source)
upstream=${version%-*}
# The tracked files as the work tree has them, committed or not (git stash
# create makes a commit of them without touching the work tree or the
# stash; it makes none when nothing changed).
tree=$(git stash create)
tree=${tree:-HEAD}
git archive --prefix="$name-$upstream/" "$tree" -- . ':(exclude)debian' | xz -T1 -6 >"$source_in/${name}_$upstream.orig.tar.xz"
git archive "$tree" debian >"$source_in/debian.tar"
echo "$name $version from $(git log -1 --format='%h %s' HEAD)$([ "$tree" = HEAD ] || echo ', with the uncommitted changes of the work tree')"

step "build, blhc and lintian, in a fresh root (mmdebstrap --variant=buildd)"
start=$(date +%s)
in_fresh_root "$out/build.log" buildd "" "$source_in" "$out" \
    "$(in_root /srv/hanoi/build-in-root.sh /srv/hanoi/in /srv/hanoi/out --make-source --check)" || exit 1
rm -rf "$source_in"
sed -n '/^Standards-Version:/p; /^building /p; /^blhc /p; /^lintian /,/^[^ ]/{/^I: /!p}' "$out/build.log"
buildinfo=$(ls "$out"/*.buildinfo)
echo "the build's environment, as $(basename "$buildinfo") records it:"
sed -n '/^Build-Path:/p; /^Environment:/,/^[^ ]/{/^ /p}' "$buildinfo"
echo "build, blhc and lintian: $(seconds_since "$start") s"

# The second build and the package's tests, at the same time.
jobs=$(nproc)
start=$(date +%s)
step "reproducible, in a second fresh root; autopkgtest, in a third (mmdebstrap --variant=minbase)"
sources_in="$out/source-package"
mkdir -p "$sources_in"
cp -p "$out"/*.dsc "$out"/*.tar.* "$sources_in/"
cp -p "$out/${name}_${version}_$(dpkg --print-architecture).deb" "$sources_in/"
# The second build's folder lists its entries in another order: disorderfs
# shows the folder it is built in, shuffled, as the build's folder.
second_path=/build/second/folder/deeper/$name
rebuild_hook="mkdir -p \"\$1/build/unshuffled\" \"\$1$second_path\" &&
    disorderfs --multi-user=yes --shuffle-dirents=yes \"\$1/build/unshuffled\" \"\$1$second_path\" >/dev/null &&
    trap 'umount \"\$1$second_path\"' EXIT &&
    $(in_root /srv/hanoi/build-in-root.sh /srv/hanoi/in /srv/hanoi/out --path "$second_path" \
        --user "rebuilder:2345" --tz "XYZ-13:45" --locale fr_CH.UTF-8 --umask 0002 \
        --jobs "$(((jobs + 1) / 2))" --nocheck --hostname second-builder.example.org --old-kernel \
        --extra-path /i/capture/the/path)"
in_fresh_root "$out/reproducible.log" buildd "" "$sources_in" "$out/rebuild" "$rebuild_hook" &
rebuild=$!
in_fresh_root "$out/autopkgtest.log" minbase autopkgtest,dpkg-dev "$sources_in" "$out/autopkgtest" \
    "$(in_root /srv/hanoi/autopkgtest-in-root.sh /srv/hanoi/in /srv/hanoi/out/results)" &
autopkgtest=$!
status=0
wait "$rebuild" || status=1
wait "$autopkgtest" || status=$((status + 2))
rm -rf "$sources_in"

echo "--- reproducible:"
sed -n '/^building /p' "$out/reproducible.log"
if ((status & 1)); then
    echo "package.sh: the second build failed; see $out/reproducible.log" >&2
else
    for deb in "$out"/*.deb; do
        again="$out/rebuild/$(basename "$deb")"
        if cmp -s "$deb" "$again"; then
            echo "the same bytes: $(basename "$deb") ($(sha256sum <"$deb" | cut -c1-16)…)"
        else
            status=$((status | 4))
            report="$out/rebuild/$(basename "$deb" .deb).diffoscope.txt"
            diffoscope --text "$report" "$deb" "$again" >/dev/null 2>&1 || true
            echo "package.sh: the second build made another $(basename "$deb"); diffoscope's report:" \
                "$report" >&2
            head -n 60 "$report" >&2
        fi
    done
fi
echo "--- autopkgtest:"
sed -n '/^autopkgtest /,/^[^ ]/{/^I: /!p}' "$out/autopkgtest.log"
((status & 2)) && echo "package.sh: autopkgtest failed; see $out/autopkgtest.log and $out/autopkgtest" >&2
echo "reproducible and autopkgtest: $(seconds_since "$start") s"
((status == 0)) || exit 1
echo "=== Debian $release ($codename): the package is built, lintian-clean, reproducible and passes" \
    "its tests, in $(seconds_since "$started") s:"
(cd "$out" && ls -- *.dsc *.tar.* *.deb *.buildinfo *.changes)
