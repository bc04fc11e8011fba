#!/usr/bin/env bash
# Which way tools/enable-i386.sh goes for every answer its probes can give: the machines differ
# from one run to the next, so no one machine takes every branch.
set -euo pipefail
branch=$1/tools/i386-branch.sh
failures=0
# native  binfmt  branch
while read -r native binfmt expected; do
    actual=$("$branch" "$native" "$binfmt")
    if [ "$actual" != "$expected" ]; then
        echo "native=$native binfmt=$binfmt: $actual, not $expected" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
yes yes native
yes no  native
no  yes qemu
no  no  none
CASES
for bad in "maybe no" "yes" "yes no extra"; do
    # shellcheck disable=SC2086 # each case is the words given
    if "$branch" $bad >/dev/null 2>&1; then
        echo "'$bad' was taken as an answer" >&2
        failures=$((failures + 1))
    fi
done
exit $((failures != 0))
