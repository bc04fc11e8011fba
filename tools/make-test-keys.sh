#!/usr/bin/env bash
# Makes throwaway keys for signing a release in the tests, never for publishing one, into DIR
# (made anew; keep it out of the repository: build-keys/ is ignored):
#   authenticode/   an RSA root, a code-signing leaf issued by it, the chain (leaf first), the
#                   leaf's key encrypted with the password in password.txt, both in one
#                   PKCS#12 file with the same password (leaf.p12); another root that
#                   issued nothing here; and what a release must refuse: an expired leaf, one
#                   not valid yet, an ECDSA one, a key that belongs to no certificate
#   gnupg/          a keyring (GNUPGHOME) with an ed25519 OpenPGP key; its fingerprint in
#                   gpg-fingerprint.txt
# Every key and certificate starts in 2000, before any commit's SOURCE_DATE_EPOCH: a release is
# signed at that time, and a certificate or key made after it would not be valid then.
#   make-test-keys.sh DIR
set -euo pipefail
dir=$(realpath -m "${1:?usage: make-test-keys.sh DIR}")
start=20000101000000Z
end=20991231235959Z

rm -rf "$dir"
mkdir -p "$dir/authenticode" "$dir/gnupg"
chmod 700 "$dir" "$dir/gnupg"
cd "$dir/authenticode"

# openssl ca sets both ends of a certificate's validity, which openssl req -x509 cannot.
mkdir ca
: >ca/index.txt
cat >ca.cnf <<'EOF'
[ca]
default_ca = throwaway
[throwaway]
dir = ca
database = ca/index.txt
new_certs_dir = ca
rand_serial = yes
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
[anything]
commonName = supplied
[root]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[leaf]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
ca() { openssl ca -batch -config ca.cnf -notext "$@" 2>/dev/null; }
rsa_key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:3072 -out "$1" 2>/dev/null; }
request() { openssl req -new -key "$1" -subj "/CN=$2" -out "$3"; }

root() { # NAME CN
    rsa_key "$1.key"
    request "$1.key" "$2" "$1.csr"
    ca -selfsign -keyfile "$1.key" -extensions root -startdate $start -enddate $end \
        -in "$1.csr" -out "$1.pem"
}
leaf() { # NAME KEY START END
    request "$2" "chess-binary-sum test signer" "$1.csr"
    ca -cert root.pem -keyfile root.key -extensions leaf -startdate "$3" -enddate "$4" \
        -in "$1.csr" -out "$1.pem"
}

root root "chess-binary-sum throwaway root"
root other-root "chess-binary-sum another throwaway root"
rsa_key leaf.key
leaf leaf leaf.key $start $end
cat leaf.pem root.pem >chain.pem
# The password file ends in a newline, as an editor leaves it.
echo "throwaway password" >password.txt
openssl pkey -in leaf.key -aes-256-cbc -passout file:password.txt -out leaf-encrypted.key
# The same as one PKCS#12 file, as certificate vendors' tools export it.
openssl pkcs12 -export -in leaf.pem -inkey leaf.key -certfile root.pem -passout file:password.txt \
    -out leaf.p12

mkdir bad
leaf bad/expired leaf.key 20000101000000Z 20010101000000Z
leaf bad/not-yet-valid leaf.key 20980101000000Z $end
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out bad/ecdsa.key
leaf bad/ecdsa bad/ecdsa.key $start $end
rsa_key bad/other.key
for cert in expired not-yet-valid ecdsa; do cat "bad/$cert.pem" root.pem >"bad/$cert-chain.pem"; done
rm -f ./*.csr bad/*.csr

# The OpenPGP key, made at the same start; the agent the keyring starts is stopped again.
export GNUPGHOME=$dir/gnupg
gpg --batch --quiet --faked-system-time "$(date -u -d 2000-01-01 +%s)!" --passphrase '' \
    --quick-generate-key 'chess-binary-sum throwaway release key <release@example.org>' \
    ed25519 sign never 2>/dev/null
gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }' \
    >"$dir/gpg-fingerprint.txt"
gpgconf --kill gpg-agent
[ -s "$dir/gpg-fingerprint.txt" ] || { echo "make-test-keys.sh: gpg made no key" >&2; exit 1; }
echo "throwaway keys in $dir"
