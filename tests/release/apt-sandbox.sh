#!/usr/bin/env bash
# The release's apt repository as a Debian user meets it, served over HTTP from 127.0.0.1 and
# used by apt in a sandbox of its own (its configuration, lists, cache and dpkg database in a
# temporary folder; nothing of the machine's apt or dpkg changes):
#   - the user's sources entry with Signed-By names the published key; apt updates from it
#     and trusts it, with no warning;
#   - apt installs the package: dpkg unpacks it into the sandbox's root and records it there,
#     and what apt fetched is the release's package, byte for byte;
#   - a later version, built here from the release's package and published in the repository
#     signed with the same key, comes with apt upgrade;
#   - a changed InRelease is refused as badly signed, and apt keeps the lists it had.
# A real install, not a download alone: apt resolves the package's dependencies, fetches it,
# checks it against the sums of the signed index and hands it to dpkg, which is the user's
# whole path. The sandbox's dpkg database starts as a copy of the machine's, so that the
# dependencies are met as on a machine that has them; dpkg runs no maintainer scripts (the
# package has none) and no triggers in it.
#   apt-sandbox.sh DIST KEYS
# KEYS is the folder tools/make-test-keys.sh made; its key signs the later version.
set -euo pipefail
dist=$(realpath "$1") keys=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }
tools=$(realpath "$(dirname "$0")/../../tools")
work=$(mktemp -d)
# apt downloads as its own user, _apt, as on a user's machine: it must reach the sandbox.
chmod 755 "$work"
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    GNUPGHOME=$keys/gnupg gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

