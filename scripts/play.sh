#!/usr/bin/env bash
# Builds the game alone (installing what compiling and running it needs;
# no tests, no benchmarks: the `program` CMake preset, in build/program) and
# starts it: `scripts/play.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh program
cmake --preset program >/dev/null
cmake --build --preset program
exec build/program/window/tower-of-hanoi
