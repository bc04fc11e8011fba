#!/usr/bin/env bash
# Builds the Windows Installer package from the .wxs that CMake configured, the same bytes
# every time for the same program file:
#   build-msi.sh WXS ARCH PROGRAM ICON NAME OUTPUT
# ARCH is x64 or x86; NAME is the program's Bulgarian name, for the list of installed programs
# and the Start menu.
#
# wixl (0.101, Debian 12) writes a database without a code page, and a name outside ASCII comes
# out empty. So the package is built with the English name, then given code page 1251
# (Cyrillic) and the Bulgarian name, which msibuild stores in that code page.
#
# What would differ from one build to the next is pinned: the database's and the summary's times
# (the clock stopped at SOURCE_DATE_EPOCH, by default the last commit's time), the program's
# time in the cabinet (its file time), and the package code (derived from the package's bytes;
# the product code comes derived from the version in the .wxs).
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: build-msi.sh WXS ARCH PROGRAM ICON NAME OUTPUT" >&2; exit 2; }
wxs=$1 arch=$2 program=$3 icon=$4 name=$5 output=$(realpath -m "$6")
fail() { echo "build-msi.sh: $*" >&2; exit 1; }

case $arch in x64 | x86) ;; *) fail "ARCH must be x64 or x86, not $arch" ;; esac
# The name goes into an SQL string between single quotes.
[[ $name != *"'"* ]] || fail "the name may not hold a single quote: $name"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$(dirname "$0")" log -1 --format=%ct)
fi
clock=$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')

# A stopped clock: faketime's plain date would let it run, and a slow build would then write
# the next second.
at_release_time() { TZ=UTC faketime -f "$clock" "$@"; }

# UUID version 5 (RFC 4122, SHA-1) of a name in a namespace, as CMake's string(UUID) makes it.
uuid5() {
    local namespace=${1//[-\{\}]/} hash
    hash=$({
        printf '%b' "$(sed 's/../\\x&/g' <<<"$namespace")"
        printf '%s' "$2"
    } | sha1sum)
    printf '%s-%s-5%s-%x%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
        $(((0x${hash:16:1} & 0x3) | 0x8)) "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}
field() { tr -d '\r' | awk -F '\t' -v key="$1" '$1 == key { print $2 }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl takes the files from beside the .wxs, under the names the .wxs gives, with the time of
# the release and the modes any checkout would give them.
base=$(basename "$wxs" .wxs)
cp "$wxs" "$work/package.wxs"
cp "$program" "$work/$base.exe"
cp "$icon" "$work/$base.ico"
chmod 644 "$work/$base.exe" "$work/$base.ico"
touch -d "@$SOURCE_DATE_EPOCH" "$work/$base.exe" "$work/$base.ico"

cd "$work"
at_release_time wixl -a "$arch" -o package.msi package.wxs

printf '\r\n\r\n1251\t_ForceCodepage\r\n' >_ForceCodepage.idt
at_release_time msibuild package.msi -i _ForceCodepage.idt
at_release_time msibuild package.msi \
    -q "UPDATE Property SET Value = '$name' WHERE Property = 'ProductName'" \
    -q "UPDATE Shortcut SET Name = '$name' WHERE Shortcut = 'StartMenuShortcut'"

# The summary: wixl makes up a package code and always says English (1033); the package code
# becomes one derived from the package's bytes, the language the product's own.
properties=$(msiinfo export package.msi Property)
product_code=$(field ProductCode <<<"$properties")
language=$(field ProductLanguage <<<"$properties")
publisher=$(field Manufacturer <<<"$properties")
summary=$(msiinfo suminfo package.msi)
subject=$(sed -n 's/^Subject: //p' <<<"$summary")
platform=$(sed -n 's/^Template: \([^;]*\);.*/\1/p' <<<"$summary")
[ -n "$product_code" ] && [ -n "$language" ] && [ -n "$platform" ] \
    || fail "wixl's package lacks a product code, a language or a platform"
summarise() { at_release_time msibuild package.msi -s "$subject" "$publisher" "$platform;$language" "$1"; }
# Hashed with a package code of nothing, so that wixl's random one is gone from the bytes.
summarise "{00000000-0000-0000-0000-000000000000}"
summarise "{$(uuid5 "$product_code" "package $(sha256sum <package.msi | cut -c1-64)")}"

# The names must have arrived: an empty ProductName would install a program without a name.
[ "$(msiinfo export package.msi Property | field ProductName)" = "$name" ] \
    || fail "the product name did not reach the database"
mv package.msi "$output"
