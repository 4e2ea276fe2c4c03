#!/usr/bin/env bash
# The package holds exactly the installed files and their folders, all owned
# by root, the program executable, the data read-only to others; every
# member of the package, its ar container's as well, bears the time of the
# changelog's newest entry, whenever it was built.
. "$(dirname "$0")/common.sh"

deb=$(deb_file)
[ -f "$deb" ] || fail "no package at $deb"
export TZ=UTC LC_ALL=C
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c $deb failed"

# Times as `dpkg-deb -c` (tar) and `ar tv` write them, in UTC.
release_time=$(date -d "@$HANOI_RELEASE_EPOCH" '+%Y-%m-%d %H:%M')
release_ar_time=$(date -d "@$HANOI_RELEASE_EPOCH" '+%b %-d %H:%M %Y')
control_listing=$(dpkg-deb --ctrl-tarfile "$deb" | tar -tv) || fail "cannot list the control members of $deb"
wrong=$(awk -v want="$release_time" '$4 " " $5 != want { print "  " $0 }' <<<"$listing"$'\n'"$control_listing")
[ -z "$wrong" ] || fail "members not dated $release_time (the changelog's):"$'\n'"$wrong"
ar_listing=$(ar tv "$deb") || fail "ar tv $deb failed"
wrong=$(awk -v want="$release_ar_time" '$1 != "rw-r--r--" || $2 != "0/0" || $4 " " $5 " " $6 " " $7 != want { print "  " $0 }' <<<"$ar_listing")
[ -z "$wrong" ] || fail "ar members not rw-r--r-- 0/0 of $release_ar_time:"$'\n'"$wrong"

# Lines of `dpkg-deb -c`: mode, owner/group, size, date, time, ./path
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
same_lines "The files in the package" "$(expected_files)" "$files"

expected_folders=$(expected_files | while read -r path; do
    while [ "$path" != "${path%/*}" ]; do
        path=${path%/*}
        echo "$path/"
    done
done | LC_ALL=C sort -u)
folders=$(awk '$1 ~ /^d/ && $6 != "./" { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
same_lines "The folders in the package" "$expected_folders" "$folders"

wrong=$(awk -v program="./$program_path" '
    { want = ($1 ~ /^d/) ? "drwxr-xr-x" : ($6 == program) ? "-rwxr-xr-x" : "-rw-r--r--" }
    $1 != want || $2 != "root/root" { print $6 " is " $1 " " $2 ", expected " want " root/root" }' <<<"$listing")
[ -z "$wrong" ] || fail "modes or owners differ:"$'\n'"$wrong"
echo "$(wc -l <<<"$files") files in $(wc -l <<<"$folders") folders, as expected, all of $release_time"
