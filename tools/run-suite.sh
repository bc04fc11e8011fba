#!/usr/bin/env bash
# make test's last step: every test of every build folder in one ctest run (the test preset),
# with SLOTS_PER_PROCESSOR slots for each of the machine's JOBS processors; then one line that
# counts the retries a third-party fault forced, and names each.
#   run-suite.sh JOBS SLOTS_PER_PROCESSOR
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$1 slots=$(($1 * $2))
# Where each retry a test makes is written (tests/support/retrylog.h, note-retry.sh).
export CHESS_RETRY_LOG=$PWD/build/retries.log
log=$CHESS_RETRY_LOG
rm -f "$log"

# A run stopped midway (Ctrl+C, a killed test) leaves no Wine server behind, whose prefix the
# next run makes anew; the displays, buses and compositors end with the tests that started them.
stop_wine() {
    local prefix
    find build* -maxdepth 5 -name system.reg -printf '%h\n' 2>/dev/null | while read -r prefix; do
        WINEPREFIX=$PWD/$prefix wineserver --kill 2>/dev/null || true
    done
}
trap stop_wine EXIT
trap 'exit 130' INT TERM

started=$(date +%s)
ctest --preset test -j "$slots"
status=$?
echo "make test: $(($(date +%s) - started)) s of tests on $jobs processors, $slots slots"
retried=0
[ ! -s "$log" ] || retried=$(wc -l <"$log")
echo "retried: $retried"
[ "$retried" -eq 0 ] || sed 's/^/  /' "$log"
exit $status
