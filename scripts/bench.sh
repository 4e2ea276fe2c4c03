#!/usr/bin/env bash
# Builds the release configuration and runs the benchmark program: every
# benchmark offscreen at scale 1, the drawing benchmarks (named
# ".../scale:N") again at the screen scale 2 (QT_SCALE_FACTOR), and the
# animated move and a whole animated solve at scales 1 and 2 on an X server
# (Xvfb), where each frame also goes to the screen, with what a flight and
# a pause cost the machine (MoveLoad) and what the idle window costs
# (Idle), which also run on a headless weston, and the time from Escape in
# a pause or a flight to "Solution" on the button (EscapeLatency; on
# weston the window is never active, so Escape reaches no shortcut).
# Last, the start-up: from exec to the first whole picture, the game beside
# the smallest Qt Widgets window (bench/MinimalWindow.cpp, the same Qt),
# 200 warm launches each, alternating, on Xvfb with openbox and on a
# headless weston, each in a D-Bus session of its own as on a desktop
# (bench/StartupBench.cpp); then again beside the same window at the
# game's size, which tells Qt's own work for a window that large. `scripts/bench.sh --startup` runs that alone;
# HANOI_STARTUP_PROGRAM names another build of the game to time there (one
# of an older commit, to compare), HANOI_STARTUP_LAUNCHES another count.
# Other arguments go to one offscreen run of the program instead, e.g.
# --scale=1.5 --benchmark_filter=Frame. HANOI_BENCH names another build of
# the benchmark program to run (one of an older commit, to compare), which
# is then not built.
set -euo pipefail
cd "$(dirname "$0")/.."

startup() {
    scripts/build-release.sh hanoi-startup-bench
    local game=${HANOI_STARTUP_PROGRAM:-build/release/window/tower-of-hanoi}
    local arguments=(--program="$(realpath "$game")" --minimal="$(realpath build/release/bench/hanoi-minimal-window)"
        --launches="${HANOI_STARTUP_LAUNCHES:-200}")
    local timer
    timer=$(realpath build/release/bench/hanoi-startup-bench)
    # The desktops, started as the tests start them (hanoi-desktop-run).
    scripts/build-release.sh hanoi-desktop-run
    local run_on
    run_on=$(realpath build/release/tests/realwindow/hanoi-desktop-run)
    # X11: openbox on the Xvfb of xvfb-run, once it has taken the screen.
    for minimal in "" --minimal-size=game; do
        dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1200x24" \
            "$run_on" openbox -- "$timer" --platform=x11 "${arguments[@]}" ${minimal:+"$minimal"}
    done
    # Wayland: a headless weston at scale 1, ready once its shell shows its
    # panel.
    "$run_on" weston --width=1920 --height=1200 --socket=hanoi-startup -- \
        sh -c 'status=0; for minimal in "" --minimal-size=game; do
                   dbus-run-session -- "$@" ${minimal:+"$minimal"} || status=$?; done; exit $status' startup \
        "$timer" --platform=wayland "${arguments[@]}"
}

if [[ ${1:-} == --startup ]]; then
    startup
    exit
fi
bench=${HANOI_BENCH:-}
if [[ -z $bench ]]; then
    scripts/build-release.sh hanoi-bench
    bench=build/release/bench/hanoi-bench
fi
if (($#)); then
    QT_QPA_PLATFORM=offscreen exec "$bench" "$@"
fi
QT_QPA_PLATFORM=offscreen "$bench"
QT_QPA_PLATFORM=offscreen "$bench" --scale=2 --benchmark_filter=/scale:
for scale in 1 2; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2560x1600x24" \
        "$bench" --scale="$scale" --benchmark_filter='Animated(Move|Solve5)|MoveLoad|Idle|EscapeLatency'
done
# A flight's and a pause's cost on Wayland: a headless weston at output
# scale 2, the way the Wayland tests run it.
scripts/build-release.sh hanoi-desktop-run
build/release/tests/realwindow/hanoi-desktop-run weston --width=1920 --height=1200 --scale=2 --socket=hanoi-bench -- \
    env QT_QPA_PLATFORM=wayland "$bench" --benchmark_filter='MoveLoad|Idle' || true
startup
