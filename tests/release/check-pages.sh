#!/usr/bin/env bash
# The pages a user is sent to, as they open them from the release, offline: the Bulgarian guide
# and the installing page, each the page the Debian package installs but for its links to the
# other, which name the other's file in the release; each in its own language, every picture
# inside it, every link to the web or to a heading of its own or of the other page; and what the
# installing page is read for.
#   check-pages.sh DIST DEB VERSION
set -euo pipefail
dist=$1 deb=$2 version=$3
name=chess-binary-sum-$version
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --fsys-tarfile "$deb" | tar -xf - -C "$work" ./usr/share/doc/chess-binary-sum/
installed=$work/usr/share/doc/chess-binary-sum

headings() { grep -o '<h[1-6] id="[^"]*"' "$1" | sed 's/^<h. id="//; s/"$//'; }
has_heading() { headings "$1" | grep -qxF -- "$2"; }

for entry in guide-bg:bg install:en; do
    base=${entry%:*} lang=${entry#*:}
    page=$dist/$name-$base.html
    [ -s "$page" ] || fail "$page: missing or empty"
    [ -f "$installed/$base.html" ] || fail "the Debian package installs no $base.html"
    sed -E "s/href=\"(guide-bg|install)\.html/href=\"$name-\1.html/g" "$installed/$base.html" \
        >"$work/$base.html"
    cmp -s "$work/$base.html" "$page" \
        || fail "$page is not the Debian package's $base.html with the release's names"
    grep -qF "<html lang=\"$lang\">" "$page" || fail "$page: not marked as in the language $lang"
    grep -qF '<meta charset="utf-8">' "$page" || fail "$page: names no character set"

    while read -r source; do
        [[ $source == data:* ]] || fail "$page: shows a picture from beside it: ${source:0:60}"
    done < <(grep -o 'src="[^"]*' "$page" | cut -c6-)
    while read -r target; do
        case $target in
        http://* | https://* | mailto:*) ;;
        '#'*) has_heading "$page" "${target#\#}" || fail "$page: no heading for $target" ;;
        "$name-guide-bg.html"* | "$name-install.html"*)
            other=$dist/${target%%#*}
            [ -f "$other" ] || fail "$page: links to $target, which the release lacks"
            [[ $target != *'#'* ]] || has_heading "$other" "${target#*#}" \
                || fail "$page: links to $target, which is no heading there"
            ;;
        *) fail "$page: links to $target, which is not beside it offline" ;;
        esac
    done < <(grep -o 'href="[^"]*' "$page" | cut -c7-)
done

grep -qF 'src="data:image/png;base64,' "$dist/$name-guide-bg.html" \
    || fail "the guide shows no picture of the window"
# What the installing page is read for, written out here by hand; the page's lines are joined, as
# a browser joins them.
install_text=$(tr -s ' \n' '  ' <"$dist/$name-install.html")
for text in 'msiexec /i' 'msiexec /x' '%TEMP%' \
    'Make this 32-bit X86 application available to Win64 machines' 'certutil -hashfile' \
    'sha256sum --ignore-missing -c SHA256SUMS' 'Open File - Security Warning' \
    'Windows protected your PC' 'Run anyway'; do
    grep -qF -- "$text" <<<"$install_text" || fail "the installing page does not say «$text»"
done
echo "$dist: the guide and the installing page, offline, each the Debian package's"
