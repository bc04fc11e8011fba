#!/usr/bin/env bash
# Installs the build into a fresh folder and checks that everything lands in its standard place.
#   check-install.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=${1:?} id=${2:?}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/chess-binary-sum
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/chess-binary-sum.1.gz
    share/doc/chess-binary-sum/copyright
    share/doc/chess-binary-sum/changelog.gz
    share/doc/chess-binary-sum/README.md
    share/doc/chess-binary-sum/guide-bg.html
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

status=0
for path in "${expected[@]}"; do
    [ -f "$prefix/$path" ] || { echo "missing: $path"; status=1; }
done
# Each icon is as large as the folder it stands in says.
for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || continue
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" \
        | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || { echo "$png is $width x $height"; status=1; }
done
# The launcher starts what is installed, and shows the installed icon.
grep -qx 'Exec=chess-binary-sum' "$prefix/share/applications/$id.desktop" || status=1
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || status=1
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || status=1
[ "$status" = 0 ] && echo "installed as expected: ${#expected[@]} files"
exit "$status"
