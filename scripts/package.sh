#!/usr/bin/env bash
# Makes the Debian package of the game: installs what building and packaging
# need, builds the program alone (no tests, no benchmarks) in build/package
# and writes the package there, as build/package/<name>_<version>_<arch>.deb.
# Install it with: sudo apt-get install ./build/package/<that file>
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh program package
cmake --workflow --preset package
