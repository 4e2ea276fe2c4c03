#!/bin/bash
# Builds the Debian package inside a fresh root of a Debian release, as
# that root's root user, the way Debian's build daemons do: installs the
# source package's Build-Depends and nothing else (a missing one fails the
# build), then builds it with dpkg-buildpackage as an unprivileged user
# (Rules-Requires-Root: no). scripts/package.sh runs it through mmdebstrap.
#
# Usage: build-in-root.sh IN OUT [option...]
#   IN    the folder that holds the source package (*.dsc and its files), or,
#         with --make-source, the upstream tarball (*.orig.tar.xz) and the
#         packaging (debian.tar)
#   OUT   the folder that receives the source package made, the binary
#         packages, the .buildinfo, the .changes and the build's log (.build)
# Options (the defaults are those of the first build; the second build of
# scripts/package.sh varies each):
#   --make-source         make the source package first, with the
#                         Standards-Version that the release's lintian
#                         knows as the current one
#   --check               afterwards, check the build's log with the
#                         release's blhc (every compile and link has Debian's
#                         build flags) and the .changes with the release's
#                         lintian (--pedantic): no error, warning or info tag
#                         that debian/ does not override (OUT/blhc.txt,
#                         OUT/lintian.txt)
#   --user NAME:ID        the build's user and group (builder:1000)
#   --path FOLDER         where the source is unpacked and built
#                         (/build/tower-of-hanoi)
#   --tz TZ --locale L    the build's time zone (UTC) and locale (C.UTF-8);
#                         a locale other than C.* is generated first
#   --umask MASK          (0022)
#   --jobs N              parallel=N (the root's processors)
#   --nocheck             DEB_BUILD_OPTIONS=nocheck and the nocheck profile
#   --hostname NAME       the host name the build sees (the root's own)
#   --old-kernel          the build sees a kernel of version 2.6
#   --extra-path DIR      a folder added to the end of the build's PATH
set -euo pipefail

in=$1 out=$2
shift 2
make_source="" check="" user=builder id=1000 path=/build/tower-of-hanoi tz=UTC locale=C.UTF-8
umask=0022 jobs=$(nproc) nocheck="" hostname="" old_kernel="" extra_path=""
while (($#)); do
    case "$1" in
    --make-source) make_source=1; shift ;;
    --check) check=1; shift ;;
    --user) user=${2%%:*}; id=${2#*:}; shift 2 ;;
    --path) path=$2; shift 2 ;;
    --tz) tz=$2; shift 2 ;;
    --locale) locale=$2; shift 2 ;;
    --umask) umask=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --nocheck) nocheck=1; shift ;;
    --hostname) hostname=$2; shift 2 ;;
    --old-kernel) old_kernel=1; shift ;;
    --extra-path) extra_path=$2; shift 2 ;;
    *) echo "build-in-root.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

export DEBIAN_FRONTEND=noninteractive
apt_install() {
    apt-get install -y -q --no-install-recommends "$@"
}
mkdir -p "$out"

