#!/usr/bin/env bash
# Runs one test of the sanitized build: COMMAND [ARG...]. LeakSanitizer's stop-the-world tracer
# now and then crashes in itself at a process's exit, before any leak was looked for; a run whose
# only fault is that says nothing of the test, and the test runs once more. A leak report, a
# failed case or any other failure is judged at once.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] \
        || ! grep -q 'LeakSanitizer has encountered a fatal error' "$log" \
        || grep -qE 'LeakSanitizer: detected memory leaks|^FAIL!|runtime error' "$log"; then
        exit "$status"
    fi
    echo "sanitized-run.sh: LeakSanitizer failed in itself at the exit; the test runs once more" >&2
done
