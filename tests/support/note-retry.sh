#!/usr/bin/env bash
# The shell's way to say that a test tried something again: note-retry.sh WHO WHAT, WHAT naming
# the other project's fault. One line into the file CHESS_RETRY_LOG names, which make test
# counts, and on standard error.
set -euo pipefail
echo "retried: $1: $2" >&2
[ -z "${CHESS_RETRY_LOG:-}" ] || printf '%s: %s\n' "$1" "$2" >>"$CHESS_RETRY_LOG"
