#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test, once
# in the release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure or sanitizer report fails the run,
# and so does a suite whose tools are missing (HANOI_REQUIRE_ALL_TESTS).
# Both builds run even when the first fails; the end says which failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
failed=()
for preset in release asan; do
    echo "=== $preset ==="
    if ! { cmake --preset "$preset" -DHANOI_REQUIRE_ALL_TESTS=ON >/dev/null &&
        cmake --build --preset "$preset" &&
        ctest --preset "$preset" -j2; }; then
        echo "=== $preset: FAILED ==="
        failed+=("$preset")
    fi
done
if ((${#failed[@]})); then
    if ((${#failed[@]} == 2)); then
        echo "scripts/test.sh: the release and asan builds failed" >&2
    else
        echo "scripts/test.sh: the ${failed[0]} build failed (the other passed)" >&2
    fi
    exit 1
fi
echo "=== release and asan passed ==="
