#!/usr/bin/env bash
# One machine's program as Windows itself judges its signature, through WinVerifyTrust, under
# the Wine loader of that machine's programs, in the prefix WINEPREFIX: the signed program is
# signed, the same with a byte changed has a bad digest, the program as built has no signature.
# Wine 8 checks no more than that: it takes a chain of SHA-256 certificates without looking for
# a trusted root, and does not hash an installer package's content; check-signatures.sh checks
# both with osslsigncode.
#   wintrust.sh WINE PROBE SIGNED_PROGRAM UNSIGNED_PROGRAM
set -euo pipefail
wine=$1 probe=$2 signed=$3 unsigned=$4
: "${WINEPREFIX:?set WINEPREFIX to a prefix made for this test}"
export WINEDEBUG=-all
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/change-byte.sh" "$signed" "$work/changed.exe"
answer() { env -u DISPLAY "$wine" "$probe" "$(winepath -w "$1")" 2>/dev/null | tr -d '\r' || true; }
for case in "signed:$signed" "bad digest:$work/changed.exe" "no signature:$unsigned"; do
    expected=${case%%:*} file=${case#*:}
    got=$(answer "$file")
    [ "$got" = "$expected" ] || fail "WinVerifyTrust says «$got» of $(basename "$file"), not «$expected»"
    echo "WinVerifyTrust: $(basename "$file"): $got"
done
wineserver --wait
