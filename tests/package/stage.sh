#!/usr/bin/env bash
# Installs the build tree under /usr into a scratch root (DESTDIR), for the
# tests of the installed files.
. "$(dirname "$0")/common.sh"

rm -rf "$HANOI_STAGE"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! DESTDIR="$HANOI_STAGE" "$HANOI_CMAKE" --install "$HANOI_BUILD_DIR" --prefix /usr >"$log" 2>&1; then
    cat "$log" >&2
    fail "cmake --install into $HANOI_STAGE failed"
fi
echo "installed into $HANOI_STAGE"
