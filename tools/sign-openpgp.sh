#!/usr/bin/env bash
# OpenPGP signatures of a release, with the key tools/check-signing-keys.sh has checked (GPG_KEY,
# in the keyring GNUPGHOME names), made at the release's time (SOURCE_DATE_EPOCH): an ed25519 or
# RSA key then gives the same bytes every time.
#   sign-openpgp.sh detach FILE OUTPUT   an armoured signature beside the file (.asc, .gpg)
#   sign-openpgp.sh clear FILE OUTPUT    the file and its signature in one (apt's InRelease)
#   sign-openpgp.sh key OUTPUT           the public key, armoured, for users to check with
set -euo pipefail
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time}"
: "${GPG_KEY:?set GPG_KEY to the fingerprint of the key to sign with}"
# The trailing ! stops the clock instead of starting it there. SHA-512 for the digest: apt
# refuses SHA-1, and a default taken from the user's gpg.conf would differ between maintainers.
gpg=(gpg --batch --quiet --yes --faked-system-time "$SOURCE_DATE_EPOCH!" --digest-algo SHA512
    --local-user "$GPG_KEY!")
case ${1:-} in
    detach) "${gpg[@]}" --armor --detach-sign --output "$3" -- "$2" ;;
    clear) "${gpg[@]}" --clearsign --output "$3" -- "$2" ;;
    # Only the key's own signatures travel with it, not those others made on the keyring.
    key) gpg --batch --armor --export-options export-minimal --export "$GPG_KEY!" >"$2" ;;
    *)
        echo "usage: sign-openpgp.sh detach|clear FILE OUTPUT, or sign-openpgp.sh key OUTPUT" >&2
        exit 2
        ;;
esac 2> >(grep -v 'WARNING: running with faked system time' >&2)
