#!/usr/bin/env bash
# The guide's page as a teacher opens it from the release, offline: the same bytes the Debian
# package installs, in Bulgarian, every picture inside the page and no link to a file beside it,
# and what a teacher and the lab's administrator come to it for.
#   check-guide-page.sh PAGE DEB
set -euo pipefail
page=$1 deb=$2
fail() { echo "FAIL: $page: $*" >&2; exit 1; }

[ -s "$page" ] || fail "missing or empty"
packaged=$(mktemp)
trap 'rm -f "$packaged"' EXIT
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/chess-binary-sum/guide-bg.html >"$packaged"
cmp -s "$packaged" "$page" || fail "is not the page the Debian package installs"
grep -q '<html lang="bg">' "$page" || fail "is not marked as Bulgarian"
grep -q '<meta charset="utf-8">' "$page" || fail "names no character set"
while read -r reference; do
    case $reference in
    'src="data:'* | 'href="http://'* | 'href="https://'* | 'href="mailto:'* | 'href="#'*) ;;
    *) fail "needs a file beside it: $reference" ;;
    esac
done < <(grep -o '\(src\|href\)="[^"]*' "$page" | cut -c1-60)
grep -q 'src="data:image/png;base64,' "$page" || fail "shows no picture of the window"

# What the guide is read for, written out here by hand.
for text in 'Клавишът Enter' 'Проверка на изтеглен файл' 'Windows защити компютъра ви' \
    'Изпълни въпреки това' 'Разблокиране' 'За администратора на компютърния кабинет' \
    'Сума в двоичен вид: 111'; do
    grep -qF -- "$text" "$page" || fail "does not say «$text»"
done
echo "$page: offline, in Bulgarian, the same as the Debian package's"
