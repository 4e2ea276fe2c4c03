#!/usr/bin/env bash
# The package's control fields: its name, version, architecture and section,
# a maintainer with a name and a mail address, a description, run-time
# dependencies that name the Qt 6 libraries the program links, the C and C++
# runtime and the fonts, and the recommended Wayland plugin of Qt.
. "$(dirname "$0")/common.sh"

deb=$(deb_file)
[ -f "$deb" ] || fail "no package at $deb"
field() {
    dpkg-deb -f "$deb" "$1"
}
expect_field() {
    local value
    value=$(field "$1")
    [ "$value" = "$2" ] || fail "$1 is '$value', expected '$2'"
}
expect_field Package "$HANOI_APP_NAME"
expect_field Version "$HANOI_VERSION"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Section games
maintainer=$(field Maintainer)
[[ "$maintainer" =~ ^[^\<\>@]*[^[:space:]]\ \<[^[:space:]\<\>@]+@[^[:space:]\<\>@]+\.[a-z]+\>$ ]] ||
    fail "the Maintainer is '$maintainer', not 'name <address>'"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the Description has no long text: $(field Description)"

# Depends: a comma-separated list of packages, each with an optional version.
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | LC_ALL=C sort)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-dejavu-core; do
    grep -qx -- "$needed" <<<"$names" || fail "Depends does not name $needed: $depends"
done
echo "Depends: $depends"
expect_field Recommends qt6-wayland
