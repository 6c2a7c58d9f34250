#!/usr/bin/env bash
# The reliability suite in one command: the storage library's kill and torn-
# write tests and the program's kill, damaged-file and long-session tests at
# scale, then the file reader's fuzzer for a while.
#   ./scripts/run-reliability.sh [KILLS] [FUZZ-SECONDS]    (defaults 300 and 300)
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"

kills="${1:-300}"
fuzz_seconds="${2:-300}"
PB_PACKAGES="$PB_PACKAGES clang"
pb_install_packages
pb_build
trap pb_wine_stop EXIT
pb_wine_start headless

status=0
log="$PB_BUILD/Testing/reliability.log"
mkdir -p "$(dirname "$log")"
echo "== kills, torn writes, damaged and hostile files, a long session ($kills kills)"
env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PB_KILL_ROUNDS="$kills" PB_SESSION_ROUNDS=300 PB_TEST_TIMEOUT=3600 \
    ctest --test-dir "$PB_BUILD" -V -R '^(pbdb_tests|reliability_tests)$' --timeout 7200 >"$log" 2>&1 || status=$?
grep -E 'kills|conversions killed|long session|handles|cut files|torn|\[  (PASSED|FAILED)' "$log" || true

echo "== the file reader's fuzzer ($fuzz_seconds s)"
PB_BUILD="$PB_BUILD" "$PB_ROOT/fuzz/run.sh" "$fuzz_seconds" 2>&1 | grep -E '^(Done|#[0-9]+ +DONE|==[0-9]+==|stat::)' || status=$?

echo "RELIABILITY: $([ $status -eq 0 ] && echo passed || echo FAILED) (details in $log)"
exit $status
