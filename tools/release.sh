#!/usr/bin/env bash
# Builds every file a release publishes, from scratch, into DIST (dist/ by default):
#   the Windows program, 64- and 32-bit, as one portable .exe each;
#   a Windows Installer package (.msi) of each;
#   the Debian package;
#   the web site as one .zip;
#   the Bulgarian guide and the installing page, each as one HTML page;
#   SHA256SUMS over all of them.
# Given keys (SIGNING_CERT, SIGNING_KEY, SIGNING_KEY_PASSWORD_FILE, GPG_KEY: see docs/releasing.md),
# it signs them in this order: both programs; both installer packages, built again around the
# signed programs, then signed; SHA256SUMS over the final files, into SHA256SUMS.asc, with the
# public key beside it (release-key.asc); and the Debian package in a signed apt repository
# (apt/). Without keys it says in one line that the release is unsigned.
# Run from the top of a checkout (`make release` does). The same commit gives the same bytes
# wherever it is checked out and whenever it is built: times come from SOURCE_DATE_EPOCH (the
# last commit's time unless it is set), names of folders stay out of what is built, and the
# build folders are made anew every time.
#
# DIST is removed first and filled only once every file is there and summed, so a build that
# fails leaves no folder that looks like a release.
#   release.sh [DIST]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${1:-dist}
work=build-release
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
fail() { echo "release.sh: $*" >&2; exit 1; }

# What else would leak into the files: the builder's clock, time zone, locale and umask.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

# The keys are checked before anything is removed or built: a key that cannot sign stops the
# release here, and dist/ stays as it was. Their files are named from where make was started.
for variable in SIGNING_CERT SIGNING_KEY SIGNING_KEY_PASSWORD_FILE GNUPGHOME; do
    [ -z "${!variable:-}" ] || export "$variable=$(realpath -m "${!variable}")"
done
# gpg starts an agent for the keyring; one that was not running before is stopped at the end.
agent_was_running=no
! gpg-connect-agent --no-autostart /bye >/dev/null 2>&1 || agent_was_running=yes
stop_agent() { [ "$agent_was_running" = yes ] || gpgconf --kill gpg-agent 2>/dev/null || true; }
trap stop_agent EXIT
signing=$(tools/check-signing-keys.sh)
echo "$signing"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: WARNING: the checkout has uncommitted changes; this release is not" \
        "what its commit gives" >&2
fi

rm -rf "$dist" "$work"
mkdir -p "$work"
# What this release was built from, for check-release.sh: a commit, and whether the checkout
# held changes beyond it.
{ git rev-parse HEAD; [ -z "$(git status --porcelain --untracked-files=no)" ] || echo modified; } \
    >"$work/source"

# The Debian package, from the same build `make package` makes: only what it installs is built,
# not the tests (CPack would otherwise build every target first).
cmake -S . -B "$work/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$work/linux" --target chess-binary-sum compressed_documents document_pages
cpack -G DEB -B "$work/linux/deb" --config "$work/linux/CPackConfig.cmake"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/linux/CMakeCache.txt")
[ -n "$version" ] || fail "CMake gave no project version"

# The Windows programs and their installer packages, and the web site, from the presets of
# build-release/'s folders, which build as `make windows` and `make web` do.
for preset in release-windows-x64 release-windows-x86; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target chess-binary-sum msi
done
cmake --preset release-web >/dev/null
cmake --build --preset release-web

stage="$work/dist"
mkdir -p "$stage"
name=chess-binary-sum-$version
debs=("$work"/linux/deb/chess-binary-sum_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "CPack wrote no single package: ${debs[*]}"
cp "${debs[0]}" "$stage/"
cp "$work/windows/x86_64/chess-binary-sum.exe" "$stage/$name-windows-x64.exe"
cp "$work/windows/i686/chess-binary-sum.exe" "$stage/$name-windows-x86.exe"
# The Bulgarian guide and the installing page, the pages the Debian package installs with their
# links to each other written for the names they have here.
pages=$work/linux/resources/release
cp "$pages/$name-guide-bg.html" "$pages/$name-install.html" "$stage/"

# Authenticode: the programs are signed, and each installer package is built again by its
# build's own msi target around the signed program (CHESS_MSI_PROGRAM), then signed itself.
if [ -n "${SIGNING_CERT:-}" ]; then
    # What Windows shows for a signed file: the program's English name, and its home page.
    description=$(sed -n 's/^Name=//p' resources/desktop/*.desktop)
    homepage=$(dpkg-deb -f "${debs[0]}" Homepage)
    [ -n "$description" ] && [ -n "$homepage" ] || fail "no name or home page to sign with"
    tools/sign-windows.sh "$description" "$homepage" "$stage/$name-windows-x64.exe" \
        "$stage/$name-windows-x86.exe"
    for build in x86_64:x64 i686:x86; do
        cmake -S . -B "$work/windows/${build%:*}" \
            -DCHESS_MSI_PROGRAM="$PWD/$stage/$name-windows-${build#*:}.exe" >/dev/null
        rm -f "$work/windows/${build%:*}/$name-windows-${build#*:}.msi"
        cmake --build "$work/windows/${build%:*}" --target msi
    done
fi
cp "$work/windows/x86_64/$name-windows-x64.msi" "$stage/"
cp "$work/windows/i686/$name-windows-x86.msi" "$stage/"
if [ -n "${SIGNING_CERT:-}" ]; then
    tools/sign-windows.sh "$description" "$homepage" "$stage/$name-windows-x64.msi" \
        "$stage/$name-windows-x86.msi"
fi

# The site in one folder named like the archive. A zip keeps each file's local time and mode:
# both are set here, the list sorted, and no extra fields (owner, exact times) nor folder
# entries are stored.
[ -f "$work/web/site/index.html" ] || fail "the web build wrote no site"
site="$work/zip/$name-web"
mkdir -p "$site"
cp -R "$work/web/site/." "$site/"
chmod -R u=rwX,go=rX "$site"
find "$site" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$work/zip" && find "$name-web" -type f | sort | zip -q -X -D -9 "../dist/$name-web.zip" -@)

# Every file is there and holds something before the sums are written.
artifacts=("$(basename "${debs[0]}")" "$name-guide-bg.html" "$name-install.html" "$name-web.zip"
    "$name-windows-x64.exe" "$name-windows-x64.msi"
    "$name-windows-x86.exe" "$name-windows-x86.msi")
for artifact in "${artifacts[@]}"; do
    [ -s "$stage/$artifact" ] || fail "$artifact is missing or empty"
done
mapfile -t listed < <(printf '%s\n' "${artifacts[@]}" | sort)
(cd "$stage" && sha256sum -- "${listed[@]}") >"$stage/SHA256SUMS"

# OpenPGP: the sums signed, the key to check them with, and the apt repository.
if [ -n "${GPG_KEY:-}" ]; then
    tools/sign-openpgp.sh detach "$stage/SHA256SUMS" "$stage/SHA256SUMS.asc"
    tools/sign-openpgp.sh key "$stage/release-key.asc"
    tools/apt-repository.sh "$stage/apt" "$stage/$(basename "${debs[0]}")"
fi
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mv "$stage" "$dist"
echo "The release is in $dist:"
(cd "$dist" && ls -l)
echo "$signing"
