#!/usr/bin/env bash
# Lets this machine run 32-bit x86 programs and install i386 packages (32-bit Wine), and does
# nothing where that is done already. Run before any i386 package is installed: their
# maintainer scripts run i386 programs. It probes the machine, asks tools/i386-branch.sh which
# way to go, and says which:
#   native  the kernel runs 32-bit programs itself (IA-32 emulation): only the i386 architecture
#           is added, and an interpreter an earlier run registered for them is taken away.
#   qemu    the kernel refuses them: QEMU's user-mode emulation runs them, registered with
#           binfmt_misc for i386 ELF files. The registration does not survive a reboot, so it is
#           checked on every run. Wine needs a QEMU that honours MAP_FIXED_NOREPLACE: Debian 12's
#           QEMU 7.2 does not (every Wine process starts for a minute and then fails to map its
#           shared data), the 10.0 of bookworm-backports does.
#   none    neither works (binfmt_misc cannot be mounted, as in some containers): it stops,
#           saying what is missing, before anything is built.
# Debian only; run as root or with sudo.
set -euo pipefail

min_qemu=1:10.0
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
qemu=/usr/bin/qemu-i386

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

# The smallest i386 program: one ELF header, one segment, and exit(0) through int 0x80.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe=$work/exit0
{
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'
    printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000'
    printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000'
    printf '\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010'
    printf '\135\000\000\000\135\000\000\000\005\000\000\000\000\020\000\000'
    printf '\270\001\000\000\000\061\333\315\200'
} >"$probe"
chmod +x "$probe"
runs_32bit() { "$probe" 2>/dev/null; }

registered() {
    [ -r "$entry" ] && grep -qx enabled "$entry" && grep -qx "interpreter $qemu" "$entry" \
        && grep -q '^flags: .*F' "$entry"
}

add_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 && return
    "${as_root[@]}" dpkg --add-architecture i386
    "${apt_get[@]}" update -q
    echo "Added the i386 architecture; 32-bit programs run $1"
}

# Native or not is asked with our interpreter out of the way: binfmt_misc's entries come before
# the kernel's own loader, so a registered QEMU would answer for it.
[ ! -e "$entry" ] || echo 0 | "${as_root[@]}" tee "$entry" >/dev/null
native=no
runs_32bit && native=yes
[ -e "$binfmt/register" ] || "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
binfmt_usable=no
[ -e "$binfmt/register" ] && binfmt_usable=yes
branch=$("$(dirname "$0")/i386-branch.sh" "$native" "$binfmt_usable")
case $branch in
native)
    [ ! -e "$entry" ] || echo -1 | "${as_root[@]}" tee "$entry" >/dev/null
    add_i386 "in the kernel itself"
    exit 0
    ;;
none)
    echo "This machine cannot run 32-bit x86 programs, which 32-bit Wine and the tests of the" >&2
    echo "32-bit Windows program need: its kernel has no IA-32 emulation (CONFIG_IA32_EMULATION," >&2
    echo "or ia32_emulation=0 on its command line), and binfmt_misc cannot be mounted here for" >&2
    echo "QEMU to run them instead. Boot a kernel with IA-32 emulation, or give this container" >&2
    echo "binfmt_misc (mount -t binfmt_misc binfmt_misc $binfmt on its host), then run again." >&2
    exit 1
    ;;
esac
[ ! -e "$entry" ] || echo 1 | "${as_root[@]}" tee "$entry" >/dev/null

qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
if [ -z "$qemu_version" ] || dpkg --compare-versions "$qemu_version" lt "$min_qemu"; then
    release_apt=()
    suite=$("$(dirname "$0")/backports.sh")
    [ -z "$suite" ] || release_apt=(-t "$suite")
    "${apt_get[@]}" update -q
    "${apt_get[@]}" install -y -q --no-install-recommends "${release_apt[@]}" qemu-user
    qemu_version=$(dpkg-query -W -f='${Version}' qemu-user)
    if dpkg --compare-versions "$qemu_version" lt "$min_qemu"; then
        echo "QEMU $qemu_version is too old to run 32-bit Wine; $min_qemu or later is needed" >&2
        exit 1
    fi
fi

if ! registered; then
    [ -e "$binfmt/register" ] || "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
    # Another interpreter under the same name (an older QEMU's) gives way to this one.
    [ ! -e "$entry" ] || echo -1 | "${as_root[@]}" tee "$entry" >/dev/null
    # i386 ELF executables and shared objects; F opens QEMU now, so that it is found from any
    # mount namespace, and P hands it the program's own argv[0].
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:$qemu:FP" | "${as_root[@]}" tee "$binfmt/register" >/dev/null
    echo "Registered $qemu for 32-bit x86 programs"
fi
runs_32bit || { echo "A 32-bit program still does not run through $qemu" >&2; exit 1; }
add_i386 "through QEMU $qemu_version"
