#!/usr/bin/env bash
# A Wine prefix of a build's own for its tests: made fresh before them, removed after them.
# `copy` makes it a copy of a prefix made before, in a second where Wine takes half a minute of
# both cores to make one. `make` copies too when CHESS_MADE_WINEPREFIX names a prefix made by
# this script: make test makes one for the tests of every build folder.
#   wineprefix.sh make|remove PREFIX
#   wineprefix.sh copy PREFIX MADE_PREFIX
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all
# A run stopped midway may have left the prefix's server running, which would serve the new
# prefix from the old one's state.
[ "$1" = remove ] || [ ! -d "$WINEPREFIX" ] || wineserver --kill 2>/dev/null || true
case $1 in
    make)
        rm -rf "$WINEPREFIX"
        if [ -n "${CHESS_MADE_WINEPREFIX:-}" ]; then
            cp -a "$CHESS_MADE_WINEPREFIX" "$WINEPREFIX"
            exit
        fi
        # No display: the prefix is made without the window Wine would show meanwhile. Made by
        # the 64-bit loader where it is apart from `wine`, which would start 32-bit Wine first
        # for nothing; 32-bit Wine's half of the prefix is made all the same.
        loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
        [ -x "$loader" ] || loader=wine
        env -u DISPLAY "$loader" wineboot --init
        wineserver --wait
        ;;
    copy)
        rm -rf "$WINEPREFIX"
        cp -a "$3" "$WINEPREFIX"
        ;;
    remove)
        wineserver --kill 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        ;;
    *)
        echo "usage: wineprefix.sh make|remove PREFIX, or copy PREFIX MADE_PREFIX" >&2
        exit 2
        ;;
esac
