#!/usr/bin/env bash
# The packaged program is built with Debian's hardening: position-independent
# (PIE), full RELRO (a read-only relocation segment and immediate binding),
# the stack protector, and fortified libc calls (_FORTIFY_SOURCE).
. "$(dirname "$0")/common.sh"

deb=$(deb_file)
[ -f "$deb" ] || fail "no package at $deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program="$root/$program_path"
[ -f "$program" ] || fail "the package holds no $program_path"

header=$(readelf --file-header --program-headers --dynamic --wide "$program")
symbols=$(readelf --dyn-syms --wide "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
grep -Eq '^ *Type: +DYN ' <<<"$header" || fail "not a position-independent executable: not of type DYN"
grep -Eq '\(FLAGS_1\).*\<PIE\>' <<<"$header" || fail "not a position-independent executable: no PIE flag"
grep -Eq '^ *GNU_RELRO ' <<<"$header" || fail "no read-only relocation segment (RELRO)"
grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\<BIND_NOW\>|\(FLAGS_1\).*\<NOW\>' <<<"$header" ||
    fail "no immediate binding (BIND_NOW): the RELRO is partial"
grep -qx '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail is not called)"
fortified=$(grep -E '^__[a-z0-9_]+_chk$' <<<"$symbols" | grep -vx '__stack_chk_fail' || true)
[ -n "$fortified" ] || fail "no fortified libc call (__*_chk): built without _FORTIFY_SOURCE"
echo "PIE, full RELRO, stack protector; fortified calls: ${fortified//$'\n'/ }"
