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
    share/doc/chess-binary-sum/guide-bg.html
    share/doc/chess-binary-sum/install.html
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
# The pages a user is sent to: what the manual page names under /usr/share/doc is installed,
# and each page's links to files beside it find them.
doc=$prefix/share/doc/chess-binary-sum
named=$(gzip -dc "$prefix/share/man/man1/chess-binary-sum.1.gz" \
    | grep -o '/usr/share/doc/chess-binary-sum/[^ ]*[^ .]' | sort -u)
[ -n "$named" ] || { echo "the manual page names no document"; status=1; }
for path in $named; do
    [ -f "$prefix/${path#/usr/}" ] || { echo "the manual page names $path: missing"; status=1; }
done
for page in "$doc"/*.html; do
    [ -f "$page" ] || continue
    while read -r target; do
        case $target in
        http://* | https://* | mailto:* | '#'*) ;;
        *)
            [ -f "$doc/${target%%#*}" ] \
                || { echo "${page#"$prefix"/} links to $target, not beside it"; status=1; }
            ;;
        esac
    done < <(grep -o 'href="[^"]*' "$page" | cut -c7-)
done
[ "$status" = 0 ] && echo "installed as expected: ${#expected[@]} files"
exit "$status"
