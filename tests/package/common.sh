# shellcheck shell=bash
# Shared by the package tests; sourced, not run. CMake passes the settings in
# the environment:
#   HANOI_CMAKE, HANOI_CPACK    the cmake and cpack programs
#   HANOI_SOURCE_DIR            the source tree
#   HANOI_BUILD_DIR             the build tree under test
#   HANOI_RELEASE_EPOCH         the changelog's newest entry's time, in
#                               seconds since 1970
#   HANOI_APP_NAME              program, desktop entry and icon name
#   HANOI_APPSTREAM_ID          AppStream component id
#   HANOI_VERSION               the project's version
#   HANOI_HOMEPAGE              the project's home page
#   HANOI_ICON_SIZES            the PNG icon sizes, separated by blanks
#   HANOI_STAGE                 where package.Stage installs the build tree
#   HANOI_DEB_DIR               where package.Deb writes the package
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ctest counts this exit code as a skipped test (SKIP_RETURN_CODE).
skip() {
    echo "SKIP: $*"
    exit 77
}

# Where an install under /usr puts the program, relative to the root:
# Debian's folder for games' programs.
program_path="usr/games/$HANOI_APP_NAME"
# The manual page, section 6 (games), compressed.
manual_page_path="usr/share/man/man6/$HANOI_APP_NAME.6.gz"

# Every file an install under /usr holds, relative to the root, sorted: the
# places where the desktop and Debian look for them.
expected_files() {
    {
        echo "$program_path"
        echo "$manual_page_path"
        echo "usr/share/applications/$HANOI_APP_NAME.desktop"
        echo "usr/share/metainfo/$HANOI_APPSTREAM_ID.metainfo.xml"
        echo "usr/share/doc/$HANOI_APP_NAME/copyright"
        echo "usr/share/doc/$HANOI_APP_NAME/changelog.gz"
        for size in $HANOI_ICON_SIZES; do
            echo "usr/share/icons/hicolor/${size}x${size}/apps/$HANOI_APP_NAME.png"
        done
        echo "usr/share/icons/hicolor/scalable/apps/$HANOI_APP_NAME.svg"
    } | LC_ALL=C sort
}

# same_lines WHAT EXPECTED ACTUAL: the two sorted lists are equal, or the
# test fails naming the lines missing from ACTUAL and those it has in excess.
same_lines() {
    local what=$1 expected=$2 actual=$3 missing extra
    missing=$(LC_ALL=C comm -23 <(echo "$expected") <(echo "$actual"))
    extra=$(LC_ALL=C comm -13 <(echo "$expected") <(echo "$actual"))
    if [ -n "$missing$extra" ]; then
        echo "$what differ from the expected ones." >&2
        [ -z "$missing" ] || printf 'missing:\n%s\n' "$missing" >&2
        [ -z "$extra" ] || printf 'not expected:\n%s\n' "$extra" >&2
        exit 1
    fi
}

# The value of KEY in the desktop entry FILE.
desktop_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# The package file that package.Deb made.
deb_file() {
    echo "$HANOI_DEB_DIR/${HANOI_APP_NAME}_${HANOI_VERSION}_$(dpkg --print-architecture).deb"
}
