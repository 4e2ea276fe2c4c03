#!/usr/bin/env bash
# Installs what is missing and builds one target of the release
# configuration: `scripts/build-release.sh <target>`. The scripts that run a
# single program of the release build start with it. The release
# configuration finds the test and benchmark libraries, so it needs that
# group too; the virtual screen it does not.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh program test
cmake --preset release >/dev/null
cmake --build --preset release --target "$1"
