#!/usr/bin/env bash
# A virtual X display of its own, IceWM on it if asked, for a test or a tool; the one place that
# starts one. Xvfb picks the display's number itself (-displayfd), so that tests running side by
# side, here or in another build folder, never reach for the same number, as xvfb-run
# --auto-servernum can.
#   x-session.sh [--size WIDTHxHEIGHT] [--window-manager] COMMAND [ARG...]
#       runs COMMAND with DISPLAY set, and gives back its status
#   x-session.sh [--size WIDTHxHEIGHT] [--window-manager] --print-display
#       prints the display's name once it is ready, for a program that starts what it needs on
#       it itself, and keeps the session until its standard input closes
# The screen is 1024x768 unless given. The session ends with COMMAND, or when this is stopped
# by TERM, INT or HUP (COMMAND first), and the window manager and server with it; those two
# also end if this is killed outright.
set -euo pipefail
me=$(basename "$0")
usage() {
    echo "usage: $me [--size WIDTHxHEIGHT] [--window-manager] (--print-display | COMMAND [ARG...])" >&2
    exit 2
}
fail() {
    echo "$me: $*" >&2
    exit 1
}

size=1024x768 with_manager='' print='' manager=''
while [ $# -gt 0 ]; do
    case $1 in
        --size) [ $# -ge 2 ] || usage; size=$2; shift 2 ;;
        --window-manager) with_manager=1; shift ;;
        --print-display) print=1; shift ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
if [ -n "$print" ]; then [ $# -eq 0 ] || usage; else [ $# -gt 0 ] || usage; fi

# Each process of the session, ended the last started first: programs before the display.
started=()
work=$(mktemp -d)
# Whether a process started here still runs: one already reaped may have passed its number on.
still_running() {
    local running
    running=$(jobs -pr)
    [[ $'\n'$running$'\n' == *$'\n'$1$'\n'* ]]
}
end_session() {
    local i
    # A second Ctrl+C, say, does not cut the ending short.
    trap '' HUP INT TERM
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        still_running "${started[i]}" || continue
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_session EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server and the window manager are told to end (--pdeathsig) when this script does, however
# it ends, so that not even a KILL leaves them behind.
mkfifo "$work/displayfd"
# -noreset: a client leaving does not reset the server and make the next one wait.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" \
    3>"$work/displayfd" >"$work/server.log" 2>&1 &
server=$!
started+=("$server")
# The number is written, with a newline, once the server takes clients; nothing, if it ends.
number=
read -r -t 10 number <"$work/displayfd" || true
[ -n "$number" ] || fail "Xvfb named no display: $(tail -n 3 "$work/server.log")"
export DISPLAY=:$number

if [ -n "$with_manager" ]; then
    setpriv --pdeathsig TERM icewm >/dev/null 2>&1 &
    manager=$!
    started+=("$manager")
    # A window manager announces itself on the root window once it manages the screen, and a
    # moment later (IceWM 3.3.1) the work area its taskbar leaves, by which programs place
    # themselves: a program started between the two is centred on the whole screen. Both are
    # waited for, asked again every 50 ms: nothing here hears the root window change.
    deadline=$((SECONDS + 10))
    until root=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA 2>/dev/null) \
        && [[ $root == *'window id'* && $root == *'_NET_WORKAREA(CARDINAL)'* ]]; do
        still_running "$manager" || fail "IceWM ended before it took the screen"
        [ "$SECONDS" -lt "$deadline" ] || fail "the window manager did not take the screen"
        sleep 0.05
    done
fi

if [ -n "$print" ]; then
    echo "$DISPLAY"
    # Until the caller closes the standard input, as it does also by ending, or the server or
    # the window manager ends.
    cat <&0 >/dev/null &
    started+=($!)
    ended=
    wait -n -p ended "${started[@]}" || true
    [ "$ended" != "$server" ] || fail "Xvfb ended: $(tail -n 3 "$work/server.log")"
    [ "$ended" != "$manager" ] || fail "IceWM ended"
    exit 0
fi

# With Ctrl+C's signal heeded, which a command started in the background ignores otherwise.
(trap - INT QUIT; exec "$@") <&0 &
started+=($!)
status=0
wait "${started[-1]}" || status=$?
exit "$status"
