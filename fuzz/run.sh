#!/usr/bin/env bash
# Builds the reader fuzzer natively and runs it.
#   fuzz/run.sh [SECONDS]     (default 600; 0 runs until stopped)
# Work folder: build/fuzz (PB_BUILD/fuzz); findings land in its crashes/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${PB_BUILD:-$root/build}/fuzz"
seconds="${1:-600}"
command -v clang++ >/dev/null || { echo "needs clang (apt-get install clang)"; exit 1; }
CXX=clang++ cmake -S "$root/fuzz" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/build" >/dev/null
mkdir -p "$work/corpus" "$work/crashes"
"$work/build/pbdb_seed_maker" "$work/corpus"
args=(-max_len=65536 -timeout=10 -artifact_prefix="$work/crashes/" -print_final_stats=1)
[ "$seconds" != 0 ] && args+=(-max_total_time="$seconds")
exec "$work/build/pbdb_reader_fuzzer" "${args[@]}" "$work/corpus"
