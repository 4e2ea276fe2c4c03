# shellcheck shell=bash
# Shared by the tests of the install; sourced, not run. CMake passes the
# settings in the environment:
#   HANOI_CMAKE                 the cmake program
#   HANOI_BUILD_DIR             the build tree under test
#   HANOI_APP_NAME              program, desktop entry and icon name
#   HANOI_APPSTREAM_ID          AppStream component id
#   HANOI_ICON_SIZES            the PNG icon sizes, separated by blanks
#   HANOI_STAGE                 where package.Stage installs the build tree
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The install prefixes package.Stage installs the build tree under, each
# into a scratch root of its own (stage_root): the distributions' /usr,
# which the tests of the installed files look into, and a folder of its own
# under /opt.
install_prefixes=(/usr "/opt/$HANOI_APP_NAME")
stage_root() {
    echo "$HANOI_STAGE/root${1//\//-}"
}
# The scratch root of the install under /usr.
usr_root=$(stage_root /usr)

# Where the install puts the program, relative to the prefix: the folder of
# games' programs (/usr/games under /usr).
program_path="games/$HANOI_APP_NAME"
# The manual page, section 6 (games).
manual_page_path="share/man/man6/$HANOI_APP_NAME.6"

# Every file an install holds, relative to its prefix, sorted: the places
# where the desktop looks for them.
expected_files() {
    {
        echo "$program_path"
        echo "$manual_page_path"
        echo "share/applications/$HANOI_APP_NAME.desktop"
        echo "share/metainfo/$HANOI_APPSTREAM_ID.metainfo.xml"
        echo "share/doc/$HANOI_APP_NAME/LICENSE"
        for size in $HANOI_ICON_SIZES; do
            echo "share/icons/hicolor/${size}x${size}/apps/$HANOI_APP_NAME.png"
        done
        echo "share/icons/hicolor/scalable/apps/$HANOI_APP_NAME.svg"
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
