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

# The entry names its icon by the installed file's path (data/CMakeLists.txt
# says why).
icon=$(desktop_value "$entry" Icon)
case "$icon" in
/usr/share/icons/hicolor/*/apps/"$HANOI_APP_NAME".*) [ -f "$usr_root$icon" ] || fail "Icon=$icon is not installed" ;;
*) fail "Icon=$icon names no icon file of the program's in the hicolor theme" ;;
esac
echo "the desktop entry is valid; Exec=$exec_line, Icon=$icon"
