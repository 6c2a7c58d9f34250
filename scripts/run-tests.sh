#!/usr/bin/env bash
# Builds the program and runs every test under Wine, on an X display of its
# own. Installs what is missing on a Debian 12 machine first.
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/directory-server.sh"

pb_install_packages
pb_build

# Tests set their languages themselves; the default is English.
PB_TEST_ENV=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
trap 'pb_directory_stop; pb_small_drive_stop; pb_wine_stop' EXIT
pb_wine_start headless
pb_small_drive_start
pb_directory_start

status=0
log="$PB_BUILD/Testing/last-run.log"
mkdir -p "$(dirname "$log")"
env "${PB_TEST_ENV[@]}" ctest --test-dir "$PB_BUILD" --output-on-failure "$@" 2>&1 | tee "$log" || status=$?
summary=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)
echo "SUMMARY: ${summary:-no tests ran}"
exit $status
