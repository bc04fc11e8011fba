#!/usr/bin/env bash
# A Windows Installer package as school IT deploys it, under Wine in the prefix WINEPREFIX: a
# silent install, the program it put under Program Files (the portable program, byte for byte),
# its Start-menu shortcut, its entry in the list of installed programs, the program started from
# the shortcut showing its window on a virtual display, and a silent uninstall that leaves none
# of it behind. ARCH is the package's machine, x64 or x86.
#   msi-roundtrip.sh MSI ARCH PROGRAM ICON DESKTOP_ENTRY VERSION PUBLISHER
set -euo pipefail
msi=$(realpath "$1") ARCH=$2 program=$3 icon=$4 desktop_entry=$5 version=$6 publisher=$7
NAME=$(sed -n 's/^Name\[bg\]=//p' "$desktop_entry")
# shellcheck source=tests/release/wine-msi.sh
source "$(dirname "$0")/wine-msi.sh"

product_code=$(property_of "$msi" ProductCode)
[ -n "$NAME" ] && [ -n "$product_code" ] || fail "no name in $desktop_entry or no product code"
icon_dir="$WINEPREFIX/drive_c/windows/Installer/$product_code"
seconds() { date +%s.%N; }

start=$(seconds)
msiexec /i "$msi" /qn || fail "msiexec /i ended with $?"
installed=$(seconds)

cmp "$program_dir/chess-binary-sum.exe" "$program" \
    || fail "the installed program is not the portable one"
mapfile -t links < <(shortcuts)
[ ${#links[@]} -eq 1 ] || fail "not one shortcut «$NAME.lnk»: ${links[*]}"
# The shortcut leads to the installed program and shows the icon the installer keeps for it.
grep -aqF "$program_path" "${links[0]}" \
    || fail "the shortcut does not lead to the installed program"
cmp "$icon_dir/ProgramIcon" "$icon" || fail "the installer kept no copy of the program's icon"

entry=$(uninstall_entry "$product_code")
[ -n "$entry" ] || fail "no entry in the list of installed programs"
for pair in "DisplayName=$NAME" "DisplayVersion=$version" "Publisher=$publisher"; do
    grep -qxF "\"${pair%%=*}\"=\"${pair#*=}\"" <<<"$entry" \
        || fail "the entry's ${pair%%=*} is not «${pair#*=}»:"$'\n'"$entry"
done

# Started as a person starts it, from the shortcut; its window found by its class (the program
# file's name) and then by the caption's name.
export LINK=${links[0]}
# Both waits are bounds for a program that never comes or never ends, not guesses at how long
# Wine takes, which on a busy two-core machine is many times what it is on an idle one.
"$(dirname "$0")/../support/x-session.sh" bash -c '
    "$WINE" start /unix "$LINK"
    window=$(timeout 120 xdotool search --sync --onlyvisible --classname "^chess-binary-sum\.exe$" \
        | head -n 1) || true
    title=$([ -z "$window" ] || xdotool getwindowname "$window")
    "$WINE" taskkill /im chess-binary-sum.exe >/dev/null 2>&1 || true
    timeout 120 wineserver --wait || wineserver --kill
    [ -n "$window" ] || { echo "FAIL: the installed program showed no window" >&2; exit 1; }
    [[ $title == *example.org* ]] || { echo "FAIL: its window is called «$title»" >&2; exit 1; }
    echo "the installed program showed its window «$title»"
'

uninstalling=$(seconds)
msiexec /x "$msi" /qn || fail "msiexec /x ended with $?"
removed=$(seconds)

[ ! -e "$program_dir" ] || fail "the program folder is still there"
[ -z "$(shortcuts)" ] || fail "the shortcut is still there: $(shortcuts)"
[ ! -e "$icon_dir" ] || fail "the installer's copy of the icon is still there"
[ -z "$(uninstall_entry "$product_code")" ] \
    || fail "the entry in the list of installed programs is still there"
awk -v a="$start" -v b="$installed" -v c="$uninstalling" -v d="$removed" \
    'BEGIN { printf "installed in %.1f s, uninstalled in %.1f s, nothing left behind\n", b - a, d - c }'