debs=("$dist"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "not one Debian package in $dist"
package=$(dpkg-deb -f "${debs[0]}" Package)
version=$(dpkg-deb -f "${debs[0]}" Version)
architecture=$(dpkg-deb -f "${debs[0]}" Architecture)
! dpkg-deb --ctrl-tarfile "${debs[0]}" | tar -t | grep -qE 'inst$|rm$' \
    || fail "the package has maintainer scripts, which this sandbox does not run"

# The site: a copy of the repository, which the test later changes.
site=$work/site
mkdir -p "$site"
cp -R "$dist/apt" "$site/apt"
# Python's http.server gives each file's time as Last-Modified, in whole seconds, and answers
# "304 Not Modified" to an If-Modified-Since at or after it; apt asks with the time it was given
# last. A file rewritten within the second apt last fetched it would be kept as unchanged, so
# every file a change to the site writes anew is stamped one second past the newest time the
# site showed before: later than anything apt has seen, however fast the change came.
site_sums() { (cd "$site" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
change_site() {
    local before newest
    before=$(site_sums)
    newest=$(find "$site" -type f -exec stat -c %Y {} + | sort -n | tail -n 1)
    "$@"
    LC_ALL=C comm -13 <(printf '%s\n' "$before") <(site_sums) | cut -c 67- \
        | (cd "$site" && xargs -r -d '\n' touch -m -d "@$((newest + 1))" --)
}

# Port 0: the system picks a free one, which the server prints. Bounded by a timeout in case
# the test is killed before it stops the server.
timeout 600 python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 \
    >"$work/server.log" 2>&1 &
server=$!
# Up to a minute, for a busy two-core machine; a server that ended stops the wait at once.
for _ in $(seq 600); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]\+\).*/\1/p' "$work/server.log")
    [ -z "$port" ] || break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$port" ] || fail "the HTTP server did not start:"$'\n'"$(cat "$work/server.log")"

sandbox=$work/sandbox
root=$sandbox/root admin=$sandbox/var/lib/dpkg
mkdir -p "$sandbox/etc/apt/sources.list.d" "$sandbox/etc/apt/apt.conf.d" \
    "$sandbox/etc/apt/preferences.d" "$sandbox/etc/apt/trusted.gpg.d" \
    "$sandbox/etc/apt/keyrings" "$sandbox/var/lib/apt/lists/partial" \
    "$sandbox/var/cache/apt/archives/partial" "$sandbox/var/log/apt" \
    "$admin/info" "$admin/updates" "$admin/triggers" "$root"
cp /var/lib/dpkg/status "$admin/status"
# dpkg gives the unpacked files to root; where the tests do not run as root, fakeroot lets it.
dpkg=/usr/bin/dpkg
if [ "$(id -u)" -ne 0 ]; then
    dpkg=$sandbox/dpkg
    printf '#!/bin/sh\nexec fakeroot /usr/bin/dpkg "$@"\n' >"$dpkg"
    chmod +x "$dpkg"
fi
: >"$admin/available"
host_status=$(sha256sum </var/lib/dpkg/status)
# APT_CONFIG is read before any other configuration: from it on, apt reads only the sandbox's.
cat >"$sandbox/apt.conf" <<CONF
Dir "$sandbox/";
Dir::State::status "$admin/status";
Dir::Bin::dpkg "$dpkg";
Dir::Bin::Methods "/usr/lib/apt/methods/";
APT::Architecture "$architecture";
APT::Architectures { "$architecture"; };
DPkg::Options { "--instdir=$root"; "--admindir=$admin"; "--log=$sandbox/dpkg.log";
    "--force-not-root"; "--force-script-chrootless"; "--no-triggers"; };
Acquire::Languages "none";
CONF
export APT_CONFIG=$sandbox/apt.conf
apt_get() { apt-get -q -y "$@" >"$work/apt.log" 2>&1; }
log() { cat "$work/apt.log"; }

# What a user writes, as docs/install.md gives it, with this server's address.
cp "$dist/apt/release-key.asc" "$sandbox/etc/apt/keyrings/$package.asc"
printf '%s\n' 'Types: deb' "URIs: http://127.0.0.1:$port/apt" 'Suites: stable' \
    'Components: main' "Architectures: $architecture" \
    "Signed-By: $sandbox/etc/apt/keyrings/$package.asc" \
    >"$sandbox/etc/apt/sources.list.d/$package.sources"

apt_get update || fail "apt-get update failed:"$'\n'"$(log)"
! grep -qE '^(W|E):' "$work/apt.log" || fail "apt-get update warned:"$'\n'"$(log)"
echo "apt-get update: the repository is trusted through Signed-By"

installed() { dpkg-query --admindir="$admin" -W -f '${Version} ${db:Status-Status}' "$package" 2>/dev/null || true; }
apt_get install "$package" || fail "apt-get install failed:"$'\n'"$(log)"
[ "$(installed)" = "$version installed" ] || fail "the sandbox records «$(installed)»"
[ -x "$root/usr/bin/$package" ] || fail "no program at $root/usr/bin/$package"
cmp "$sandbox/var/cache/apt/archives/${package}_${version}_$architecture.deb" "${debs[0]}" \
    || fail "apt fetched another package than the release's"
echo "apt-get install: $package $version installed into the sandbox, the release's package"

# The later version: the same files, a later version number, signed into the repository by
# the same key at a later time. apt passes over a Release dated before the one it has, and the
# release is dated by its commit, which can be less than a minute old: a second after it at
# least.
later=$version.1
released=$(date -d "$(sed -n 's/^Date: //p' "$dist/apt/dists/stable/Release")" +%s)
later_time=$(($(date +%s) - 60))
[ "$later_time" -gt "$released" ] || later_time=$((released + 1))
dpkg-deb -R "${debs[0]}" "$work/later"
sed -i "s/^Version: .*/Version: $later/" "$work/later/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/later" "$work/${package}_${later}_$architecture.deb" >/dev/null
change_site env GNUPGHOME="$keys/gnupg" GPG_KEY="$(cat "$keys/gpg-fingerprint.txt")" \
    SOURCE_DATE_EPOCH=$later_time \
    "$tools/apt-repository.sh" "$site/apt" "${debs[0]}" "$work/${package}_${later}_$architecture.deb"
apt_get update || fail "apt-get update of the later version failed:"$'\n'"$(log)"
apt_get upgrade || fail "apt-get upgrade failed:"$'\n'"$(log)"
[ "$(installed)" = "$later installed" ] || fail "after apt-get upgrade the sandbox records «$(installed)»"
echo "apt-get upgrade: $package $later"

# A changed InRelease: another size for the package index, as a mirror that swapped it would
# have to write. apt refuses it and goes on with the lists it had, which it reports as a warning
# (the exit status stays 0): what shows the refusal is the reason and the lists kept.
lists=$sandbox/var/lib/apt/lists
cp "$lists"/*_InRelease "$work/trusted-InRelease"
change_site sed -i '0,/Packages$/ s/ \([0-9]\+ main\/binary\)/ 1\1/' \
    "$site/apt/dists/stable/InRelease"
apt_get update || true
# gpgv says BADSIG; apt 3.0 (Debian 13) checks with sqv, which says the message was manipulated.
refusal='BADSIG [0-9A-F]+|sqv returned an error code \([0-9]+\).*manipulated'
grep -qE "$refusal" "$work/apt.log" \
    || fail "a changed InRelease is not refused as badly signed:"$'\n'"$(log)"
cmp -s "$lists"/*_InRelease "$work/trusted-InRelease" \
    || fail "apt kept the changed InRelease:"$'\n'"$(log)"
echo "a changed InRelease: refused, $(grep -m1 -oE "$refusal" "$work/apt.log"), the lists kept"

[ "$(sha256sum </var/lib/dpkg/status)" = "$host_status" ] || fail "the machine's dpkg database changed"
