#!/usr/bin/env bash
# How this machine comes to run 32-bit x86 programs, from what tools/enable-i386.sh found:
#   i386-branch.sh NATIVE BINFMT        each yes or no
#   NATIVE  the kernel runs an i386 program itself, with no interpreter registered for it
#   BINFMT  binfmt_misc is mounted, or can be, so that QEMU can be registered as one
# Prints native, qemu or none. Only a decision: it probes and changes nothing, so that a test
# can give it every answer.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: i386-branch.sh NATIVE BINFMT" >&2; exit 2; }
for answer in "$@"; do
    case $answer in yes | no) ;; *) echo "i386-branch.sh: '$answer' is neither yes nor no" >&2; exit 2 ;; esac
done
if [ "$1" = yes ]; then
    echo native
elif [ "$2" = yes ]; then
    echo qemu
else
    echo none
fi
