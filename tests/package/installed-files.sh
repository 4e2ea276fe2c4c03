#!/usr/bin/env bash
# The install holds exactly the program, its menu entry, its icons, its
# AppStream metadata and its licence, each where the desktop looks for it:
# no tests, no benchmarks, no libraries, no headers.
. "$(dirname "$0")/common.sh"

[ -d "$HANOI_STAGE" ] || fail "no install at $HANOI_STAGE"
actual=$(cd "$HANOI_STAGE" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
same_lines "The installed files" "$(expected_files)" "$actual"

[ -x "$HANOI_STAGE/usr/bin/$HANOI_APP_NAME" ] || fail "usr/bin/$HANOI_APP_NAME is not executable"
echo "$(echo "$actual" | wc -l) files, as expected"
