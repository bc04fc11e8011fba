#!/usr/bin/env bash
# Checks that the release of the commit checked out here is the same bytes wherever and however
# it is built: dist/, as `make release` built it here, against the release built again in a
# fresh clone at a path of another length, cloned under another umask and built in another time
# zone and locale. Where dist/ is not the commit's own (built with uncommitted changes, from
# another commit, or missing), the commit is built in two fresh clones instead. A signed release
# is compared with one signed by the same keys: the clones are given the same SIGNING_CERT,
# SIGNING_KEY, SIGNING_KEY_PASSWORD_FILE, GPG_KEY and GNUPGHOME.
#   check-release.sh [WORK]    (WORK: where the clones go, build-release-check/ by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
work=$(realpath -m "${1:-build-release-check}")
commit=$(git rev-parse HEAD)
for variable in SIGNING_CERT SIGNING_KEY SIGNING_KEY_PASSWORD_FILE GNUPGHOME; do
    [ -z "${!variable:-}" ] || export "$variable=$(realpath -m "${!variable}")"
done

rm -rf "$work"
mkdir -p "$work"
# The clones sign with a copy of the keyring, and so with an agent of their own: the tests that
# sign beside this one start and stop the keyring's agent.
if [ -n "${GNUPGHOME:-}" ]; then
    mkdir -m 700 "$work/gnupg"
    tar -C "$GNUPGHOME" --exclude='S.*' -cf - . | tar -C "$work/gnupg" -xf -
    export GNUPGHOME=$work/gnupg
    trap 'gpgconf --kill gpg-agent 2>/dev/null || true' EXIT
fi
started=$(date +%s)
build() { # DIR UMASK TZ LANG
    (
        umask "$2"
        git clone -q --no-hardlinks "$source_dir" "$1"
        git -C "$1" checkout -q --detach "$commit"
        cd "$1"
        TZ=$3 LANG=$4 LC_ALL=$4 make release >"$1.log" 2>&1 || {
            tail -n 40 "$1.log" >&2
            echo "check-release.sh: make release failed in $1 (log: $1.log)" >&2
            exit 1
        }
    )
    echo "built in $1 in $(($(date +%s) - started)) s from the start"
}

if [ -d dist ] && [ "$(cat build-release/source 2>/dev/null)" = "$commit" ]; then
    first=$source_dir
    echo "comparing dist/ here, built from $commit, with a fresh clone's"
else
    echo "check-release.sh: dist/ here is not $commit as committed; building it in two clones" >&2
    first="$work/one/chess-binary-sum"
    build "$first" 022 UTC C.UTF-8
fi
second="$work/another-clone-at-a-longer-path/release"
build "$second" 002 Asia/Tokyo POSIX

different=0
while read -r file; do
    if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
        echo "DIFFERENT: $file" >&2
        different=1
    fi
done < <(find "$first/dist" "$second/dist" -type f -printf '%P\n' | sort -u)
if [ $different -ne 0 ]; then
    echo "check-release.sh: the two releases differ; diffoscope shows where" >&2
    exit 1
fi
echo "the same bytes from both builds in $(($(date +%s) - started)) s:"
(cd "$first/dist" && cat SHA256SUMS)
