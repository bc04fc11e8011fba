#!/usr/bin/env bash
# Gathers the icon's renditions into the one icon file a Windows program carries: the
# 32-pixel, 256-colour picture first, as the program's icon is designed, then the theme's sizes
# stored as they are (PNG). Needs icotool (icoutils).
#   tools/windows-icon.sh [RESOURCES_DIR [OUTPUT]]
set -euo pipefail
resources=${1:-"$(dirname "$0")/../resources"}
output=${2:-"$resources/windows/chess-binary-sum.ico"}
raw=()
for size in 16 48 64 128 256; do
    raw+=("--raw=$resources/icons/${size}x${size}/hamburger.png")
done
icotool --create --output="$output" --bit-depth=8 "$resources/hamburger.png" "${raw[@]}"
