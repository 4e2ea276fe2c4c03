#!/bin/bash
# Runs the package's tests (debian/tests) on the binary package just built,
# with the release's autopkgtest, inside a fresh minimal root of the
# release that holds only autopkgtest and what it needs: autopkgtest's null
# runner takes that root as the machine under test, installs the package
# and each test's dependencies there, and runs the tests as an unprivileged
# user. scripts/package.sh runs it through mmdebstrap.
#
# Usage: autopkgtest-in-root.sh IN OUT
#   IN    the folder that holds the source package (*.dsc and its files) and
#         the binary package (<source>_<version>_<arch>.deb)
#   OUT   the folder that receives autopkgtest's results (summary, logs)
set -euo pipefail

in=$1 out=$2
dsc=$(ls "$in"/*.dsc)
source_name=$(sed -n 's/^Source: //p' "$dsc")
version=$(sed -n 's/^Version: //p' "$dsc")
deb="$in/${source_name}_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "autopkgtest-in-root.sh: no $deb" >&2; exit 1; }

useradd --create-home --user-group --shell /bin/bash tester
mkdir -p "$(dirname "$out")"
status=0
autopkgtest --user=tester --output-dir="$out" --summary-file="$out.summary" "$deb" "$dsc" -- null ||
    status=$?
echo "autopkgtest $(dpkg-query -W -f='${Version}' autopkgtest) on $(basename "$deb"):"
sed 's/^/  /' "$out.summary" 2>/dev/null || true
# 0: every test passed; anything else (2: a test was skipped, 4: one
# failed, 12 and up: autopkgtest could not run them) fails.
[ "$status" -eq 0 ] || {
    echo "autopkgtest-in-root.sh: autopkgtest ended with status $status" >&2
    exit 1
}
