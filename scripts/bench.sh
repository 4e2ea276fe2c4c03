#!/usr/bin/env bash
# Builds the release configuration and runs the benchmark program offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh hanoi-bench
QT_QPA_PLATFORM=offscreen exec build/release/bench/hanoi-bench "$@"
