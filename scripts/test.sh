#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test, once
# in the release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure or sanitizer report fails the run,
# and so does a suite whose tools are missing (HANOI_REQUIRE_ALL_TESTS).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in release asan; do
    echo "=== $preset ==="
    cmake --preset "$preset" -DHANOI_REQUIRE_ALL_TESTS=ON >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j2
done
