#!/usr/bin/env bash
# Under each install prefix, the install holds exactly the program, its
# manual page, its menu entry, its icons, its AppStream metadata and its
# licence, each where the desktop looks for it, and nothing outside the
# prefix: no tests, no benchmarks, no libraries, no headers.
. "$(dirname "$0")/common.sh"

for prefix in "${install_prefixes[@]}"; do
    root=$(stage_root "$prefix")
    [ -d "$root" ] || fail "no install at $root"
    actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    same_lines "The files installed under $prefix" "$(expected_files | sed "s|^|${prefix#/}/|")" "$actual"
    [ -x "$root$prefix/$program_path" ] || fail "$prefix/$program_path is not executable"
    echo "under $prefix: $(echo "$actual" | wc -l) files, as expected"
done
