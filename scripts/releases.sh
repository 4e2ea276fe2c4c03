# The Debian releases the game is built and tested on, for the scripts that
# make fresh roots of them (scripts/fresh-check.sh) and that run every
# release (.ci/run). Sourced, not run.
#
# debian_codenames: the release's number and its codename. Debian testing
# has a number of its own here (the one it will have as stable), as it has
# a codename.
# shellcheck disable=SC2034 # used by the scripts that source this file
declare -A debian_codenames=([12]=bookworm [13]=trixie [14]=forky)
# The release that is Debian testing: it has no -updates suite, its
# os-release names no VERSION_ID, and a mirror's copy of it can be older
# than the Valid-Until its index gives.
debian_testing=14

# debian_release_here: the number of this machine's release (from
# /etc/os-release: VERSION_ID, or for testing, which has none, the
# codename), or nothing where it is none of the table's.
debian_release_here() {
    local id codename number
    id=$(. /etc/os-release && echo "${VERSION_ID:-}")
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for number in "${!debian_codenames[@]}"; do
        if [ "$number" = "$id" ] || { [ -z "$id" ] && [ "${debian_codenames[$number]}" = "$codename" ]; }; then
            echo "$number"
            return
        fi
    done
}

# debian_releases: every release of the table, in order.
debian_releases() {
    printf '%s\n' "${!debian_codenames[@]}" | sort -n
}
