#!/usr/bin/env bash
# A later version of a package replaces this one, under Wine in the prefix WINEPREFIX; ARCH is
# the package's machine, x64 or x86. The later version is built as a release builds it (tools/build-msi.sh), from the
# release's .wxs with the next version number and a product code of its own; its upgrade code is
# this one's. Installed over this version it leaves one program, one shortcut and one entry in
# the list of installed programs, the later one's; this version then refuses to go over it; and
# uninstalling the later version leaves nothing.
#   msi-upgrade.sh MSI ARCH WXS PROGRAM ICON DESKTOP_ENTRY VERSION
set -euo pipefail
msi=$(realpath "$1") ARCH=$2 wxs=$3 program=$4 icon=$5 desktop_entry=$6 version=$7
NAME=$(sed -n 's/^Name\[bg\]=//p' "$desktop_entry")
# shellcheck source=tests/release/wine-msi.sh
source "$(dirname "$0")/wine-msi.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Windows Installer compares only the first three fields of a version: 1.0.0.1 would be the
# same version as 1.0.0.0 to it, and would not replace it. The next version is 1.0.1.0.
IFS=. read -r major minor build revision <<<"$version"
later_version=$major.$minor.$((build + 1)).$revision
later_code=$(tr a-f A-F </proc/sys/kernel/random/uuid)
grep -q "Version=\"$version\"" "$wxs" || fail "$wxs gives no version $version"
sed -e "s/Version=\"$version\"/Version=\"$later_version\"/" \
    -e "s/<Product Id=\"[^\"]*\"/<Product Id=\"$later_code\"/" "$wxs" >"$work/chess-binary-sum.wxs"
"$(dirname "$0")/../../tools/build-msi.sh" "$work/chess-binary-sum.wxs" "$ARCH" "$program" "$icon" \
    "$NAME" "$work/later.msi"
code=$(property_of "$msi" ProductCode)
[ "$(property_of "$work/later.msi" UpgradeCode)" = "$(property_of "$msi" UpgradeCode)" ] \
    || fail "the later package has another upgrade code"

msiexec /i "$msi" /qn || fail "installing $version ended with $?"
[ -n "$(uninstall_entry "$code")" ] || fail "$version is not in the list of installed programs"
msiexec /i "$work/later.msi" /qn || fail "installing $later_version over it ended with $?"

[ -z "$(uninstall_entry "$code")" ] || fail "$version is still in the list of installed programs"
grep -qxF "\"DisplayVersion\"=\"$later_version\"" <<<"$(uninstall_entry "{$later_code}")" \
    || fail "$later_version is not in the list of installed programs"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "not one shortcut after the upgrade: $(shortcuts)"
cmp -s "$program_dir/chess-binary-sum.exe" "$program" || fail "the program is gone"

# The older package refuses to go over the later one, and changes nothing.
if msiexec /i "$msi" /qn; then fail "$version went over $later_version"; fi
[ -z "$(uninstall_entry "$code")" ] || fail "$version went in beside $later_version"

msiexec /x "$work/later.msi" /qn || fail "uninstalling $later_version ended with $?"
[ ! -e "$program_dir" ] && [ -z "$(shortcuts)" ] && [ -z "$(uninstall_entry "{$later_code}")" ] \
    || fail "uninstalling $later_version left something behind"
echo "$later_version replaced $version, $version refused to go over it, nothing left behind"
