#!/usr/bin/env bash
# Builds the release configuration and runs the soak program offscreen:
# 1,000 resets and 200 solves through the window in one process. Fails when
# the resident memory grew by 5 MB or more.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh hanoi-soak
QT_QPA_PLATFORM=offscreen exec build/release/bench/hanoi-soak "$@"
