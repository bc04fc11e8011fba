#!/usr/bin/env bash
# Adds Debian 12's backports to apt's sources, from the archive this machine already takes
# Debian from, and does nothing where they are there already. Prints the suite for apt-get's -t,
# which takes a package from them; prints nothing on another release, where none are added.
# apt-get update is the caller's to run. Debian only; run as root or with sudo.
set -euo pipefail
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ "$codename" = bookworm ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
backports=/etc/apt/sources.list.d/$codename-backports.sources
if [ ! -e "$backports" ]; then
    # The archive this machine already takes Debian from, whichever mirror that is.
    uri=$(apt-get indextargets --format '$(REPO_URI)' "Release: $codename" \
        'Component: main' 'Target-Of: deb' | head -n 1)
    [ -n "$uri" ] || { echo "No Debian source for $codename to add backports beside" >&2; exit 1; }
    echo "Adding $codename-backports from $uri" >&2
    printf '%s\n' 'Types: deb' "URIs: $uri" "Suites: $codename-backports" \
        'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
        | "${as_root[@]}" tee "$backports" >/dev/null
fi
echo "$codename-backports"
