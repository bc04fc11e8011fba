#!/usr/bin/env bash
# What tests/support/x-session.sh promises the tests and tools that start their displays through
# it: the screen asked for, the window manager ready before anything runs on it, the command's
# status and input, the display's name once it is ready, and nothing of the session left behind
# however the session is ended.
#   x-session-cases.sh SOURCE_DIR
set -uo pipefail
# Job control: a job started in the background heeds INT, as it does when started from a
# terminal or by another program.
set -m
session=$1/tests/support/x-session.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
failed() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# A DISPLAY the caller had is replaced, never used.
export DISPLAY=:no-such-display

lock=$work/lock
# Every process the next session starts inherits descriptor 9 and with it the lock taken here;
# once the test has let go of its own copy, the lock comes free only when the last of them has
# ended, which session_gone waits for.
watch_session() {
    exec 9>"$lock"
    flock 9
}
# True once everything the session started has ended; after 20 s it names what still runs, and
# ends it.
session_gone() {
    exec 9>&-
    flock -w 20 "$lock" true && return 0
    local holder
    for holder in $(find /proc/[0-9]*/fd -lname "$lock" 2>/dev/null | cut -d / -f 3 | sort -u); do
        echo "  still running: $(tr '\0' ' ' <"/proc/$holder/cmdline")" >&2
        kill -KILL "$holder" 2>/dev/null
    done
    return 1
}

# What a command sees of its session: the screen, whether a window manager has announced itself
# and the work area it leaves, and the line it was given as input.
probe='printf "%s check=%s area=%s input=%s\n" "$(xdotool getdisplaygeometry)" \
    "$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && echo yes || echo no)" \
    "$(xprop -root _NET_WORKAREA | grep -q "(CARDINAL)" && echo yes || echo no)" \
    "$(head -n 1)"; exit 7'
while IFS='|' read -r options expected; do
    read -r -a options <<<"$options"
    expected=${expected# }
    watch_session
    seen=$("$session" "${options[@]}" bash -c "$probe" <<<"given") && status=0 || status=$?
    [ "$status" -eq 7 ] || failed "«${options[*]}»: ended with $status, not the command's 7"
    [ "$seen" = "$expected input=given" ] \
        || failed "«${options[*]}»: saw «$seen», not «$expected input=given»"
    session_gone || failed "«${options[*]}»: the session outlived its command"
done <<'CASES'
                                  | 1024 768 check=no area=no
--size 1280x1024                  | 1280 1024 check=no area=no
--window-manager                  | 1024 768 check=yes area=yes
--size 800x600 --window-manager   | 800 600 check=yes area=yes
CASES

# A command that says it runs, through a pipe the test reads, and then waits to be ended.
ready=$work/ready
mkfifo "$ready"
exec 4<>"$ready"
waiting='echo "$$" >&4; exec tail -f /dev/null'
# Stopped by a signal while the command runs: the command, the window manager and the server
# end, and the status tells of the signal. KILL leaves the command, which the test ends; the
# window manager and the server still end.
while read -r signal expected; do
    watch_session
    "$session" --window-manager bash -c "$waiting" </dev/null &
    started=$!
    if ! read -r -t 30 command <&4; then
        failed "$signal: the command did not start"
        kill -KILL "$started"
    fi
    kill -"$signal" "$started"
    # Job control would tell of the KILL on the standard error: the status tells it here.
    { wait "$started"; } 2>/dev/null && status=0 || status=$?
    [ "$status" -eq "$expected" ] || failed "$signal: ended with $status, not $expected"
    [ "$signal" != KILL ] || kill "$command" 2>/dev/null
    session_gone || failed "$signal: the session outlived the signal"
done <<'CASES'
TERM 143
INT  130
HUP  129
KILL 137
CASES

# The display's name, printed once the session is ready, for a program that starts its own
# processes on it: the session lasts until its input closes, or until it is stopped.
for ending in input TERM; do
    watch_session
    coproc SESSION { exec "$session" --size 640x480 --window-manager --print-display; }
    into=${SESSION[1]} from=${SESSION[0]} started=$SESSION_PID
    display=
    read -r -t 30 display <&"$from" || failed "$ending: no display printed"
    [[ $display =~ ^:[0-9]+$ ]] || failed "$ending: printed «$display», not a display's name"
    geometry=$(DISPLAY=$display xdotool getdisplaygeometry)
    [ "$geometry" = "640 480" ] || failed "$ending: the screen is «$geometry», not 640 480"
    root=$(DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA)
    [[ $root == *'window id'* && $root == *'_NET_WORKAREA(CARDINAL)'* ]] \
        || failed "$ending: printed before the window manager was ready: $root"
    if [ "$ending" = input ]; then
        exec {into}>&-
        expected=0
    else
        kill -TERM "$started"
        expected=143
    fi
    # Its descriptors bash closes once it has ended.
    wait "$started" && status=0 || status=$?
    [ "$status" -eq "$expected" ] || failed "$ending: ended with $status, not $expected"
    session_gone || failed "$ending: the session outlived its end"
done

# A server or window manager that fails, or one that announces itself and never says what room
# it leaves: the command never runs, the status and the message tell why, and what was started
# ends. Each stands in for the program of its name, first in PATH.
fake() {
    mkdir -p "$work/$1"
    printf '#!/bin/sh\n%s\n' "$3" >"$work/$1/$2"
    chmod +x "$work/$1/$2"
}
fake no-server Xvfb 'exit 1'
fake no-manager icewm 'exit 1'
fake no-work-area icewm 'xprop -root -f _NET_SUPPORTING_WM_CHECK 8s \
    -set _NET_SUPPORTING_WM_CHECK "window id" && exec tail -f /dev/null'
while read -r fault message; do
    watch_session
    error=$(PATH=$work/$fault:$PATH "$session" --window-manager touch "$work/ran" 2>&1) \
        && status=0 || status=$?
    [ "$status" -eq 1 ] || failed "$fault: ended with $status, not 1"
    [[ $error == *"$message"* ]] || failed "$fault: said «$error», not «$message»"
    [ ! -e "$work/ran" ] || failed "$fault: the command ran"
    rm -f "$work/ran"
    session_gone || failed "$fault: the session outlived its failure"
done <<'CASES'
no-server    Xvfb named no display
no-manager   IceWM ended before it took the screen
no-work-area the window manager did not take the screen
CASES

# Arguments it cannot take: refused before anything starts.
while read -r -a arguments; do
    "$session" "${arguments[@]}" >/dev/null 2>&1 && status=0 || status=$?
    [ "$status" -eq 2 ] || failed "«${arguments[*]}»: ended with $status, not 2"
done <<'CASES'

--size
--size 1024 true
--size x768 true
--size 0x768 true
--print-display true
--window-manager
--colour true
CASES

exit $((failures != 0))
