#!/usr/bin/env bash
# The web site's archive as the person who publishes it meets it: unzipped, one folder named
# like the archive that holds the site as the build wrote it (the page at its top, every file
# byte for byte, nothing else), readable by the web server, with no folder names of the
# machine that built it.
#   check-web-zip.sh ZIP SITE
set -euo pipefail
zip=$1 site=$2
fail() { echo "FAIL: $(basename "$zip"): $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

top=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work"
[ "$(ls -A "$work")" = "$top" ] || fail "unzips to $(ls -A "$work"), not to one folder $top"
[ -f "$work/$top/index.html" ] || fail "no index.html at the top of $top"
diff -r "$work/$top" "$site" >&2 || fail "does not hold the site as the build wrote it"

# Every entry a relative path inside the folder, every file readable by all.
unzip -Z1 "$zip" | grep -v "^$top/[^/]" | grep -q . && fail "entries outside $top/"
unzip -Z1 "$zip" | grep -q '\.\./' && fail "an entry climbs out of the folder"
modes=$(unzip -Z "$zip" | awk '/^-/ { print $1 }' | sort -u)
[ "$modes" = "-rw-r--r--" ] || fail "file modes are $modes, not -rw-r--r--"
echo "$(basename "$zip"): $(unzip -Z1 "$zip" | wc -l) files in $top/, the site as built"
