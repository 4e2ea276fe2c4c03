#!/usr/bin/env bash
# Installs the build tree with `cmake --install` under each install prefix
# into a scratch root of its own (DESTDIR), for the tests of the installed
# files.
. "$(dirname "$0")/common.sh"

rm -rf "$HANOI_STAGE"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for prefix in "${install_prefixes[@]}"; do
    root=$(stage_root "$prefix")
    if ! DESTDIR="$root" "$HANOI_CMAKE" --install "$HANOI_BUILD_DIR" --prefix "$prefix" >"$log" 2>&1; then
        cat "$log" >&2
        fail "cmake --install --prefix $prefix into $root failed"
    fi
    echo "installed under $prefix into $root"
done
