#!/usr/bin/env bash
# Builds the release configuration and runs the randomized event test once,
# offscreen: `scripts/random-events.sh [actions] [seed]`, by default 100,000
# actions from a seed taken from the clock. A failure prints the command
# that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
actions=${1:-100000}
seed=${2:-$(date +%s)}
scripts/build-release.sh random_event_tests
echo "Random events: seed $seed, $actions actions"
HANOI_RANDOM_SEED=$seed HANOI_RANDOM_ACTIONS=$actions QT_QPA_PLATFORM=offscreen \
    exec build/release/tests/integration/random_event_tests --gtest_filter='RandomEventsFromEnvironment.*'
