#!/usr/bin/env bash
# The installed menu entry passes desktop-file-validate without an error, a
# warning or a hint, starts the installed program (found through the PATH of
# a desktop session, which holds /usr/games) and names the installed icon.
. "$(dirname "$0")/common.sh"

entry="$usr_root/usr/share/applications/$HANOI_APP_NAME.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
# desktop-file-validate exits with 0 after warnings and hints; any output is
# a finding.
if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    echo "$report" >&2
    fail "desktop-file-validate reports on $entry"
fi

exec_line=$(desktop_value "$entry" Exec)
read -ra command <<<"$exec_line"
if [ "${command[0]:-}" != "$(basename "$program_path")" ] || [ ! -x "$usr_root/usr/$program_path" ]; then
    fail "Exec=$exec_line does not start the program installed as /usr/$program_path"
fi

icon=$(desktop_value "$entry" Icon)
found=$(cd "$usr_root/usr/share/icons/hicolor" && ls -d */apps/"$icon".* 2>/dev/null | wc -l)
[ "$found" -gt 0 ] || fail "Icon=$icon names no icon installed in the hicolor theme"
echo "the desktop entry is valid; Exec=$exec_line, Icon=$icon ($found files)"
