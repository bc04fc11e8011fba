#!/usr/bin/env bash
# A Windows Installer package read back as a file, table by table (msitools): what it installs
# and where, the names, version and publisher Windows will show, the upgrade that replaces it,
# and the Bulgarian names stored in code page 1251.
#   check-msi.sh MSI ARCH PROGRAM ICON DESKTOP_ENTRY VERSION PUBLISHER
# ARCH is x64 or x86; PROGRAM is the portable .exe the package must install unchanged; ICON the
# program's icon; DESKTOP_ENTRY the launcher whose Name[bg] is the name to show.
set -euo pipefail
msi=$1 arch=$2 program=$3 icon=$4 desktop_entry=$5 version=$6 publisher=$7
fail() { echo "FAIL: $(basename "$msi"): $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $arch in
    x64) platform=x64 program_files=ProgramFiles64Folder win64=1 ;;
    x86) platform=Intel program_files=ProgramFilesFolder win64=0 ;;
    *) echo "ARCH must be x64 or x86" >&2; exit 2 ;;
esac
name=$(sed -n 's/^Name\[bg\]=//p' "$desktop_entry")
[ -n "$name" ] || { echo "$desktop_entry has no Name[bg]" >&2; exit 2; }

# msiinfo writes a table as tab-separated lines ended by CR LF, after three header lines.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# The given column (from 1) of the row whose first column is KEY.
cell() { awk -F '\t' -v key="$2" -v column="$3" '$1 == key { print $column }' <<<"$1"; }
expect() { [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"; }

summary=$(msiinfo suminfo "$msi")
expect "the summary's platform and language" \
    "$(sed -n 's/^Template: //p' <<<"$summary")" "$platform;1026"
[ -n "$(sed -n 's/^Revision number (UUID): {\(.\+\)}$/\1/p' <<<"$summary")" ] \
    || fail "the summary has no package code"
# The least Windows Installer the package asks for (the Page Count property, shown as Version):
# 5.0, Windows 7's own, or earlier, else Windows 7 refuses it; a 64-bit package needs 2.0.
installer=$(sed -n 's/^Version: \([0-9]\+\) .*/\1/p' <<<"$summary")
[[ $installer =~ ^[0-9]+$ ]] || fail "the summary names no installer version"
((installer <= 500)) || fail "it needs Windows Installer $installer, later than Windows 7's 500"
[ "$arch" = x86 ] || ((installer >= 200)) || fail "a 64-bit package needs installer 200, not $installer"

property=$(table Property)
expect ProductName "$(cell "$property" ProductName 2)" "$name"
expect ProductVersion "$(cell "$property" ProductVersion 2)" "$version"
expect Manufacturer "$(cell "$property" Manufacturer 2)" "$publisher"
expect ProductLanguage "$(cell "$property" ProductLanguage 2)" 1026
expect "ALLUSERS (a per-machine install)" "$(cell "$property" ALLUSERS 2)" 1
upgrade_code=$(cell "$property" UpgradeCode 2)
[[ $upgrade_code =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "no upgrade code: '$upgrade_code'"

# The names arrive in the database's code page, 1251: msiinfo decoded them with it above, and
# the file holds their Windows-1251 bytes, not UTF-8 ones.
expect "the database's code page" "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r' |
    awk -F '\t' '$2 == "_ForceCodepage" { print $1 }')" 1251
hex_of() { od -An -v -tx1 | tr -d ' \n'; }
od -An -v -tx1 "$msi" | tr -d ' \n' >"$work/msi.hex"
grep -q "$(iconv -f UTF-8 -t CP1251 <<<"$name" | head -c -1 | hex_of)" "$work/msi.hex" \
    || fail "the name is not stored in Windows-1251"
! grep -q "$(printf '%s' "$name" | hex_of)" "$work/msi.hex" \
    || fail "the name is stored in UTF-8, which Windows would show as other letters"

# The program file under Program Files, in a 64-bit component for a 64-bit program.
directory=$(table Directory)
expect "the program folder's parent" "$(cell "$directory" INSTALLDIR 2)" "$program_files"
expect "the program folder" "$(cell "$directory" INSTALLDIR 3)" chess-binary-sum
file_row=$(table File | awk -F '\t' '$3 == "chess-binary-sum.exe"')
file_key=$(cut -f1 <<<"$file_row")
component=$(cut -f2 <<<"$file_row")
[ -n "$file_key" ] || fail "no chess-binary-sum.exe in the File table"
component_row=$(table Component | awk -F '\t' -v c="$component" '$1 == c')
expect "the program's component folder" "$(cut -f3 <<<"$component_row")" INSTALLDIR
expect "the component's 64-bit flag" $((($(cut -f4 <<<"$component_row") >> 8) & 1)) "$win64"

# The Start-menu shortcut: the name, the program file itself, the program's icon.
shortcut=$(table Shortcut)
[ "$(wc -l <<<"$shortcut")" -eq 1 ] || fail "not one shortcut: $shortcut"
expect "the shortcut's folder" "$(cut -f2 <<<"$shortcut")" ProgramMenuFolder
expect "the shortcut's name" "$(cut -f3 <<<"$shortcut")" "$name"
expect "the shortcut's target" "$(cut -f5 <<<"$shortcut")" "[#$file_key]"
icon_key=$(cut -f9 <<<"$shortcut")
expect "the shortcut's icon" "$icon_key" "$(cell "$property" ARPPRODUCTICON 2)"
msiinfo extract "$msi" "Icon.$icon_key" >"$work/icon"
cmp -s "$work/icon" "$icon" || fail "the icon is not the program's"

# A later version (same upgrade code) removes this one; this one refuses to go over it.
upgrade=$(table Upgrade)
awk -F '\t' -v code="$upgrade_code" -v version="$version" \
    '$1 == code && $2 == "" && $3 == version && $6 == "" && $7 == "WIX_UPGRADE_DETECTED"' \
    <<<"$upgrade" | grep -q . || fail "no upgrade row for versions before $version"
table InstallExecuteSequence | cut -f1 | grep -qx RemoveExistingProducts \
    || fail "the package removes no earlier version"

# The cabinet holds the portable program, byte for byte, and nothing else.
msiextract -C "$work/files" "$msi" >/dev/null
mapfile -t packed < <(find "$work/files" -type f)
[ ${#packed[@]} -eq 1 ] && [ "$(basename "${packed[0]}")" = chess-binary-sum.exe ] \
    || fail "the cabinet holds ${packed[*]#"$work/files/"}"
cmp "${packed[0]}" "$program" || fail "the packed program is not the portable one"
echo "$(basename "$msi"): $platform, «$name» $version by $publisher, code page 1251," \
    "Windows Installer $installer"
