#!/usr/bin/env bash
# Each PNG icon in the installed theme is a square image of its folder's size.
. "$(dirname "$0")/common.sh"

theme="$usr_root/usr/share/icons/hicolor"
[ -d "$theme" ] || fail "no icon theme folder at $theme"
checked=0
for file in "$theme"/*/apps/*.png; do
    [ -e "$file" ] || fail "no PNG icon under $theme"
    folder=$(basename "$(dirname "$(dirname "$file")")")
    # A PNG file starts with its 8-byte signature and the IHDR chunk, whose
    # first two fields are the width and the height, 4 bytes each, big-endian.
    read -ra bytes <<<"$(od -An -tu1 -w24 -N24 "$file")"
    signature="${bytes[*]:0:8}"
    [ "$signature" = "137 80 78 71 13 10 26 10" ] || fail "$file is not a PNG image"
    width=$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))
    height=$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))
    [ "${width}x${height}" = "$folder" ] || fail "$file is ${width}x${height}, its folder says $folder"
    checked=$((checked + 1))
done
echo "$checked PNG icons, each of its folder's size"
