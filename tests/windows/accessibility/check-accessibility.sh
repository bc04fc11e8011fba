#!/usr/bin/env bash
# The program read by the probe as a screen reader reads it, compared line by line with what the
# tests' file of the window (tests/cases/window.json) says it should give under Wine; any
# difference fails and is shown.
#   check-accessibility.sh WINE PROBE EXPECTED WINDOW_JSON PROGRAM
# Runs in the Wine prefix named by WINEPREFIX, on a virtual X display of its own.
set -euo pipefail
wine=$1 probe=$2 expected=$3 window=$4 program=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

window_path=$(winepath -w "$window")
"$wine" "$expected" "$window_path" >"$work/expected"
"$wine" "$expected" "$window_path" --gaps >"$work/gaps"
# The probe starts the program itself, by its Windows path.
program_path=$(winepath -w "$program")
# All that ran with no display: the Wine session it started must end before the probe's, or its
# desktop process, started without a display, would leave the program none to draw on (Wine 8.0:
# a prefix's desktop process keeps the display it first met).
wineserver --wait
# The counts the probe types, one a line, in the order of the expected lines of the live region.
mapfile -t counts < <(grep '^live region' "$work/expected" | cut -f2)
"$(dirname "$0")/../../support/x-session.sh" "$wine" "$probe" "$program_path" \
    "${counts[@]}" >"$work/read"

echo "What a screen reader reads under Wine:"
cat "$work/read"
echo
echo "What it should read and Wine cannot give:"
cat "$work/gaps"
echo
diff -u --label "expected under Wine" --label "read by the probe" "$work/expected" "$work/read"
echo "The probe read what was expected."
