#!/usr/bin/env bash
# Runs COMMAND on a virtual X display of its own and gives back its status. Xvfb picks the
# display's number itself (-displayfd), so that tests running side by side, here or in another
# build folder, never reach for the same number, as xvfb-run --auto-servernum can.
#   on-virtual-display.sh COMMAND [ARG...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: on-virtual-display.sh COMMAND [ARG...]" >&2; exit 2; }
number_file=$(mktemp)
# -noreset: a client leaving does not reset the server and make the next one wait.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number_file"' EXIT
trap 'exit 143' TERM INT

# The number is written, with a newline, once the server takes clients.
for _ in $(seq 100); do
    [ "$(wc -l <"$number_file")" -eq 0 ] || break
    kill -0 "$server" 2>/dev/null || { echo "on-virtual-display.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
number=$(head -n 1 "$number_file")
[ -n "$number" ] || { echo "on-virtual-display.sh: Xvfb gave no display" >&2; exit 1; }
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
