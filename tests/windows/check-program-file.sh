#!/usr/bin/env bash
# Reads a Windows program file back as Windows would load it: its machine type, the DLLs it
# imports, its version record, icon and manifest, and the pictures it carries.
#   check-program-file.sh EXE MACHINE OBJDUMP VERSION VERSION_STRING RESOURCES PICTURE...
#   (MACHINE: x86-64 or i386; VERSION as 1.0.0.0, VERSION_STRING as the record's texts show it;
#   each PICTURE a file under the RESOURCES folder that the program carries under its name)
set -euo pipefail
exe=$1 machine=$2 objdump=$3 version=$4 version_string=$5 resources=$6
shift 6
[ $# -gt 0 ] || { echo "no pictures named" >&2; exit 2; }
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Captured first: grep -q stops reading early, which pipefail would count against the writer.
header=$("$objdump" -f "$exe")
private=$("$objdump" -p "$exe")
grep -q "file format pei-$machine" <<<"$header" || fail "not a PE file for $machine"
grep -q 'Subsystem.*(Windows GUI)' <<<"$private" || fail "not a windowed program"

# Every Windows has these; nothing of ours or of the compiler's may be a DLL.
system_dlls='^(KERNEL32|USER32|GDI32|ole32|OLEAUT32|msvcrt)\.dll$'
mapfile -t imports < <(sed -n 's/^\tDLL Name: //p' <<<"$private")
[ ${#imports[@]} -gt 0 ] || fail "no imports found"
for dll in "${imports[@]}"; do
    [[ $dll =~ $system_dlls ]] || fail "imports $dll"
done

# The version for the file and the product: the fixed record's signature, its structure
# version, then the two versions, each as its high and low double word (major and minor, build
# and revision), little-endian.
IFS=. read -r major minor build revision <<<"$version"
words=$(printf '%04x%04x%04x%04x' "$minor" "$major" "$revision" "$build" \
    | sed -E 's/(..)(..)/\2\1/g')
wrestool -x --raw --type=version "$exe" > "$work/version"
grep -q "bd04effe00000100$words$words" \
    <<<"$(od -An -tx1 -v "$work/version" | tr -d ' \n')" \
    || fail "version is not $version"
iconv -f UTF-16LE -t UTF-8 "$work/version" | tr -s '\0' '\n' > "$work/strings"
for key in FileVersion ProductVersion; do
    [ "$(grep -A1 "$key\$" "$work/strings" | tail -1)" = "$version_string" ] \
        || fail "$key is not $version_string"
done

# The program's icon: the 32-pixel, 256-colour picture first, then the larger renditions.
wrestool -x --type=group_icon --name=1 "$exe" > "$work/icon.ico"
icotool -l "$work/icon.ico" > "$work/icons"
head -1 "$work/icons" | grep -q -- '--width=32 --height=32 --bit-depth=8' \
    || fail "the first icon is not 32 x 32 in 256 colours"
for size in 16 48 64 128 256; do
    grep -q -- "--width=$size --height=$size" "$work/icons" || fail "no $size-pixel icon"
done

wrestool -x --raw --type=24 --name=1 "$exe" > "$work/manifest"
grep -q 'PerMonitorV2' "$work/manifest" || fail "the manifest asks for no per-monitor density"
# Windows 8.1 reads "true/pm" as per-monitor; Windows 7 and 8 read it as the system's density.
grep -q '<dpiAware [^>]*>true/pm</dpiAware>' "$work/manifest" \
    || fail "the manifest asks Windows 7 to 8.1 for no density awareness"
# Windows 7, 8, 8.1, and 10 and 11, each by its own id.
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -q "<supportedOS Id=\"{$os}\"/>" "$work/manifest" || fail "the manifest names no {$os}"
done
grep -q 'Microsoft.Windows.Common-Controls' "$work/manifest" \
    || fail "the manifest asks for no common controls version 6"

for picture in "$@"; do
    wrestool -x --raw --type=10 --name="${picture^^}" "$exe" > "$work/picture"
    cmp -s "$work/picture" "$resources/$picture" \
        || fail "$picture is not carried as it is"
done
echo "$exe: $machine, imports ${imports[*]}; version, icon, manifest and pictures present"
