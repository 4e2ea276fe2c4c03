#!/usr/bin/env bash
# Builds the release configuration and runs the benchmark program offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hanoi-bench
QT_QPA_PLATFORM=offscreen exec build/release/bench/hanoi-bench "$@"
