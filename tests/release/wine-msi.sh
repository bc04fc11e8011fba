# What the Wine tests of the installer packages share; sourced, with WINEPREFIX set to a prefix
# made for the test, NAME to the name the packages give the program and ARCH to the package's
# machine (x64 or x86).
: "${WINEPREFIX:?set WINEPREFIX to a prefix made for this test}"
# No menu entries written into the home folder; arguments and output in UTF-8.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

# Each package is handled as its own Windows handles it, by Windows' own tools of its width:
# the 64-bit one by 64-bit Wine's loader (`wine` would start 32-bit Wine first, whose tools see
# the 32-bit half of the registry), the 32-bit one by `wine`, in 32-bit Wine. In the 64-bit prefix
# a 32-bit package installs under Program Files (x86), as on 64-bit Windows.
case ${ARCH:?set ARCH to x64 or x86} in
    x64)
        WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
        program_files='Program Files'
        ;;
    x86)
        WINE=$(command -v wine)
        program_files='Program Files (x86)'
        ;;
    *) fail "ARCH must be x64 or x86, not $ARCH" ;;
esac
export WINE
[ -x "$WINE" ] || fail "no Wine for $ARCH packages: $WINE"
program_dir="$WINEPREFIX/drive_c/$program_files/chess-binary-sum"
program_path="C:\\$program_files\\chess-binary-sum\\chess-binary-sum.exe"

# msiexec without a display, so that no window of its own appears anywhere.
msiexec() {
    local status=0
    env -u DISPLAY "$WINE" msiexec "$@" || status=$?
    wineserver --wait
    return $status
}
property_of() { # MSI PROPERTY
    msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v key="$2" '$1 == key { print $2 }'
}
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# The entry in the list of installed programs of a product code, as "Name"="value" lines.
uninstall_entry() {
    local file
    file=$(mktemp)
    if "$WINE" reg export "$(uninstall_key "$1")" "$file" /y >/dev/null 2>&1; then
        iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
    fi
    rm -f "$file"
}
# The shortcut under the name the package gives it, in whichever Start menu Wine resolves the
# package's ProgramMenuFolder to: Wine 8 takes the user's even for a per-machine install.
shortcuts() { find "$WINEPREFIX/drive_c" -path "*/Start Menu/Programs/$NAME.lnk"; }
