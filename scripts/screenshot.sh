#!/usr/bin/env bash
# Takes the screenshot of the game for the documentation: starts the built
# program under Xvfb, chooses four rods, plays four moves with the mouse,
# picks rod C so that the selection frame shows, and writes the window alone
# to docs/screenshot.png.
#
# Usage: scripts/screenshot.sh [path of the built tower-of-hanoi]
#        (default: build/release/window/tower-of-hanoi)
# Builds nothing; installs what is missing of the virtual screen (xvfb-run,
# xdotool, ImageMagick).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/window/tower-of-hanoi}"
if [ ! -x "$program" ]; then
    echo "screenshot.sh: no program at $program; build it first" >&2
    exit 1
fi
program="$(realpath "$program")"
output="$root/docs/screenshot.png"

# Outside: start a virtual X server of our own and run the rest inside it.
if [ -z "${HANOI_SCREENSHOT_DISPLAY:-}" ]; then
    "$root/scripts/setup.sh" screen
    HANOI_SCREENSHOT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

workdir="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT

# The program writes its move list file into its working directory; keep
# that out of the repository.
(cd "$workdir" && QT_QPA_PLATFORM=xcb exec "$program") >"$workdir/output.txt" 2>&1 &
pid=$!

window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Tower of Hanoi$' | head -n 1)" || true
if [ -z "$window" ]; then
    echo "screenshot.sh: the window did not appear; program output:" >&2
    cat "$workdir/output.txt" >&2
    exit 1
fi
# Sets X, Y, WIDTH and HEIGHT: the window on the screen.
eval "$(xdotool getwindowgeometry --shell "$window")"

board_left=193   # the board's x offset in the window
spacing=163      # distance between rod centres on the board, four rods

click_rod() {    # rod number 1 to 4
    xdotool mousemove $((X + board_left + $1 * spacing)) $((Y + 300)) click 1
}

pixel() {        # colour of a window pixel in a screenshot file
    convert "$1" -format "%[pixel:p{$(($2 + X)),$(($3 + Y))}]" info:
}

# The "4 " radio button, then A to B, A to C, B to C, A to D, and a pick of
# C: its top disk (disk 5 of 5, half-width 30, at level 2) gets the
# selection frame, one pixel left of the disk.
xdotool mousemove $((X + 136)) $((Y + 80)) click 1
sleep 0.5
for rod in 1 2 1 3 2 3 1 4 3; do
    click_rod "$rod"
done
frame_x=$((board_left + 3 * spacing - 30 - 1))
frame_y=$((564 - 2 * 18 + 8))

shot="$workdir/screen.png"
for _ in $(seq 1 100); do
    import -window root "$shot"
    if [ "$(pixel "$shot" "$frame_x" "$frame_y")" = "srgb(0,0,0)" ]; then
        mkdir -p "$(dirname "$output")"
        convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
        echo "wrote $output (${WIDTH}x${HEIGHT})"
        exit 0
    fi
    sleep 0.2
done
echo "screenshot.sh: the selection frame did not show" >&2
exit 1
