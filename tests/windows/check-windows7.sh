#!/usr/bin/env bash
# Reads a Windows program file as Windows 7 SP1's loader would: every DLL and function it
# imports must be one that Windows 7 has (LIST, see windows7-api.txt), and the versions of
# Windows and of the subsystem that its header asks for must be no later than Windows 7's, 6.1.
# Either would make the loader refuse the program before it runs a line.
#   check-windows7.sh EXE MACHINE OBJDUMP LIST    (MACHINE: x86-64 or i386)
set -euo pipefail
exe=$1 machine=$2 objdump=$3 list=$4
private=$("$objdump" -p "$exe")
failures=()

# The header's fields, as objdump names them.
field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$private"; }
for pair in OSystem:Windows Subsystem:subsystem; do
    major=$(field "Major${pair%:*}Version") minor=$(field "Minor${pair%:*}Version")
    [[ $major =~ ^[0-9]+$ && $minor =~ ^[0-9]+$ ]] || {
        failures+=("no ${pair#*:} version in the header")
        continue
    }
    ((major < 6 || (major == 6 && minor <= 1))) \
        || failures+=("the header asks for ${pair#*:} version $major.$minor, later than 6.1")
done

# What Windows 7 has for this machine: "DLL FUNCTION" a line, the DLL in lower case.
known=$(awk -v machine="$machine" '!/^#/ && NF >= 3 && ($3 == "any" || $3 == machine) {
    print tolower($1), $2 }' "$list")
[ -n "$known" ] || { echo "no entries for $machine in $list" >&2; exit 2; }

# Under each "DLL Name:" line, one line an imported function: its hint and its name. A line of
# another form inside the table (an import by ordinal) cannot be checked, so it fails too.
imports=$(awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    dll != "" && /^\tvma:/ { next }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+  [^ ]+$/ { print dll, $3; next }
    # binutils 2.42 and later (2.44 in Debian 13) add an ordinal column, <none> for an import by
    # name, and give the hint in hexadecimal.
    dll != "" && /^\t[0-9a-f]+  <none>  [0-9a-f]+  [^ ]+$/ { print dll, $4; next }
    dll != "" && /^$/ { dll = ""; next }
    dll != "" { print dll, "unreadable:" $0 }
' <<<"$private")
[ -n "$imports" ] || failures+=("no imports found")
while read -r dll function; do
    [ -n "$dll" ] || continue
    grep -qxF "$dll $function" <<<"$known" \
        || failures+=("imports $function from $dll, which Windows 7 SP1 lacks")
done <<<"$imports"

if [ ${#failures[@]} -gt 0 ]; then
    for failure in "${failures[@]}"; do echo "FAIL: $exe: $failure" >&2; done
    exit 1
fi
echo "$exe: $(wc -l <<<"$imports") imports, all in Windows 7 SP1;" \
    "Windows $(field MajorOSystemVersion).$(field MinorOSystemVersion)," \
    "subsystem $(field MajorSubsystemVersion).$(field MinorSubsystemVersion)"
