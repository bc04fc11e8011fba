# What the Wine tests of the installer packages share; sourced, with WINEPREFIX set to a prefix
# made for the test and NAME to the name the packages give the program.
: "${WINEPREFIX:?set WINEPREFIX to a prefix made for this test}"
# No menu entries written into the home folder; arguments and output in UTF-8.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
program_dir="$WINEPREFIX/drive_c/Program Files/chess-binary-sum"

# msiexec without a display, so that no window of its own appears anywhere.
msiexec() {
    local status=0
    env -u DISPLAY wine msiexec "$@" || status=$?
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
    if wine reg export "$(uninstall_key "$1")" "$file" /y >/dev/null 2>&1; then
        iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
    fi
    rm -f "$file"
}
# The shortcut under the name the package gives it, in whichever Start menu Wine resolves the
# package's ProgramMenuFolder to: Wine 8 takes the user's even for a per-machine install.
shortcuts() { find "$WINEPREFIX/drive_c" -path "*/Start Menu/Programs/$NAME.lnk"; }
