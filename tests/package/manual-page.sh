#!/usr/bin/env bash
# The installed manual page renders without a warning, through groff with
# every warning on and through man as a reader opens it, and names the
# program with its summary for whatis; no configure placeholder is left in it.
. "$(dirname "$0")/common.sh"

page="$usr_root/usr/$manual_page_path"
[ -f "$page" ] || fail "no manual page at $page"
source=$(cat "$page")
! grep -n '@[A-Z_]*@' <<<"$source" || fail "$page keeps configure placeholders"

if ! report=$(groff -man -wall -Tutf8 -z <<<"$source" 2>&1) || [ -n "$report" ]; then
    echo "$report" >&2
    fail "groff -man -wall reports on $page"
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>"$errors") ||
    fail "man -l $page failed: $(cat "$errors")"
[ ! -s "$errors" ] || fail "man -l reports on $page: $(cat "$errors")"

# The NAME section's line, as whatis and apropos read it.
name_line=$(lexgrog "$page" | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
summary=$(desktop_value "$usr_root/usr/share/applications/$HANOI_APP_NAME.desktop" Comment)
[ "$name_line" = "$HANOI_APP_NAME - $summary" ] ||
    fail "whatis reads '$name_line', not the program's name and its summary"
echo "$page renders without warnings: $(wc -l <<<"$text") lines; whatis: $name_line"
