#!/usr/bin/env bash
# The documents' check on a document with one wrong name of each kind: it must fail and name
# each one by file and line, and nothing else (the right names beside them stay unreported).
#   check-docs-finds.sh SOURCE_DIR
set -uo pipefail
cd "$1"
output=$(tools/check-docs.py tests/docs/wrong-names.txt)
status=$?
[ $status -eq 1 ] || { echo "check-docs.py exited $status, not 1" >&2; exit 1; }
diff -u tests/docs/wrong-names.expected <(printf '%s\n' "$output")
