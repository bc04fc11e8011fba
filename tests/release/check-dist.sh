#!/usr/bin/env bash
# The release folder as a person downloading from it meets it: exactly the files a release
# publishes, each named with the version, and a SHA256SUMS that lists every other file (and
# not itself) and checks with `sha256sum -c`.
#   check-dist.sh DIST VERSION
set -euo pipefail
dist=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

name=chess-binary-sum-$version
expected=$(printf '%s\n' SHA256SUMS "chess-binary-sum_${version}_amd64.deb" "$name-web.zip" \
    "$name-windows-x64.exe" "$name-windows-x64.msi" "$name-windows-x86.exe" \
    "$name-windows-x86.msi" | LC_ALL=C sort)
found=$(cd "$dist" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "$dist holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected"

listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | LC_ALL=C sort)
[ "$listed" = "$(grep -vx SHA256SUMS <<<"$expected")" ] \
    || fail "SHA256SUMS lists"$'\n'"$listed"
(cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "a file does not match SHA256SUMS"
echo "$dist: $(wc -l <"$dist/SHA256SUMS") files, all summed and matching"
