#!/usr/bin/env bash
# A copy of a file with one byte changed, as a download damaged or tampered with on its way:
# the byte in the middle, which lies in what a signature covers (a program's code, a package's
# cabinet), inverted.
#   change-byte.sh FILE COPY
set -euo pipefail
cp "$1" "$2"
offset=$(($(stat -c %s "$1") / 2))
byte=$(od -An -tu1 -j "$offset" -N1 "$1" | tr -d ' ')
printf '%b' "\\$(printf '%03o' $((byte ^ 0xff)))" | dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
cmp -s "$1" "$2" && { echo "change-byte.sh: $2 is still the same as $1" >&2; exit 1; }
exit 0
