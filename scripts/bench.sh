#!/usr/bin/env bash
# Builds the release configuration and runs the benchmark program offscreen:
# every benchmark at scale 1, then the drawing benchmarks (those named
# ".../scale:N") again at the screen scale 2 (QT_SCALE_FACTOR). Arguments go
# to one run of the program instead, e.g. --scale=1.5 --benchmark_filter=Frame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh hanoi-bench
bench=build/release/bench/hanoi-bench
export QT_QPA_PLATFORM=offscreen
if (($#)); then
    exec "$bench" "$@"
fi
"$bench"
"$bench" --scale=2 --benchmark_filter=/scale:
