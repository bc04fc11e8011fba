#!/usr/bin/env bash
# Unpacks the Debian package into a temporary folder, as dpkg would lay it out, and starts the
# unpacked program on a virtual display until its window shows.
#   run-unpacked.sh PACKAGE_DIR
set -euo pipefail
deb=$(find "${1:?}" -maxdepth 1 -name 'chess-binary-sum_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package in $1"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
program="$root/usr/bin/chess-binary-sum"
[ -x "$program" ] || { echo "no program in the package"; exit 1; }

export PROGRAM=$program
"$(dirname "$0")/../support/x-session.sh" bash -c '
    "$PROGRAM" >/dev/null 2>&1 &
    pid=$!
    # A bound for a program that never shows its window, not a guess at how long it takes: on a
    # busy two-core machine it can take many seconds.
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name "example\.org" \
        | head -n 1) || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$window" ] && echo "the unpacked program showed its window"
'
