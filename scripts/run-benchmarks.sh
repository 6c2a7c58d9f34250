#!/usr/bin/env bash
# Builds everything and runs every benchmark under Wine; each prints its
# figures beside the floor it measured in the same run.
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"

pb_install_packages
pb_build
trap pb_wine_stop EXIT
pb_wine_start headless

cd "$PB_BIN"
for bench in bench_*.exe; do
    echo "== ${bench%.exe}"
    env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$PB_WINE" "./$bench" || echo "(${bench%.exe} failed)"
    echo
done
