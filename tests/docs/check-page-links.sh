#!/usr/bin/env bash
# A page's links as render-guide.sh writes them for where it is shipped: to a page shipped beside
# it by that page's name, its anchor kept; to a heading of its own; a link to a file that is not
# shipped dropped, its text kept.
#   check-page-links.sh SOURCE_DIR PAGE.html
set -euo pipefail
source=$1 page=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
"$source/tools/render-guide.sh" --lang en --page tests/docs/other-page.txt=other.html \
    "$source/tests/docs/page-links.txt" "$page"

grep -qF '<h2 id="a-heading">A heading</h2>' "$page" || fail "the heading has no anchor"
grep -qF '<a href="other.html#its-heading">' "$page" || fail "the other page's link is not rewritten"
grep -qF '<a href="#a-heading">this heading</a>' "$page" || fail "the page's own link is changed"
grep -qF 'the licence, LICENSE in the source' "$page" || fail "a dropped link lost its text"
! grep -q 'href="[^"]*LICENSE' "$page" || fail "the link to a file that is not shipped stays"
echo "links written for where the page is shipped"
