#!/usr/bin/env bash
# Gathers the icon's renditions into the one icon file a Windows program carries: the
# 32-pixel, 256-colour picture first, as the program's icon is designed, then the theme's sizes
# stored as they are (PNG). The files are the ones resources/pictures.txt names. Needs icotool
# (icoutils).
#   tools/windows-icon.sh [RESOURCES_DIR [OUTPUT]]
set -euo pipefail
resources=${1:-"$(dirname "$0")/../resources"}
icon='' output=${2:-} raw=()
while read -r role path; do
    case $role in
    icon) icon=$resources/$path ;;
    icon[0-9]*) raw+=("--raw=$resources/$path") ;;
    iconWindows) output=${output:-$resources/$path} ;;
    esac
done < <(grep -v '^#' "$resources/pictures.txt")
[ -n "$icon" ] && [ -n "$output" ] || { echo "$resources/pictures.txt names no icon" >&2; exit 1; }
icotool --create --output="$output" --bit-depth=8 "$icon" "${raw[@]}"
