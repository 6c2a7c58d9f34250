#!/usr/bin/env bash
# The reliability suite in one command: the storage library's kill, torn-
# write and power-loss tests, books written both ways with the earlier
# library, and the program's kill, damaged-file and long-session tests at
# scale, then the fuzzers of what reads outside input (the file reader, the
# recovery, the import's readers) for a while each.
#   ./scripts/run-reliability.sh [KILLS] [FUZZ-SECONDS]    (defaults 300, and 120 for each fuzzer)
# PB_POWER_IMAGES: files built at each point of the power-loss test (default 64).
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/earlier-library.sh"

kills="${1:-300}"
fuzz_seconds="${2:-120}"
power_images="${PB_POWER_IMAGES:-64}"
PB_PACKAGES="$PB_PACKAGES clang"
pb_install_packages
pb_build
earlier="$(pb_earlier_library)"
earlier_env=()
[ -n "$earlier" ] && earlier_env=(PB_EARLIER_LIBRARY="$(pb_winpath "$earlier")")
trap pb_wine_stop EXIT
pb_wine_start headless

status=0
log="$PB_BUILD/Testing/reliability.log"
mkdir -p "$(dirname "$log")"
echo "== kills, torn writes, power cuts ($power_images files a point), damaged and hostile files, a long session ($kills kills)"
[ -n "$earlier" ] || echo "(the earlier library could not be built: books are not opened with it)"
env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PB_KILL_ROUNDS="$kills" PB_SESSION_ROUNDS=300 PB_TEST_TIMEOUT=3600 \
    PB_POWER_IMAGES="$power_images" "${earlier_env[@]}" \
    ctest --test-dir "$PB_BUILD" -V -R '^(pbdb_tests|reliability_tests)$' --timeout 7200 >"$log" 2>&1 || status=$?
grep -E 'kills|conversions killed|long session|handles|cut files|torn|power cuts|(OK|SKIPPED|FAILED) .*EarlierBooks|\[  (PASSED|FAILED)' "$log" || true

echo "== fuzzers: the file reader, the recovery, the import's readers ($fuzz_seconds s each; logs in $PB_BUILD/fuzz)"
PB_BUILD="$PB_BUILD" "$PB_ROOT/fuzz/run.sh" "$fuzz_seconds" || status=$?

echo "RELIABILITY: $([ $status -eq 0 ] && echo passed || echo FAILED) (details in $log)"
exit $status
