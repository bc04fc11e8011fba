#!/usr/bin/env bash
# Renders a Markdown guide into one HTML page that opens offline in any browser: cmark-gfm
# makes the body (tables included), each picture the guide shows is put inside the page as a
# data: address, and the page needs nothing beside it. A link to another file of the repository
# would be dead in that page, so one stops the rendering, naming it. The same guide gives the
# same bytes: cmark-gfm and base64 add no time or name of their own.
#   render-guide.sh GUIDE.md PAGE.html
set -euo pipefail
guide=${1:?usage: render-guide.sh GUIDE.md PAGE.html}
page=${2:?usage: render-guide.sh GUIDE.md PAGE.html}
folder=$(dirname "$guide")
fail() { echo "render-guide.sh: $guide: $*" >&2; exit 1; }

body=$(cmark-gfm --extension table --to html "$guide")
while read -r link; do
    case $link in
    http://* | https://* | mailto:* | '#'*) ;;
    *) fail "a link to $link would be dead in the page offline" ;;
    esac
done < <(grep -o 'href="[^"]*"' <<<"$body" | sed 's/^href="//; s/"$//')
while read -r source; do
    [ -n "$source" ] || continue
    case $source in
    *.png) type=image/png ;;
    *.svg) type=image/svg+xml ;;
    *) fail "no data: type for the picture $source" ;;
    esac
    [ -f "$folder/$source" ] || fail "no picture $source"
    data=$(base64 -w0 "$folder/$source")
    body=${body//"src=\"$source\""/"src=\"data:$type;base64,$data\""}
done < <(grep -o 'src="[^":]*"' <<<"$body" | sed 's/^src="//; s/"$//' | sort -u)

title=$(sed -n 's/^# //p' "$guide" | head -n 1)
[ -n "$title" ] || fail "no title (a first-level heading)"
{
    printf '%s\n' '<!DOCTYPE html>' '<html lang="bg">' '<head>' '<meta charset="utf-8">' \
        '<meta name="viewport" content="width=device-width, initial-scale=1">'
    printf '<title>%s</title>\n' "$title"
    printf '%s\n' '<style>' \
        'body { max-width: 46em; margin: 1em auto; padding: 0 1em; font: 1.05em/1.5 sans-serif; }' \
        'img { max-width: 100%; height: auto; }' \
        'pre, code { font-family: monospace; background: #f2f2f2; }' \
        'pre { padding: 0.5em; overflow-x: auto; }' \
        'table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 0.2em 0.5em; }' \
        '</style>' '</head>' '<body>'
    printf '%s\n' "$body"
    printf '%s\n' '</body>' '</html>'
} >"$page.tmp"
mv "$page.tmp" "$page"
