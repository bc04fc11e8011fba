#!/usr/bin/env bash
# Signs Windows programs and installer packages in place with Authenticode, with the certificate
# and key that tools/check-signing-keys.sh has checked (SIGNING_CERT, SIGNING_KEY,
# SIGNING_KEY_PASSWORD_FILE), at the release's time, so that the same files and keys give the
# same bytes:
#   sign-windows.sh NAME URL FILE...
# NAME and URL are what Windows shows as the signed program's description and its link.
#
# The signature has no timestamp: that needs a timestamp server, and its answer differs every
# time. SHA-256 throughout; osslsigncode takes the time from -time alone, not from
# SOURCE_DATE_EPOCH, and a build with another osslsigncode than the pinned one (see
# tools/install-deps.sh) gives other bytes.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: sign-windows.sh NAME URL FILE..." >&2; exit 2; }
name=$1 url=$2
shift 2
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time}"
: "${SIGNING_CERT:?set SIGNING_CERT to the certificate chain or PKCS#12 file}"

if grep -q -- '-----BEGIN CERTIFICATE-----' "$SIGNING_CERT"; then
    credentials=(-certs "$SIGNING_CERT" -key "${SIGNING_KEY:?set SIGNING_KEY to the certificate\'s key}")
else
    credentials=(-pkcs12 "$SIGNING_CERT")
fi
[ -z "${SIGNING_KEY_PASSWORD_FILE:-}" ] || credentials+=(-readpass "$SIGNING_KEY_PASSWORD_FILE")

for file in "$@"; do
    signed=$file.signed
    rm -f "$signed"
    # osslsigncode prints "Succeeded" on success; what it says otherwise goes to the log.
    osslsigncode sign "${credentials[@]}" -h sha256 -n "$name" -i "$url" \
        -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" >/dev/null \
        || { rm -f "$signed"; echo "sign-windows.sh: osslsigncode could not sign $file" >&2; exit 1; }
    mv "$signed" "$file"
    echo "signed $(basename "$file")"
done
