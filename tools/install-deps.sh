#!/usr/bin/env bash
# Installs what a make command needs, and nothing when all is there already. Each make target
# names its own set; a set takes in the smaller ones it rests on.
#   install-deps.sh SET...
#   install-deps.sh --list SET...    names the packages and installs nothing
#   run       build and run the Qt program
#   check     also configure every test and run the core's and the offscreen window's
#   test      also the tests on real displays, the accessibility bus, the screen reader and the
#             static checks
#   lint      the static checks alone
#   windows   the Windows programs, cross-built, and Wine to run them
#   web       the web page, compiled with Emscripten
#   test-web  the browsers the page's tests and benchmark drive
#   release, fuzz, bench, pictures    what those make targets add
# Debian and Ubuntu only; elsewhere it names the packages and stops.
set -euo pipefail

packages=()
# Taken without the packages they merely recommend, which would add hundreds of megabytes.
lean_packages=()
# Taken from Debian 12's backports, at the version pinned below.
from_backports=()

add_set() {
    case "$1" in
    run)
        packages+=(
            cmake make g++            # the build
            qt6-base-dev              # Qt 6 Widgets and QtTest, with the xcb and offscreen platforms
            libfast-float-dev         # the exact, locale-free reading of the typed count (header-only)
            fonts-liberation2         # the metric twin of Times New Roman, so texts fit their boxes
            fonts-dejavu-core         # a fallback face with wide coverage
            qt6-wayland               # the program on Wayland, natively
        )
        ;;
    # Configuring the tests looks for all of these, even where only some tests run.
    check)
        add_set run
        packages+=(
            doctest-dev               # the core's tests, in plain C++ for every compiler
            python3                   # the documents' check
            libwayland-dev pkg-config # our virtual keyboard and mouse for the compositor
            libxcb1-dev               # reading an X display's windows as they come and go
            libatspi2.0-dev           # reading the program as a screen reader does
            desktop-file-utils appstream  # validating the launcher and the software-centre entry
            dpkg-dev lintian          # building the Debian package (dpkg-shlibdeps) and checking it
            binutils-mingw-w64-x86-64 # windres, to check the Windows resource script
            cmark-gfm                 # the Bulgarian guide rendered as a page, tables included
        )
        ;;
    displays)
        packages+=(
            xvfb xauth                # a virtual X display for tests and screenshots
            icewm                     # a light window manager that honours Motif hints
            xdotool xclip x11-utils   # real input, the real clipboard, window properties
            imagemagick               # screenshots of the real window
            qt6-gtk-platformtheme     # the platform theme GNOME's settings load
            at-spi2-core              # the accessibility bus
            dbus-daemon dbus-bin      # a session bus of the tests' own, and dbus-send to ask it
        )
        lean_packages+=(sway grim wl-clipboard)  # a Wayland compositor, its screenshots and clipboard
        ;;
    lint) packages+=(clang-format clang-tidy cppcheck) ;;
    # Orca, the screen reader, speaks the program and the page in the tests; its speech is read
    # from its own log, so no voice or sound card is needed.
    test) add_set check; add_set displays; add_set lint; lean_packages+=(orca) ;;
    # The Windows programs and their tests: Wine runs both, the 32-bit one in 32-bit Wine (see
    # tools/enable-i386.sh); icoutils read their icons and resources; the accessibility probe
    # runs on a virtual display.
    windows)
        packages+=(cmake make doctest-dev libfast-float-dev icoutils xvfb xauth)
        packages+=(nlohmann-json3-dev)  # the accessibility probe's expectations read from JSON
        lean_packages+=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386)
        ;;
    web)
        packages+=(cmake make doctest-dev libfast-float-dev)
        lean_packages+=(emscripten)  # the core built for WebAssembly, with Node to test it
        ;;
    # The page's browser tests, in three engines: Debian's Chromium and Firefox, driven from Node
    # through puppeteer-core (Firefox over WebDriver BiDi), and WebKitGTK's WebDriver, which has
    # no headless mode and runs on the virtual display with IceWM above. Some sources of Node
    # bring npm with it; Debian packages it apart.
    test-web)
        packages+=(xvfb xauth icewm)
        lean_packages+=(chromium firefox-esr webkit2gtk-driver)
        command -v npm >/dev/null 2>&1 || lean_packages+=(npm)
        ;;
    # The release: the Windows Installer packages (wixl builds them, msibuild and msiinfo edit
    # and read them), a stopped clock for building them, the web site's archive; its tests
    # install the packages under Wine and unpack the archive.
    release)
        add_set check
        packages+=(wixl msitools faketime zip unzip)
        lean_packages+=(wine wine64 wine32:i386)
        # Signing it: the keys checked (openssl), the sums and the apt repository signed (gpg,
        # apt-ftparchive); its tests check them as users do (gpgv, apt served by python3, dpkg
        # unpacking without root under fakeroot).
        packages+=(openssl gpg gpgv apt-utils python3 fakeroot)
        from_backports+=(osslsigncode)
        ;;
    fuzz) add_set check; packages+=(clang libclang-rt-dev) ;;  # libFuzzer, clang's sanitizers
    bench)  # peak memory, strip, windows mapped, on a virtual display
        add_set check; add_set displays; packages+=(time binutils)
        ;;
    pictures) add_set check; packages+=(qt6-svg-dev icoutils) ;;  # SVG, and the Windows icon
    *)
        echo "install-deps.sh: no package set '$1'" >&2
        exit 2
        ;;
    esac
}
list=false
[ "${1:-}" != --list ] || { list=true; shift; }
[ $# -gt 0 ] || { echo "usage: install-deps.sh [--list] SET..." >&2; exit 2; }
for set in "$@"; do
    add_set "$set"
done
if $list; then
    printf '%s\n' "${packages[@]}" "${lean_packages[@]}" "${from_backports[@]}" | sort -u
    exit 0
fi

# Authenticode signing with osslsigncode 2.9, from Debian 12's backports: bookworm's own 2.5
# signs the same file into other bytes, and a signed release is the same bytes only from the
# same osslsigncode.
osslsigncode_version=2.9
backported=()
if [ ${#from_backports[@]} -ne 0 ]; then
    case $(dpkg-query -W -f='${Version}' osslsigncode 2>/dev/null || true) in
        "$osslsigncode_version"-*) ;;
        *) backported+=(osslsigncode) ;;
    esac
fi

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "This is not a Debian or Ubuntu system. Install the equivalents of these packages," >&2
    echo "then run the command again: ${packages[*]} ${lean_packages[*]}" >&2
    exit 1
fi

missing_from() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] || echo "$package"
    done
}
# 32-bit Wine: the machine must run 32-bit programs before an i386 package is installed, and
# again after every reboot, which undoes that.
if printf '%s\n' "${lean_packages[@]}" | grep -q ':i386$'; then
    "$(dirname "$0")/enable-i386.sh"
