#!/usr/bin/env bash
# The release's OpenPGP signatures checked as a Linux user checks them, with gpgv and the key
# published beside them (release-key.asc), which is the key make test signed with:
#   - SHA256SUMS.asc verifies SHA256SUMS, and a changed line in SHA256SUMS is refused;
#   - the apt repository's InRelease and Release.gpg verify its Release, and carry the same key.
#   check-openpgp.sh DIST KEYS
# KEYS is the folder tools/make-test-keys.sh made.
set -euo pipefail
dist=$1 fingerprint=$(cat "$2/gpg-fingerprint.txt")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# gpg reads the published key in a home of its own, not in the user's, which other programs
# share.
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"

published=$(gpg --batch --with-colons --show-keys "$dist/release-key.asc" 2>/dev/null \
    | awk -F: '$1 == "fpr" { print $10; exit }')
[ "$published" = "$fingerprint" ] || fail "release-key.asc is key «$published», not $fingerprint"
gpg --batch --dearmor <"$dist/release-key.asc" >"$work/keyring.gpg"
gpgv_() { gpgv --keyring "$work/keyring.gpg" "$@" >"$work/gpgv" 2>&1; }

gpgv_ "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" \
    || fail "SHA256SUMS.asc does not verify SHA256SUMS:"$'\n'"$(cat "$work/gpgv")"
grep -q "Good signature" "$work/gpgv" || fail "gpgv reports no good signature"
echo "SHA256SUMS.asc: $(grep -m1 'Good signature' "$work/gpgv")"

# A sum changed on the file's last line, as one would who swapped that file.
sed '$ s/^./x/' "$dist/SHA256SUMS" >"$work/SHA256SUMS"
! cmp -s "$work/SHA256SUMS" "$dist/SHA256SUMS" || fail "the changed line is the same"
! gpgv_ "$dist/SHA256SUMS.asc" "$work/SHA256SUMS" || fail "a changed line in SHA256SUMS verifies"
grep -q "BAD signature" "$work/gpgv" || fail "the changed line is refused, but not as a bad signature"
echo "a changed line in SHA256SUMS: BAD signature"

release=$dist/apt/dists/stable
cmp "$dist/apt/release-key.asc" "$dist/release-key.asc" \
    || fail "the apt repository carries another key than the release"
gpgv_ "$release/InRelease" || fail "InRelease does not verify:"$'\n'"$(cat "$work/gpgv")"
gpgv_ "$release/Release.gpg" "$release/Release" || fail "Release.gpg does not verify Release"
gpgv --keyring "$work/keyring.gpg" --output - "$release/InRelease" 2>/dev/null \
    | cmp - "$release/Release" || fail "InRelease holds another text than Release"
echo "the apt repository's InRelease and Release.gpg verify with the same key"
