#!/usr/bin/env bash
# A signed apt repository of Debian packages, in a folder any static web host can serve:
#   OUT/dists/stable/{Release,InRelease,Release.gpg}  the index of indexes, signed
#   OUT/dists/stable/main/binary-ARCH/Packages(.gz)   the packages' fields and sums
#   OUT/pool/main/c/NAME/*.deb                        the packages
#   OUT/release-key.asc                               the key that signed it, for Signed-By
# Signed with GPG_KEY at the release's time (tools/sign-openpgp.sh); the same packages and key
# give the same bytes.
#   apt-repository.sh OUT DEB...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: apt-repository.sh OUT DEB..." >&2; exit 2; }
out=$1
shift
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the release time}"
sign=$(realpath "$(dirname "$0")/sign-openpgp.sh")
suite=stable component=main

rm -rf "$out"
architectures=()
for deb in "$@"; do
    package=$(dpkg-deb -f "$deb" Package)
    pool=$out/pool/$component/${package:0:1}/$package
    mkdir -p "$pool"
    cp "$deb" "$pool/"
    architectures+=("$(dpkg-deb -f "$deb" Architecture)")
done
mapfile -t architectures < <(printf '%s\n' "${architectures[@]}" | LC_ALL=C sort -u)

cd "$out"
dists=dists/$suite
for architecture in "${architectures[@]}"; do
    index=$dists/$component/binary-$architecture
    mkdir -p "$index"
    apt-ftparchive --arch "$architecture" packages "pool/$component" >"$index/Packages"
    gzip -9 -n -k "$index/Packages"
done

# apt-ftparchive dates the Release file by the clock, not by SOURCE_DATE_EPOCH. No Valid-Until:
# a repository that is not updated for a while stays usable.
release=(-o "APT::FTPArchive::Release::Date=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')")
for field in Origin=chess-binary-sum Label=chess-binary-sum "Suite=$suite" "Codename=$suite" \
    "Components=$component" "Architectures=${architectures[*]}"; do
    release+=(-o "APT::FTPArchive::Release::$field")
done
apt-ftparchive "${release[@]}" release "$dists" >Release
mv Release "$dists/Release"
"$sign" clear "$dists/Release" "$dists/InRelease"
"$sign" detach "$dists/Release" "$dists/Release.gpg"
"$sign" key release-key.asc
