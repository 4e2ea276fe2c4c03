#!/usr/bin/env bash
# Installs the package with apt-get, starts the installed program the way its
# menu entry does under a virtual X server with a window manager, checks that
# its window shows, closes the window as a user would, and removes the
# package again, with any package that its installation brought along.
# It changes the machine's installed packages, so it runs only when asked:
# HANOI_TEST_SYSTEM_INSTALL=1 (.ci/run sets it). Needs root and apt-get;
# reports itself skipped without them.
. "$(dirname "$0")/common.sh"

screen="1280x1024x24"   # room for the whole window

if [ -z "${HANOI_INSIDE_XVFB:-}" ]; then
    [ "${HANOI_TEST_SYSTEM_INSTALL:-}" = 1 ] ||
        skip "installs the package on this machine; run the tests with HANOI_TEST_SYSTEM_INSTALL=1 to include it"
    [ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
    command -v apt-get >/dev/null || skip "no apt-get"
    if dpkg-query -W -f='${Status}' "$HANOI_APP_NAME" 2>/dev/null | grep -q "install ok installed"; then
        skip "$HANOI_APP_NAME is installed already; this test leaves it alone"
    fi
    deb=$(deb_file)
    [ -f "$deb" ] || fail "no package at $deb"

    installed() {
        dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | LC_ALL=C sort
    }
    apt_get() {
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"
    }
    before=$(installed)
    restore() {
        apt_get remove --purge "$HANOI_APP_NAME" >/dev/null || echo "could not remove $HANOI_APP_NAME" >&2
        local brought
        brought=$(LC_ALL=C comm -13 <(echo "$before") <(installed))
        if [ -n "$brought" ]; then
            # shellcheck disable=SC2086 # one word per package
            apt_get remove --purge $brought >/dev/null || echo "could not remove: $brought" >&2
        fi
    }
    trap restore EXIT
    log=$(mktemp)
    if ! apt_get install "$deb" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        fail "apt-get install $deb failed"
    fi
    rm -f "$log"
    echo "installed $deb"

    status=0
    HANOI_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 $screen" bash "$0" || status=$?
    restore
    trap - EXIT
    after=$(installed)
    same_lines "The installed packages after removing $HANOI_APP_NAME" "$before" "$after"
    echo "removed $HANOI_APP_NAME; the installed packages are as before"
    exit "$status"
fi

# Inside the virtual X server.
workdir=$(mktemp -d)
wm="" program=""
cleanup() {
    for pid in $program $wm; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT

openbox --sm-disable >"$workdir/openbox.txt" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start: $(cat "$workdir/openbox.txt")"

entry="/usr/share/applications/$HANOI_APP_NAME.desktop"
[ -f "$entry" ] || fail "the package installed no $entry"
title=$(desktop_value "$entry" Name)
# The Exec line with its field codes (%f, %u and the like) dropped; the menu
# entry runs it with the desktop's environment, which names no Qt platform
# and whose PATH holds /usr/games (Debian gives it to every user but root).
exec_line=$(desktop_value "$entry" Exec)
read -ra command <<<"${exec_line//%[a-zA-Z]/}"
(cd "$workdir" && PATH="$PATH:/$(dirname "$program_path")" exec env -u QT_QPA_PLATFORM "${command[@]}") \
    >"$workdir/output.txt" 2>&1 &
program=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
if [ -z "$window" ]; then
    cat "$workdir/output.txt" >&2
    fail "no window titled '$title' showed within 20 s of starting '$exec_line'"
fi
started=$(readlink "/proc/$program/exe" || true)
[ "$started" = "/$program_path" ] || fail "Exec=$exec_line started '$started', not the installed program"
echo "'$exec_line' showed window $window, '$title'"

# On X11 the desktop matches a window to its menu entry by the instance part
# of WM_CLASS, which must be the entry's file name.
wm_class=$(xprop -id "$window" WM_CLASS)
instance=$(sed -n 's/^WM_CLASS([A-Z_]*) = "\([^"]*\)".*/\1/p' <<<"$wm_class")
[ "$instance" = "$HANOI_APP_NAME" ] || fail "the window's WM_CLASS instance is '$instance', not '$HANOI_APP_NAME': $wm_class"

# Closed through the window manager, as its close button does: the program
# ends by itself with exit code 0.
wmctrl -i -c "$window"
for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    fail "the program still runs 10 s after its window was closed"
fi
status=0
wait "$program" || status=$?
program=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after its window was closed; output: $(cat "$workdir/output.txt")"
echo "closed by the window manager; the program ended with exit code 0"
