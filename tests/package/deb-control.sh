#!/usr/bin/env bash
# The package's control fields: its name, version, architecture and section,
# a maintainer with a name and a mail address, a description, run-time
# dependencies that name the package of every library the program links (Qt
# 6's among them, the C and C++ runtime) and the fonts, the recommended
# Wayland plugin of Qt, and the project's home page.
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

# The packages that hold the libraries the packaged program links, as dpkg
# knows them on this machine: their names change between releases (Debian
# 13 calls Qt's core library's package libqt6core6t64, Debian 12
# libqt6core6), so they are asked for rather than written here.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program="$root/$program_path"
[ -f "$program" ] || fail "the package holds no $program_path"
linked=$(readelf --dynamic --wide "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
for qt in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    grep -qx -- "$qt" <<<"$linked" || fail "the program does not link $qt; it links: ${linked//$'\n'/ }"
done
# The package of an installed file: dpkg may know it under /usr or not
# (Debian 13 moved the libraries from /lib to /usr/lib), and through a link.
owner() {
    local path
    for path in "$1" "/usr${1#/usr}" "${1#/usr}" "$(readlink -f "$1")"; do
        dpkg -S "$path" 2>/dev/null | sed -n 's/^\([^ :,]*\)\(:[^ :]*\)\{0,1\}: .*/\1/p' | head -n 1 | grep . && return
    done
    return 1
}
resolved=$(ldd "$program") || fail "ldd cannot resolve the libraries of $program_path: $resolved"
needed=(fonts-dejavu-core)
for library in $linked; do
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }' <<<"$resolved")
    { [ -n "$path" ] && [ "$path" != "not" ]; } || fail "ldd finds no $library: $resolved"
    package=$(owner "$path") || fail "no installed package holds $path ($library)"
    needed+=("$package")
done
for package in "${needed[@]}"; do
    grep -qx -- "$package" <<<"$names" || fail "Depends does not name $package: $depends"
done
echo "Depends: $depends"
echo "the linked libraries' packages, all named: $(printf '%s\n' "${needed[@]}" | LC_ALL=C sort -u | tr '\n' ' ')"
expect_field Recommends qt6-wayland
expect_field Homepage "$HANOI_HOMEPAGE"