if [ -n "$make_source" ]; then
    # The Standards-Version this release's lintian holds current: the
    # newest release of Debian's policy in its data, to three parts. Its
    # package is only downloaded, not installed.
    scratch=$(mktemp -d)
    (cd "$scratch" && apt-get download -q lintian >/dev/null 2>&1)
    policy=$(dpkg-deb --fsys-tarfile "$scratch"/lintian_*.deb |
        tar -xO ./usr/share/lintian/data/debian-policy/releases.json |
        perl -MJSON::PP -e '
            my @releases = @{decode_json(join "", <STDIN>)->{releases}};
            my ($newest) = sort { $b->{epoch} <=> $a->{epoch} } @releases;
            print join ".", (split /\./, $newest->{version})[0 .. 2];')
    lintian_version=$(dpkg-deb -f "$scratch"/lintian_*.deb Version)
    rm -rf "$scratch"
    [[ "$policy" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || {
        echo "build-in-root.sh: no Standards-Version in lintian $lintian_version: '$policy'" >&2
        exit 1
    }
    echo "Standards-Version: $policy, the current one of lintian $lintian_version"

    # The upstream tarball unpacked, the packaging laid into it.
    source_root=$(mktemp -d /srv/source.XXXXXX)
    chmod 755 "$source_root"
    orig=$(ls "$in"/*.orig.tar.xz)
    tar -xf "$orig" -C "$source_root"
    tree=$(ls -d "$source_root"/*/)
    tar -xf "$in/debian.tar" -C "$tree"
    sed -i "s/^Standards-Version: .*/Standards-Version: $policy/" "$tree/debian/control"
    cp "$orig" "$source_root/"
    (cd "$source_root" && dpkg-source --build "$(basename "$tree")")
    in=$source_root
fi
dsc=$(ls "$in"/*.dsc)

# The build's dependencies: the Build-Depends, and for a build without its
# tests those not marked <!nocheck>; a locale other than the built-in ones
# is generated.
profiles=()
[ -z "$nocheck" ] || profiles=(-P nocheck)
apt-get build-dep -y -q --no-install-recommends "${profiles[@]}" "$dsc"
case "$locale" in
C | C.* | POSIX) ;;
*)
    apt_install locales
    echo "$locale ${locale#*.}" >/etc/locale.gen
    locale-gen
    ;;
esac

useradd --create-home --uid "$id" --user-group --shell /bin/bash "$user"
mkdir -p "$path"
chown "$user:$user" "$path"
home=$(getent passwd "$user" | cut -d: -f6)

options="parallel=$jobs"
environment=(HOME="$home" LOGNAME="$user" USER="$user" TZ="$tz" LANG="$locale" LC_ALL="$locale" LANGUAGE="${locale%%.*}"
    PATH="/usr/local/bin:/usr/bin:/bin${extra_path:+:$extra_path}")
build_type=full
if [ -n "$nocheck" ]; then
    options+=" nocheck"
    environment+=(DEB_BUILD_PROFILES=nocheck)
fi
# The second build compares binary packages only.
[ -z "$make_source" ] && build_type=binary
environment+=(DEB_BUILD_OPTIONS="$options")

run_as_builder() {
    local command=(runuser -u "$user" -- env -i "${environment[@]}" bash -c "umask $umask && $1")
    [ -z "$old_kernel" ] || command=(setarch "$(uname -m)" --uname-2.6 "${command[@]}")
    if [ -n "$hostname" ]; then
        unshare --uts -- bash -c 'hostname "$1" && shift && exec "$@"' sh "$hostname" "${command[@]}"
    else
        "${command[@]}"
    fi
}
source_name=$(sed -n 's/^Source: //p' "$dsc")
version=$(sed -n 's/^Version: //p' "$dsc")
upstream=${version%-*}
log="$out/${source_name}_${version}_$(dpkg --print-architecture).build"
tree="$path/$source_name-$upstream"
echo "building $source_name $version in $tree (on $(stat -f -c %T "$path")) as $user ($id), TZ=$tz," \
    "LANG=$locale, umask $umask, DEB_BUILD_OPTIONS='$options'${hostname:+, host $hostname}${old_kernel:+, kernel 2.6}"
run_as_builder "dpkg-source --extract $(printf %q "$dsc") $(printf %q "$tree") &&
    cd $(printf %q "$tree") && dpkg-buildpackage --build=$build_type --no-sign" >"$log" 2>&1 || {
    tail -n 60 "$log" >&2
    echo "build-in-root.sh: dpkg-buildpackage failed; the whole log is $log" >&2
    exit 1
}
tail -n 3 "$log"
cp -p "$path"/*.deb "$path"/*.buildinfo "$path"/*.changes "$out/"
[ "$build_type" = binary ] || cp -p "$path"/*.dsc "$path"/*.tar.* "$out/"

if [ -n "$check" ]; then
    apt_install blhc lintian >/dev/null
    status=0
    runuser -u "$user" -- blhc --bindnow "$log" >"$out/blhc.txt" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$out/blhc.txt" >&2
        echo "build-in-root.sh: blhc $(dpkg-query -W -f='${Version}' blhc) finds build flags missing in $log" >&2
        exit 1
    fi
    echo "blhc $(dpkg-query -W -f='${Version}' blhc) --bindnow: every compile and link in $(basename "$log")" \
        "has Debian's build flags"
    changes=$(ls "$path"/*.changes)
    # Overridden tags are shown (O:, with the override's reason as N:) but
    # pass; --fail-on would count them as well.
    runuser -u "$user" -- env -i "${environment[@]}" lintian --pedantic --display-info --show-overrides \
        --fail-on none "$changes" >"$out/lintian.txt" 2>&1 || {
        cat "$out/lintian.txt" >&2
        echo "build-in-root.sh: lintian failed" >&2
        exit 1
    }
    echo "lintian $(dpkg-query -W -f='${Version}' lintian) --pedantic --display-info --show-overrides on" \
        "$(basename "$changes"):"
    sed 's/^/  /' "$out/lintian.txt"
    ! grep -q '^[EWI]: ' "$out/lintian.txt" || {
        echo "build-in-root.sh: lintian reports errors, warnings or info tags that debian/ does not override" >&2
        exit 1
    }
fi
