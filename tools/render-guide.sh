#!/usr/bin/env bash
# Renders a Markdown document a user is sent to (the Bulgarian guide, the installing page) into
# one HTML page that opens offline in any browser: cmark-gfm makes the body (tables included),
# each heading gets the anchor the documents' check knows it by (tools/check-docs.py), each
# picture is put inside the page as a data: address, and the page needs nothing beside it but
# the other pages shipped with it.
#
# Links are written for where the page is shipped. A link to a document shipped beside it (each
# given as --page SOURCE=NAME, SOURCE its path in the repository) becomes a link to NAME, and
# its anchor must be a heading of SOURCE; a link to any other file of the repository would be
# dead there, and the project has no address to send it to, so it is dropped and its text kept:
# such a link's text should say what it names. A link to a file that is not there, or to an
# anchor that is not, stops the rendering, naming it. The same sources give the same bytes:
# cmark-gfm, Python and base64 add no time or name of their own.
#   render-guide.sh --lang LANG [--page SOURCE=NAME]... DOCUMENT.md PAGE.html
set -euo pipefail
usage() {
    echo "usage: render-guide.sh --lang LANG [--page SOURCE=NAME]... DOCUMENT.md PAGE.html" >&2
    exit 2
}
lang='' pages=()
while [ $# -gt 0 ]; do
    case $1 in
    --lang) [ $# -ge 2 ] || usage; lang=$2; shift 2 ;;
    --page) [ $# -ge 2 ] || usage; pages+=("$2"); shift 2 ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 2 ] && [ -n "$lang" ] || usage
document=$1 page=$2
root=$(cd "$(dirname "$0")/.." && pwd)

body=$(cmark-gfm --extension table --to html "$document")
CHESS_BODY=$body python3 - "$root" "$document" "$page.tmp" "$lang" "${pages[@]}" <<'PYTHON'
import base64
import html
import os
import re
import sys
from pathlib import Path
from urllib.parse import unquote

root, document, out, lang, *shipped = sys.argv[1:]
root = Path(root).resolve()
document = Path(document).resolve()
body = os.environ["CHESS_BODY"]
sys.dont_write_bytecode = True  # builds write nothing into the checkout
sys.path.insert(0, str(root / "tools"))
from headinganchors import anchors, slug  # noqa: E402


def fail(what):
    sys.exit(f"render-guide.sh: {document.relative_to(root)}: {what}")


names = {}
for pair in shipped:
    source, _, name = pair.partition("=")
    if not name or not (root / source).is_file():
        fail(f"--page {pair}: no such document, or no name")
    names[(root / source).resolve()] = name

# Every heading gets its anchor.
ids = set()


def heading(match):
    anchor = slug(html.unescape(re.sub(r"<[^>]*>", "", match.group(3))))
    ids.add(anchor)
    return f'<h{match.group(1)}{match.group(2)} id="{anchor}">{match.group(3)}</h{match.group(1)}>'


body = re.sub(r"<h([1-6])([^>]*)>(.*?)</h\1>", heading, body, flags=re.DOTALL)


def link(match):
    target = html.unescape(match.group(2))
    if re.match(r"^(https?|mailto):", target):
        return match.group(0)
    file_part, _, anchor = target.partition("#")
    file_part, anchor = unquote(file_part), unquote(anchor)
    if not file_part:
        if anchor not in ids:
            fail(f"a link to #{anchor}, which is no heading of the page")
        return match.group(1) + html.escape("#" + anchor) + match.group(3)
    if re.match(r"^[a-z][a-z0-9+.-]*:", file_part):
        fail(f"a link to {target}, which no browser opens offline")
    linked = (document.parent / file_part).resolve()
    if linked == document:
        if anchor and anchor not in ids:
            fail(f"a link to {target}, which is no heading of the page")
        return match.group(1) + html.escape("#" + anchor if anchor else "#") + match.group(3)
    if linked in names:
        if anchor and anchor not in anchors(linked):
            fail(f"a link to {target}: {file_part} has no such heading")
        new = names[linked] + ("#" + anchor if anchor else "")
        return match.group(1) + html.escape(new) + match.group(3)
    if not linked.exists() or root not in linked.parents:
        fail(f"a link to {target}, which is no file of the repository")
    return None  # dropped below, its text kept


# A link whose target is shipped or outside is rewritten in place; one to a file that is not
# shipped loses its <a> and keeps what it held.
def anchor_element(match):
    href = re.match(r'(<a href=")([^"]*)(")', match.group(1))
    rewritten = link(href)
    if rewritten is None:
        return match.group(2)
    return match.group(1).replace(href.group(0), rewritten, 1) + match.group(2) + "</a>"


body = re.sub(r'(<a href="[^"]*"[^>]*>)(.*?)</a>', anchor_element, body, flags=re.DOTALL)


def picture(match):
    source = html.unescape(match.group(1))
    types = {".png": "image/png", ".svg": "image/svg+xml"}
    path = (document.parent / source).resolve()
    if path.suffix not in types:
        fail(f"no data: type for the picture {source}")
    if not path.is_file():
        fail(f"no picture {source}")
    data = base64.b64encode(path.read_bytes()).decode()
    return f'src="data:{types[path.suffix]};base64,{data}"'


body = re.sub(r'src="([^":]*)"', picture, body)

title = next((line[2:] for line in document.read_text().splitlines() if line.startswith("# ")), "")
if not title:
    fail("no title (a first-level heading)")
style = [
    "body { max-width: 46em; margin: 1em auto; padding: 0 1em; font: 1.05em/1.5 sans-serif; }",
    "img { max-width: 100%; height: auto; }",
    "pre, code { font-family: monospace; background: #f2f2f2; }",
    "pre { padding: 0.5em; overflow-x: auto; }",
    "table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 0.2em 0.5em; }",
]
with open(out, "w", encoding="utf-8") as page:
    page.write("\n".join([
        "<!DOCTYPE html>", f'<html lang="{lang}">', "<head>", '<meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        f"<title>{html.escape(title, quote=False)}</title>", "<style>", *style, "</style>",
        "</head>", "<body>", body, "</body>", "</html>", ""]))
PYTHON
mv "$page.tmp" "$page"
