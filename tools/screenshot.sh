#!/usr/bin/env bash
# Photographs the window as a person meets it: on a virtual X display, framed by a window
# manager. Needs xvfb, icewm, xdotool and imagemagick.
#   tools/screenshot.sh build/src/window/qt/chess-binary-sum docs/window.png
#   SCREENSHOT_LAUNCHER=wine tools/screenshot.sh build-windows/x86_64/chess-binary-sum.exe \
#       docs/window-windows.png
set -euo pipefail

program=${1:?usage: screenshot.sh PROGRAM OUTPUT.png}
output=${2:?usage: screenshot.sh PROGRAM OUTPUT.png}

display=:$((90 + RANDOM % 100))
while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((${display#:} + 1)); done

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

icewm >/dev/null 2>&1 &
pids+=($!)
${SCREENSHOT_LAUNCHER:-} "$program" >/dev/null 2>&1 &
pids+=($!)

window=$(timeout 10 xdotool search --sync --onlyvisible --name 'example.org' | head -n 1)
# The window manager frames the window and the program paints it just after mapping.
sleep 1
import -frame -window "$window" "$output"
echo "wrote $output"
