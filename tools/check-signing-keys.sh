#!/usr/bin/env bash
# Checks the keys a release is to be signed with, before anything is built, and says in one line
# what the release will be: signed, and with what, or unsigned. A key that cannot sign the
# release stops it with one line naming the cause and exit status 1.
# Reads the names `make release` takes (see docs/releasing.md):
#   SIGNING_CERT               the Authenticode certificate chain, PEM, leaf first; or PKCS#12
#   SIGNING_KEY                its RSA key, PEM (none with PKCS#12)
#   SIGNING_KEY_PASSWORD_FILE  the file holding the password of the key or the PKCS#12 file
#   GPG_KEY                    the OpenPGP key's fingerprint, in the keyring GNUPGHOME names
#   SOURCE_DATE_EPOCH          the release's time: every signature is made at it
# Keys are read through pipes, never written anywhere; passwords only from the file.
set -euo pipefail
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time}"
fail() { echo "release: $*" >&2; exit 1; }
cert=${SIGNING_CERT:-} key=${SIGNING_KEY:-} password=${SIGNING_KEY_PASSWORD_FILE:-}
fingerprint=${GPG_KEY:-}
day() { date -u -d "@$1" +%Y-%m-%d; }

authenticode="Windows files unsigned (no SIGNING_CERT)"
if [ -n "$cert$key" ]; then
    [ -n "$cert" ] || fail "SIGNING_KEY is given without its certificate: set SIGNING_CERT too"
    [ -f "$cert" ] || fail "SIGNING_CERT $cert is not a file"
    [ -z "$password" ] || [ -f "$password" ] \
        || fail "SIGNING_KEY_PASSWORD_FILE $password is not a file"
    # openssl asks on the terminal for a password it was not given: it gets an empty one.
    passin=pass:
    [ -z "$password" ] || passin=file:$password

    if grep -q -- '-----BEGIN CERTIFICATE-----' "$cert"; then
        [ -n "$key" ] || fail "SIGNING_CERT is given without its key: set SIGNING_KEY too"
        [ -f "$key" ] || fail "SIGNING_KEY $key is not a file"
        leaf() { openssl x509 -in "$cert"; }
        private_key() { openssl pkey -in "$key" -passin "$passin"; }
    else
        [ -z "$key" ] || fail "SIGNING_CERT is a PKCS#12 file, which holds its key: leave SIGNING_KEY unset"
        openssl pkcs12 -in "$cert" -passin "$passin" -noout 2>/dev/null \
            || fail "SIGNING_CERT is neither PEM nor a PKCS#12 file that SIGNING_KEY_PASSWORD_FILE opens"
        leaf() { openssl pkcs12 -in "$cert" -passin "$passin" -nokeys -clcerts 2>/dev/null; }
        private_key() { openssl pkcs12 -in "$cert" -passin "$passin" -nocerts -nodes 2>/dev/null; }
    fi

    leaf >/dev/null 2>&1 || fail "SIGNING_CERT holds no certificate that openssl reads"
    if ! private_key >/dev/null 2>&1; then
        if grep -q ENCRYPTED "$key" 2>/dev/null && [ -z "$password" ]; then
            fail "SIGNING_KEY is encrypted: name the file holding its password in SIGNING_KEY_PASSWORD_FILE"
        fi
        fail "SIGNING_KEY does not open: a wrong password in SIGNING_KEY_PASSWORD_FILE, or not a key"
    fi
    # ECDSA signatures take a random number: two builds would differ.
    algorithm=$(leaf | openssl x509 -noout -text | sed -n 's/^ *Public Key Algorithm: //p')
    [ "$algorithm" = rsaEncryption ] \
        || fail "the certificate's key is $algorithm, not RSA: only RSA signs the same bytes every time"
    [ "$(leaf | openssl x509 -noout -pubkey)" = "$(private_key | openssl pkey -pubout)" ] \
        || fail "SIGNING_KEY is not the key of the certificate in SIGNING_CERT"

    subject=$(leaf | openssl x509 -noout -subject -nameopt sep_multiline,utf8 \
        | sed -n 's/^ *CN=//p')
    not_before=$(date -u -d "$(leaf | openssl x509 -noout -startdate | cut -d= -f2)" +%s)
    not_after=$(date -u -d "$(leaf | openssl x509 -noout -enddate | cut -d= -f2)" +%s)
    # Without a timestamp, Windows checks the certificate at the time it checks the file.
    ((not_before <= SOURCE_DATE_EPOCH)) || fail "the certificate is not valid yet at the" \
        "release's time $(day "$SOURCE_DATE_EPOCH") (SOURCE_DATE_EPOCH): it starts $(day "$not_before")"
    ((not_after > $(date +%s))) || fail "the certificate expired on $(day "$not_after")"
    leaf | openssl x509 -noout -ext extendedKeyUsage 2>/dev/null | grep -q 'Code Signing' \
        || fail "the certificate in SIGNING_CERT is not for code signing"
    authenticode="Windows files signed as «$subject» (certificate valid until $(day "$not_after"))"
fi

openpgp="SHA256SUMS and the apt repository unsigned (no GPG_KEY)"
if [ -n "$fingerprint" ]; then
    [[ $fingerprint =~ ^[0-9A-Fa-f]{40}$ ]] \
        || fail "GPG_KEY must be the key's whole fingerprint (40 hex digits), not «$fingerprint»"
    # sec: the key itself, with its algorithm (field 4) and creation time (field 6).
    sec=$(gpg --batch --with-colons --list-secret-keys -- "$fingerprint" 2>/dev/null \
        | awk -F: '$1 == "sec" { print $4 ":" $6; exit }') \
        || true
    [ -n "$sec" ] || fail "no secret key $fingerprint in the keyring ${GNUPGHOME:-~/.gnupg}"
    # ECDSA (19) and DSA (17) take a random number; EdDSA (22) and RSA (1) do not.
    case ${sec%%:*} in
        1 | 22) ;;
        *) fail "the OpenPGP key's algorithm (${sec%%:*}) signs differently every time: use ed25519 or RSA" ;;
    esac
    created=${sec#*:}
    ((created <= SOURCE_DATE_EPOCH)) || fail "the OpenPGP key was made on $(day "$created")," \
        "after the release's time $(day "$SOURCE_DATE_EPOCH"): it cannot sign at that time"
    openpgp="SHA256SUMS and the apt repository signed with OpenPGP key $fingerprint"
fi

if [ -z "$cert$key$fingerprint" ]; then
    echo "This release is UNSIGNED: no SIGNING_CERT or GPG_KEY given (see docs/releasing.md)"
else
    echo "$authenticode; $openpgp"
fi
