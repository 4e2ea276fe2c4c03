#!/usr/bin/env bash
# The same sources make the same package, byte for byte, whoever builds them
# where and when: the program alone is configured, built and packaged as the
# `package` preset does it (scripts/package.sh), twice, in two scratch
# folders, the second build started a few seconds after the first, in
# another time zone, another locale and with another umask. Where the two
# packages differ, the test shows how: the first differing bytes, the
# listings of the ar and tar members, the control files, the programs built,
# and diffoscope's report where diffoscope is installed.
. "$(dirname "$0")/common.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hanoi-reproducible.XXXXXX")
keep=""
trap '[ -n "$keep" ] || rm -rf "$scratch"' EXIT

# build FOLDER TZ LOCALE UMASK: configures, builds (2 jobs) and packages
# into FOLDER; its output goes to FOLDER.log.
build() {
    local folder=$1
    (
        umask "$4"
        unset SOURCE_DATE_EPOCH
        export TZ=$2 LANG=$3 LC_ALL=$3
        cd "$HANOI_SOURCE_DIR" || exit 1
        "$HANOI_CMAKE" --preset package -B "$folder" &&
            "$HANOI_CMAKE" --build "$folder" -j 2 &&
            cd "$folder" && "$HANOI_CPACK" -G DEB
    ) >"$folder.log" 2>&1
}

one="$scratch/one"
two="$scratch/two-in-another-folder"
build "$one" UTC C 022 &
first=$!
sleep 3
build "$two" Pacific/Chatham C.UTF-8 077 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=$((status + 2))
for ((i = 1; i <= 2; i++)); do
    if ((status & i)); then
        folder=$([ "$i" = 1 ] && echo "$one" || echo "$two")
        tail -n 40 "$folder.log" >&2
        fail "the build in $folder failed"
    fi
done

name="${HANOI_APP_NAME}_${HANOI_VERSION}_$(dpkg --print-architecture).deb"
a="$one/$name" b="$two/$name"
{ [ -f "$a" ] && [ -f "$b" ]; } || fail "the builds made no $name: $(ls "$one" "$two")"
if cmp -s "$a" "$b"; then
    echo "two builds, in $(basename "$one") (TZ=UTC, LANG=C, umask 022) and $(basename "$two")" \
        "(TZ=Pacific/Chatham, LANG=C.UTF-8, umask 077), made the same $name: $(sha256sum <"$a" | cut -c1-16)…"
    exit 0
fi

keep=1
{
    echo "The two packages differ (kept in $scratch):"
    cmp "$a" "$b" || true
    cmp -l "$a" "$b" | head -n 10 || true
    echo "--- ar members (ar tv):"
    diff <(TZ=UTC ar tv "$a") <(TZ=UTC ar tv "$b") || true
    echo "--- data members (dpkg-deb -c):"
    diff <(TZ=UTC dpkg-deb -c "$a") <(TZ=UTC dpkg-deb -c "$b") || true
    echo "--- control members:"
    diff <(TZ=UTC dpkg-deb --ctrl-tarfile "$a" | tar -tv) <(TZ=UTC dpkg-deb --ctrl-tarfile "$b" | tar -tv) || true
    diff <(dpkg-deb -I "$a") <(dpkg-deb -I "$b") || true
    echo "--- the programs built:"
    if cmp "$one/window/$HANOI_APP_NAME" "$two/window/$HANOI_APP_NAME"; then echo "the same"; fi
    if command -v diffoscope >/dev/null; then
        echo "--- diffoscope:"
        diffoscope --text - "$a" "$b" | head -n 200 || true
    else
        echo "(diffoscope, of package diffoscope-minimal, would say more)"
    fi
} >&2
fail "two builds of the same sources made different packages"
