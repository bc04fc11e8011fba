#!/usr/bin/env bash
# The keys a release is signed with, checked before anything is built (tools/check-signing-keys.sh,
# which tools/release.sh runs first): each key that cannot sign stops the release with one line
# naming the cause; good keys and no keys each give one line saying what the release will be.
#   signing-keys.sh KEYS
# KEYS is the folder tools/make-test-keys.sh made, with what a release must refuse in bad/.
set -euo pipefail
keys=$(realpath "$1")
check=$(realpath "$(dirname "$0")/../../tools/check-signing-keys.sh")
a=$keys/authenticode
fingerprint=$(cat "$keys/gpg-fingerprint.txt")
# The release's time: after the keys were made, before the bad one starts.
export SOURCE_DATE_EPOCH=1700000000 GNUPGHOME=$keys/gnupg
failures=0
work=$(mktemp -d)
trap 'GNUPGHOME=$keys/gnupg gpgconf --kill gpg-agent 2>/dev/null || true; rm -rf "$work"' EXIT

# name | expected exit status | a phrase of the one line | the variables
cases=(
    "no keys|0|release is UNSIGNED|"
    "good PEM keys, OpenPGP too|0|Windows files signed as «chess-binary-sum test signer».*signed with OpenPGP key $fingerprint|SIGNING_CERT=$a/chain.pem SIGNING_KEY=$a/leaf-encrypted.key SIGNING_KEY_PASSWORD_FILE=$a/password.txt GPG_KEY=$fingerprint"
    "Authenticode alone|0|Windows files signed.*SHA256SUMS and the apt repository unsigned|SIGNING_CERT=$a/chain.pem SIGNING_KEY=$a/leaf.key"
    "OpenPGP alone|0|Windows files unsigned.*signed with OpenPGP key|GPG_KEY=$fingerprint"
    "a PKCS#12 file|0|Windows files signed as «chess-binary-sum test signer»|SIGNING_CERT=$a/leaf.p12 SIGNING_KEY_PASSWORD_FILE=$a/password.txt"
    "a PKCS#12 file with a wrong password|1|neither PEM nor a PKCS#12 file that SIGNING_KEY_PASSWORD_FILE opens|SIGNING_CERT=$a/leaf.p12 SIGNING_KEY_PASSWORD_FILE=$a/ca.cnf"
    "a PKCS#12 file and a key|1|PKCS#12 file, which holds its key|SIGNING_CERT=$a/leaf.p12 SIGNING_KEY=$a/leaf.key SIGNING_KEY_PASSWORD_FILE=$a/password.txt"
    "a certificate without its key|1|without its key: set SIGNING_KEY|SIGNING_CERT=$a/chain.pem"
    "a key without its certificate|1|without its certificate: set SIGNING_CERT|SIGNING_KEY=$a/leaf.key"
    "a missing certificate file|1|SIGNING_CERT .* is not a file|SIGNING_CERT=$a/missing.pem SIGNING_KEY=$a/leaf.key"
    "an expired certificate|1|certificate expired on 2001-01-01|SIGNING_CERT=$a/bad/expired-chain.pem SIGNING_KEY=$a/leaf.key"
    "a certificate not valid yet|1|not valid yet at the release's time 2023-11-14|SIGNING_CERT=$a/bad/not-yet-valid-chain.pem SIGNING_KEY=$a/leaf.key"
    "a key not the certificate's|1|SIGNING_KEY is not the key of the certificate|SIGNING_CERT=$a/chain.pem SIGNING_KEY=$a/bad/other.key"
    "a wrong password|1|wrong password in SIGNING_KEY_PASSWORD_FILE|SIGNING_CERT=$a/chain.pem SIGNING_KEY=$a/leaf-encrypted.key SIGNING_KEY_PASSWORD_FILE=$a/ca.cnf"
    "an encrypted key without its password|1|SIGNING_KEY is encrypted|SIGNING_CERT=$a/chain.pem SIGNING_KEY=$a/leaf-encrypted.key"
    "an ECDSA key|1|is id-ecPublicKey, not RSA|SIGNING_CERT=$a/bad/ecdsa-chain.pem SIGNING_KEY=$a/bad/ecdsa.key"
    "a CA certificate, not for code signing|1|not for code signing|SIGNING_CERT=$a/root.pem SIGNING_KEY=$a/root.key"
    "an OpenPGP key not in the keyring|1|no secret key 0{40}|GPG_KEY=0000000000000000000000000000000000000000"
    "an OpenPGP key made after the release's time|1|OpenPGP key was made on 2000-01-01, after|GPG_KEY=$fingerprint SOURCE_DATE_EPOCH=900000000"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name status phrase variables <<<"$case"
    read -ra assignments <<<"$variables"
    got_status=0
    env -u SIGNING_CERT -u SIGNING_KEY -u SIGNING_KEY_PASSWORD_FILE -u GPG_KEY \
        "${assignments[@]}" "$check" >"$work/out" 2>&1 || got_status=$?
    lines=$(wc -l <"$work/out")
    if [ "$got_status" != "$status" ] || [ "$lines" -ne 1 ] || ! grep -qE -- "$phrase" "$work/out"; then
        echo "FAIL: $name: status $got_status, not $status; $lines lines, not one saying «$phrase»:" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    else
        echo "$name: $(cat "$work/out")"
    fi
done
[ $failures -eq 0 ] || { echo "FAIL: $failures of ${#cases[@]} cases" >&2; exit 1; }
