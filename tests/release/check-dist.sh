#!/usr/bin/env bash
# The release folder as a person downloading from it meets it: exactly the files a release
# publishes, each named with the version, and a SHA256SUMS that lists every file to download
# (not itself, nor what signs it) and checks with `sha256sum -c`. A release signed with OpenPGP
# also holds the signature of the sums, the key and the apt repository.
#   check-dist.sh DIST VERSION signed|unsigned
set -euo pipefail
dist=$1 version=$2 signing=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

name=chess-binary-sum-$version
deb=chess-binary-sum_${version}_amd64.deb
downloads=$(printf '%s\n' "$deb" "$name-guide-bg.html" "$name-install.html" "$name-web.zip" \
    "$name-windows-x64.exe" "$name-windows-x64.msi" "$name-windows-x86.exe" \
    "$name-windows-x86.msi" | LC_ALL=C sort)
expected=$(printf '%s\n' SHA256SUMS "$downloads")
case $signing in
    signed)
        expected+=$'\n'$(printf '%s\n' SHA256SUMS.asc release-key.asc apt/release-key.asc \
            apt/dists/stable/{Release,InRelease,Release.gpg} \
            apt/dists/stable/main/binary-amd64/{Packages,Packages.gz} \
            "apt/pool/main/c/chess-binary-sum/$deb")
        ;;
    unsigned) ;;
    *) echo "usage: check-dist.sh DIST VERSION signed|unsigned" >&2; exit 2 ;;
esac
expected=$(LC_ALL=C sort <<<"$expected")
found=$(cd "$dist" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "$dist holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected"

listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | LC_ALL=C sort)
[ "$listed" = "$downloads" ] || fail "SHA256SUMS lists"$'\n'"$listed"
[ "$signing" = unsigned ] || cmp "$dist/$deb" "$dist/apt/pool/main/c/chess-binary-sum/$deb" \
    || fail "the apt repository holds another package than the release"
(cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "a file does not match SHA256SUMS"
echo "$dist: $(wc -l <"$dist/SHA256SUMS") files, all summed and matching"
