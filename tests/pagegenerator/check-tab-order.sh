#!/usr/bin/env bash
# The page generator keeps the page's controls in the window's tab order, which the browser
# follows from their order in the page: it writes the page from the template as it is and from
# one with no controls at all, and refuses a template that moves one out of that order or
# leaves out any of the window's controls, naming it.
#   check-tab-order.sh GENERATOR.js TEMPLATE
set -euo pipefail
generator=$1 template=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What is done to the template (a sed program), and what the generator must say: nothing, when
# it writes the page, or the start of its reason for refusing.
cases=(
    'as it is||'
    'with no controls, as the manifest|/<main /,/<\/main>/d|'
    'the button before the count box|/^<input id=/{h;d};/^<button id=/G|{{Command1(0).id}} comes before {{Text2.id}}'
    'the output box last|/^<textarea id=/{h;d};/^<\/main>/{x;G}|{{Text2.id}} comes before {{Text1(0).id}}'
    'without the picture|/^<figure id=/d|no control with the id {{Picture1.id}}'
    'without the title, which takes no focus|/^<h1 id=/d|no control with the id {{Label1(0).id}}'
)
for case in "${cases[@]}"; do
    IFS='|' read -r name edit expected <<<"$case"
    sed "$edit" "$template" > "$work/page.html.in"
    if node "$generator" "$work/page.html.in" "$work/page.html" 2> "$work/error"; then
        [ -z "$expected" ] || fail "$name: written, not refused with \"$expected\""
    else
        [ -n "$expected" ] || fail "$name: refused: $(cat "$work/error")"
        grep -qF ": $expected" "$work/error" || fail "$name: refused with \"$(cat "$work/error")\", not \"$expected\""
    fi
done
