#!/usr/bin/env bash
# The installed AppStream metadata passes appstreamcli's checks in strict
# mode (anything above a pedantic hint fails), alone and together with the
# rest of the installed tree (its desktop entry found and matching).
. "$(dirname "$0")/common.sh"

metainfo="$usr_root/usr/share/metainfo/$HANOI_APPSTREAM_ID.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata at $metainfo"
if ! report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    echo "$report" >&2
    fail "appstreamcli validate reports on $metainfo"
fi
if ! report=$(appstreamcli validate-tree --no-net --strict "$usr_root" 2>&1); then
    echo "$report" >&2
    fail "appstreamcli validate-tree reports on $usr_root"
fi
echo "$report"
