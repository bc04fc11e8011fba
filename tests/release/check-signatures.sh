#!/usr/bin/env bash
# One machine's program and installer package as their Authenticode signatures are checked, the
# chain up to the root included (Wine's WinVerifyTrust does not check that: see wintrust.sh),
# with osslsigncode against the throwaway root that make test signed the release under:
#   - both files are signed by the leaf certificate and verify against the root;
#   - neither verifies against another root: the chain is what is checked;
#   - the package installs the signed program, byte for byte;
#   - a byte changed in either breaks its signature;
#   - the program as built, before signing, has no signature, and is the signed program with
#     its signature removed, byte for byte: signing added the signature and changed nothing else.
#   check-signatures.sh PROGRAM MSI UNSIGNED_PROGRAM KEYS
# KEYS is the folder tools/make-test-keys.sh made.
set -euo pipefail
program=$1 msi=$2 unsigned=$3 keys=$4/authenticode
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verify() { # FILE ROOT: osslsigncode's report in $work/report, its status returned
    osslsigncode verify -CAfile "$2" -in "$1" >"$work/report" 2>&1
}
signer=$(openssl x509 -in "$keys/leaf.pem" -noout -subject -nameopt sep_multiline \
    | sed -n 's/^ *CN=//p')

for file in "$program" "$msi"; do
    name=$(basename "$file")
    verify "$file" "$keys/root.pem" || fail "$name does not verify:"$'\n'"$(cat "$work/report")"
    grep -q "Subject: .*CN=$signer" "$work/report" || fail "$name is not signed by «$signer»"
    ! verify "$file" "$keys/other-root.pem" || fail "$name verifies against a root that issued nothing"

    "$(dirname "$0")/change-byte.sh" "$file" "$work/changed"
    ! verify "$work/changed" "$keys/root.pem" || fail "$name with a byte changed still verifies"
    grep -qiE 'digest.*MISMATCH|DigitalSignature mismatch|Signature verification: failed' "$work/report" \
        || fail "$name with a byte changed fails, but not on its digest:"$'\n'"$(cat "$work/report")"
    echo "$name: signed by «$signer», verified up to the root; a changed byte fails"
done

msiextract -C "$work/files" "$msi" >/dev/null
mapfile -t packed < <(find "$work/files" -type f -name '*.exe')
[ ${#packed[@]} -eq 1 ] || fail "$(basename "$msi") does not pack one program: ${packed[*]}"
cmp "${packed[0]}" "$program" || fail "$(basename "$msi") packs another program than the signed one"
echo "$(basename "$msi") installs the signed program"

! verify "$unsigned" "$keys/root.pem" || fail "the program as built, unsigned, verifies"
grep -q 'No signature found' "$work/report" \
    || fail "the unsigned program fails for another cause:"$'\n'"$(cat "$work/report")"
echo "the program as built, unsigned, fails: no signature found"
osslsigncode remove-signature -in "$program" -out "$work/stripped.exe" >/dev/null
cmp "$work/stripped.exe" "$unsigned" \
    || fail "the signed program without its signature is not the program as built"
echo "the signed program without its signature is the program as built"
