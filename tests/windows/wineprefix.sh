#!/usr/bin/env bash
# A Wine prefix of a build's own for its tests: made fresh before them, removed after them.
#   wineprefix.sh make|remove PREFIX
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all
case $1 in
    make)
        rm -rf "$WINEPREFIX"
        # No display: the prefix is made without the window Wine would show meanwhile.
        env -u DISPLAY wine wineboot --init
        wineserver --wait
        ;;
    remove)
        wineserver --kill 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        ;;
    *)
        echo "usage: wineprefix.sh make|remove PREFIX" >&2
        exit 2
        ;;
esac
