#!/usr/bin/env bash
# Builds the release configuration and runs the benchmark program: every
# benchmark offscreen at scale 1, the drawing benchmarks (named
# ".../scale:N") again at the screen scale 2 (QT_SCALE_FACTOR), and the
# animated move and a whole animated solve at scales 1 and 2 on an X server
# (Xvfb), where each frame also goes to the screen. Arguments go to one offscreen run of the program
# instead, e.g. --scale=1.5 --benchmark_filter=Frame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh hanoi-bench
bench=build/release/bench/hanoi-bench
if (($#)); then
    QT_QPA_PLATFORM=offscreen exec "$bench" "$@"
fi
QT_QPA_PLATFORM=offscreen "$bench"
QT_QPA_PLATFORM=offscreen "$bench" --scale=2 --benchmark_filter=/scale:
for scale in 1 2; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2560x1600x24" \
        "$bench" --scale="$scale" --benchmark_filter='Animated(Move|Solve5)'
done