fi

mapfile -t missing < <(missing_from "${packages[@]}" | sort -u)
mapfile -t missing_lean < <(missing_from "${lean_packages[@]}" | sort -u)
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && [ ${#backported[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || {
        echo "Not root and no sudo: install these packages, then run again: ${missing[*]} ${missing_lean[*]}" >&2
        exit 1
    }
    as_root=(sudo)
fi

echo "Installing: ${missing[*]} ${missing_lean[*]} ${backported[*]}"
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
backports=()
if [ ${#backported[@]} -ne 0 ]; then
    suite=$("$(dirname "$0")/backports.sh")
    [ -z "$suite" ] || backports=(-t "$suite")
fi
"${apt_get[@]}" update -q
[ ${#missing[@]} -eq 0 ] || "${apt_get[@]}" install -y -q "${missing[@]}"
[ ${#missing_lean[@]} -eq 0 ] || "${apt_get[@]}" install -y -q --no-install-recommends "${missing_lean[@]}"
if [ ${#backported[@]} -ne 0 ]; then
    "${apt_get[@]}" install -y -q --no-install-recommends "${backports[@]}" "${backported[@]}"
    installed=$(dpkg-query -W -f='${Version}' osslsigncode)
    [[ $installed == "$osslsigncode_version"-* ]] || {
        echo "osslsigncode $installed is installed, not $osslsigncode_version: signed releases" \
            "would not be the same bytes as everyone else's" >&2
        exit 1
    }
fi
