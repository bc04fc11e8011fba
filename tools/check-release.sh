#!/usr/bin/env bash
# Builds the release of the commit checked out here twice, in two fresh clones at paths of
# different lengths, one after the other, the second cloned under another umask and built in
# another time zone and locale, and compares the two dist/ folders byte for byte.
#   check-release.sh [WORK]    (WORK: where the clones go, build-release-check/ by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
work=$(realpath -m "${1:-build-release-check}")
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "check-release.sh: uncommitted changes are not in the clones; checking $commit" >&2
fi

rm -rf "$work"
mkdir -p "$work"
first="$work/one/chess-binary-sum"
second="$work/another-clone-at-a-longer-path/release"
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
build "$first" 022 UTC C.UTF-8
build "$second" 002 Asia/Tokyo POSIX

different=0
while read -r file; do
    if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
        echo "DIFFERENT: $file" >&2
        different=1
    fi
done < <( (ls -A "$first/dist" && ls -A "$second/dist") | sort -u)
if [ $different -ne 0 ]; then
    echo "check-release.sh: the two releases differ; diffoscope shows where" >&2
    exit 1
fi
echo "the same bytes from both clones in $(($(date +%s) - started)) s:"
(cd "$first/dist" && cat SHA256SUMS)
