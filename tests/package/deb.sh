#!/usr/bin/env bash
# Makes the Debian package from the build tree with cpack, into a scratch
# folder, under the usual file name <name>_<version>_<architecture>.deb.
. "$(dirname "$0")/common.sh"

rm -rf "$HANOI_DEB_DIR"
mkdir -p "$HANOI_DEB_DIR"
log="$HANOI_DEB_DIR/cpack.log"
if ! "$HANOI_CPACK" -G DEB --config "$HANOI_BUILD_DIR/CPackConfig.cmake" -B "$HANOI_DEB_DIR" >"$log" 2>&1; then
    cat "$log" >&2
    fail "cpack -G DEB failed"
fi
written=$(cd "$HANOI_DEB_DIR" && ls -- *.deb 2>/dev/null || true)
[ "$written" = "$(basename "$(deb_file)")" ] ||
    fail "cpack wrote '${written//$'\n'/ }', expected $(basename "$(deb_file)")"
echo "made $(deb_file)"
