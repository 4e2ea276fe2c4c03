#!/usr/bin/env bash
# The install holds exactly the program, its manual page, its menu entry,
# its icons, its AppStream metadata, its licence and its changelog, each
# where the desktop and Debian look for it: no tests, no benchmarks, no
# libraries, no headers.
. "$(dirname "$0")/common.sh"

[ -d "$HANOI_STAGE" ] || fail "no install at $HANOI_STAGE"
actual=$(cd "$HANOI_STAGE" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
same_lines "The installed files" "$(expected_files)" "$actual"

[ -x "$HANOI_STAGE/$program_path" ] || fail "$program_path is not executable"
echo "$(echo "$actual" | wc -l) files, as expected"
