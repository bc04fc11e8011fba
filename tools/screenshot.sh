#!/usr/bin/env bash
# Photographs the window as a person meets it: on a virtual X display of its own, framed by a
# window manager (tests/support/x-session.sh). Needs xvfb, icewm, xdotool and imagemagick.
#   tools/screenshot.sh build/src/window/qt/chess-binary-sum docs/window.png
#   SCREENSHOT_LAUNCHER=wine tools/screenshot.sh build-windows/x86_64/chess-binary-sum.exe \
#       docs/window-windows.png
set -euo pipefail

program=${1:?usage: screenshot.sh PROGRAM OUTPUT.png}
output=${2:?usage: screenshot.sh PROGRAM OUTPUT.png}

export PROGRAM=$program OUTPUT=$output SCREENSHOT_LAUNCHER=${SCREENSHOT_LAUNCHER:-}
"$(dirname "$0")/../tests/support/x-session.sh" --window-manager bash -c '
    set -euo pipefail
    # The launcher is words: "wine", or none.
    $SCREENSHOT_LAUNCHER "$PROGRAM" >/dev/null 2>&1 &
    trap "kill $! 2>/dev/null || true" EXIT
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "example.org" | head -n 1)
    # The window manager frames the window and the program paints it just after mapping.
    sleep 1
    import -frame -window "$window" "$OUTPUT"
'
echo "wrote $output"
