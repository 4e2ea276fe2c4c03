#!/usr/bin/env bash
# The package holds exactly the installed files and their folders, all owned
# by root, the program executable, the data read-only to others.
. "$(dirname "$0")/common.sh"

deb=$(deb_file)
[ -f "$deb" ] || fail "no package at $deb"
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c $deb failed"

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
echo "$(wc -l <<<"$files") files in $(wc -l <<<"$folders") folders, as expected"
