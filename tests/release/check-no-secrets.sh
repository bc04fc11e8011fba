#!/usr/bin/env bash
# Nothing secret in what a signed release publishes, nor in the logs of the release built by
# check-release: no private key, in PEM or as the signing key's own bytes, no password, and only
# public OpenPGP key packets in the published key.
#   check-no-secrets.sh DIST KEYS [LOGS]
# KEYS is the folder tools/make-test-keys.sh made; LOGS a folder whose *.log files are checked.
set -euo pipefail
dist=$1 keys=$2 logs=${3:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
a=$keys/authenticode
# gpg reads the published key in a home of its own, not in the user's, which other programs
# share.
GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'rm -rf "$GNUPGHOME"' EXIT

# 32 bytes from the middle of the key's private exponent, as hex: any copy of the key in a
# file, in whatever wrapping, holds them.
hex() { od -An -v -tx1 | tr -d ' \n'; }
key_bytes=$(openssl pkey -in "$a/leaf.key" -outform DER | hex | cut -c 1200-1263)
password=$(head -n 1 "$a/password.txt")
mapfile -t files < <(find "$dist" -type f)
mapfile -t log_files < <([ -z "$logs" ] || find "$logs" -maxdepth 3 -name '*.log')
for file in "${files[@]}" "${log_files[@]}"; do
    ! grep -aq -- 'PRIVATE KEY' "$file" || fail "$file holds a private key in PEM"
    ! grep -aqF -- "$password" "$file" || fail "$file holds the key's password"
    ! hex <"$file" | grep -qF "$key_bytes" || fail "$file holds the signing key"
done
packets=$(gpg --batch --list-packets "$dist/release-key.asc" 2>/dev/null | grep -o '^:[a-z ]*packet:' | sort -u)
! grep -q secret <<<"$packets" || fail "release-key.asc holds a secret key: $packets"
echo "${#files[@]} files and ${#log_files[@]} logs: no private key, no password; release-key.asc: $(tr '\n' ' ' <<<"$packets")"
