#!/usr/bin/env bash
# The 64-bit Windows Installer package as school IT deploys it, under 64-bit Wine in the prefix
# WINEPREFIX: a silent install, the program it put under Program Files (the portable program,
# byte for byte), its Start-menu shortcut, its entry in the list of installed programs, the
# program started from the shortcut showing its window on a virtual display, and a silent
# uninstall that leaves none of it behind.
#   msi-roundtrip.sh MSI PROGRAM ICON DESKTOP_ENTRY VERSION PUBLISHER
set -euo pipefail
msi=$(realpath "$1") program=$2 icon=$3 desktop_entry=$4 version=$5 publisher=$6
fail() { echo "FAIL: $*" >&2; exit 1; }
: "${WINEPREFIX:?set WINEPREFIX to a prefix made for this test}"
# No menu entries written into the home folder; arguments and output in UTF-8.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name=$(sed -n 's/^Name\[bg\]=//p' "$desktop_entry")
product_code=$(msiinfo export "$msi" Property | tr -d '\r' |
    awk -F '\t' '$1 == "ProductCode" { print $2 }')
[ -n "$name" ] && [ -n "$product_code" ] || fail "no name in $desktop_entry or no product code"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
program_dir="$WINEPREFIX/drive_c/Program Files/chess-binary-sum"
icon_dir="$WINEPREFIX/drive_c/windows/Installer/$product_code"
# The shortcut under the name the package gives it, in whichever Start menu Wine resolves the
# package's ProgramMenuFolder to: Wine 8 takes the user's even for a per-machine install.
shortcuts() { find "$WINEPREFIX/drive_c" -path "*/Start Menu/Programs/$name.lnk"; }
seconds() { date +%s.%N; }
# msiexec without a display: no window of its own appears anywhere.
msiexec() { env -u DISPLAY wine msiexec "$@" && wineserver --wait; }

start=$(seconds)
msiexec /i "$msi" /qn || fail "msiexec /i ended with $?"
installed=$(seconds)

cmp "$program_dir/chess-binary-sum.exe" "$program" \
    || fail "the installed program is not the portable one"
mapfile -t links < <(shortcuts)
[ ${#links[@]} -eq 1 ] || fail "not one shortcut «$name.lnk»: ${links[*]}"
# The shortcut leads to the installed program and shows the icon the installer keeps for it.
grep -aq 'C:\\Program Files\\chess-binary-sum\\chess-binary-sum.exe' "${links[0]}" \
    || fail "the shortcut does not lead to the installed program"
cmp "$icon_dir/ProgramIcon" "$icon" || fail "the installer kept no copy of the program's icon"

wine reg export "$uninstall_key" "$work/entry.reg" /y >/dev/null \
    || fail "no entry in the list of installed programs"
entry=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r')
for pair in "DisplayName=$name" "DisplayVersion=$version" "Publisher=$publisher"; do
    grep -qxF "\"${pair%%=*}\"=\"${pair#*=}\"" <<<"$entry" \
        || fail "the entry's ${pair%%=*} is not «${pair#*=}»:"$'\n'"$entry"
done

# Started as a person starts it, from the shortcut; its window found by its class (the program
# file's name) and then by the caption's name.
export LINK=${links[0]}
xvfb-run -a -s '-noreset -nolisten tcp' bash -c '
    wine start /unix "$LINK"
    window=$(timeout 30 xdotool search --sync --onlyvisible --classname "^chess-binary-sum\.exe$" \
        | head -n 1) || true
    title=$([ -z "$window" ] || xdotool getwindowname "$window")
    wine taskkill /im chess-binary-sum.exe >/dev/null 2>&1 || true
    timeout 30 wineserver --wait || wineserver --kill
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
! wine reg query "$uninstall_key" >/dev/null 2>&1 \
    || fail "the entry in the list of installed programs is still there"
awk -v a="$start" -v b="$installed" -v c="$uninstalling" -v d="$removed" \
    'BEGIN { printf "installed in %.1f s, uninstalled in %.1f s, nothing left behind\n", b - a, d - c }'
