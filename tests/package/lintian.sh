#!/usr/bin/env bash
# The package passes lintian, Debian's package checker: no error and no
# warning. Its other findings (info, pedantic) are printed.
. "$(dirname "$0")/common.sh"

deb=$(deb_file)
[ -f "$deb" ] || fail "no package at $deb"
# lintian leaves scratch files behind in TMPDIR; they go with a folder of
# the test's own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
TMPDIR="$scratch" lintian --fail-on error,warning --display-level '>=pedantic' "$deb" || status=$?
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings on $deb"
echo "lintian: no error, no warning on $(basename "$deb")"
