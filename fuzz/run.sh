#!/usr/bin/env bash
# Native fuzzing (clang, libFuzzer, address and undefined-behaviour
# sanitizers) of the code that reads outside input:
#   pbdb_reader        the phonebook file reader
#   pbdb_salvage       the recovery of a damaged book (pbtool recover)
#   import_decoding    the import's text decoding and UTF-8 conversions
#   import_delimited   delimited text, heading rows, the entry rules
#   import_vcard       vCard files
#   import_ldif        LDIF files, their lists and groups
#   import_engine      the whole import on a book in memory, and its export read back
# Every *_fuzzer that CMakeLists.txt builds runs: a reader added to its
# IMPORT_READERS list (with its entry in ImportFuzzer.cpp) runs here too.
#
#   fuzz/run.sh [SECONDS] [FUZZER...]    SECONDS for each (default 600;
#                                        0 runs the first one until stopped)
#
# Inputs are as large as real files (limits below), each with a time limit
# that linear reading passes many times over under the sanitizers and
# reading that goes back over the input fails at a few megabytes, and with
# memory bounded. Before fuzzing, each fuzzer reads the regression inputs
# that the seed makers write, under the same limits: files that readers
# once took minutes over.
#
# Work folder PB_FUZZ_DIR (default PB_BUILD/fuzz, else build/fuzz): build/,
# seeds/, regress/, corpus/NAME/ (kept from run to run, up to 1 GiB),
# findings/NAME/ (inputs that crashed, timed out or ran out of memory),
# NAME.log and NAME.regress.log.
# Prints a line for each fuzzer; exits 1 when anything failed or was found.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${PB_FUZZ_DIR:-${PB_BUILD:-$root/build}/fuzz}"
seconds="${1:-600}"
shift $(( $# > 0 ? 1 : 0 ))
command -v clang++ >/dev/null || { echo "needs clang (apt-get install clang)"; exit 1; }

# Largest input, seconds an input may take, MB of memory in all and in one
# allocation, and the seeds it starts from. The limit in all takes in the
# corpus, which libFuzzer holds in memory: a quarter of an hour gathers
# about 800 MB of books.
limits() {
    case "$1" in
        pbdb_*) echo "8388608 20 4096 256 pbdb" ;;
        import_*) echo "4194304 40 2048 512 import" ;;
        *) echo "unknown fuzzer $1" >&2; return 1 ;;
    esac
}

CXX=clang++ cmake -S "$root/fuzz" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; exit 1; }
rm -rf "$work/seeds" "$work/regress"
mkdir -p "$work/seeds/pbdb" "$work/seeds/import" "$work/regress/pbdb" "$work/regress/import"
"$work/build/pbdb_seed_maker" "$work/seeds/pbdb" || exit 1
"$work/build/pbdb_seed_maker" --tail 4194304 "$work/regress/pbdb/frame-headers-4m" || exit 1
"$work/build/import_seed_maker" "$root/tests/exchange/fixtures" "$work/seeds/import" || exit 1
"$work/build/import_seed_maker" --slow "$work/regress/import" || exit 1

fuzzers=("$@")
if [ ${#fuzzers[@]} -eq 0 ]; then
    for f in "$work"/build/*_fuzzer; do fuzzers+=("$(basename "$f" _fuzzer)"); done
fi

stat() { grep -m1 "^stat::$1:" "$2" | awk '{print $2}'; }

status=0
for name in "${fuzzers[@]}"; do
    read -r max_len timeout rss malloc seeds < <(limits "$name") || { status=1; continue; }
    bin="$work/build/${name}_fuzzer"
    log="$work/$name.log"
    limit_args=(-timeout="$timeout" -rss_limit_mb="$rss" -malloc_limit_mb="$malloc")
    # What runs gathered is kept, up to 1 GiB; beyond, the seeds start again.
    if [ "$(du -sm "$work/corpus/$name" 2>/dev/null | cut -f1)" -gt 1024 ] 2>/dev/null; then
        echo "$name: corpus over 1 GiB, started again from the seeds"
        rm -rf "$work/corpus/$name"
    fi
    mkdir -p "$work/corpus/$name" "$work/findings/$name"
    : >"$work/$name.regress.log"
    for input in "$work/regress/$seeds"/*; do
        if ! "$bin" "${limit_args[@]}" "$input" >"$log" 2>&1; then
            echo "$name: REGRESSION $(basename "$input") ($(du -h "$input" | cut -f1)):" \
                 "$(grep -m1 -oE '(ERROR|WARNING): [A-Za-z]+: [a-zA-Z0-9 -]+' "$log")"
            status=1
        fi
        cat "$log" >>"$work/$name.regress.log"
    done
    # Inputs over half the limit are kept too (slow-unit-*) and named below.
    args=(-max_len="$max_len" "${limit_args[@]}" -report_slow_units=$(( timeout / 2 )) -len_control=0
          -print_final_stats=1 -artifact_prefix="$work/findings/$name/")
    [ "$seconds" != 0 ] && args+=(-max_total_time="$seconds")
    started=$(date +%s)
    "$bin" "${args[@]}" "$work/corpus/$name" "$work/seeds/$seeds" >"$log" 2>&1
    code=$?
    ran=$(( $(date +%s) - started ))
    runs=$(stat number_of_executed_units "$log")
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
    printf '%s: %s runs in %s s, largest input %s bytes, slowest %s ms (an input of %s bytes), peak memory %s MB\n' \
        "$name" "${runs:-?}" "$ran" "$(stat largest_input_bytes "$log")" "$(stat slowest_input_ms "$log")" \
        "$(stat slowest_input_bytes "$log")" "$(stat peak_rss_mb "$log")"
    slow=$(grep -oE 'Test unit written to [^ ]*slow-unit-[^ ]+' "$log" | cut -d' ' -f5 | tr '\n' ' ')
    [ -n "$slow" ] && echo "$name: SLOW inputs (over $(( timeout / 2 )) s): $slow"
    if [ $code -ne 0 ]; then
        echo "$name: FOUND $(grep -m1 -oE '(ERROR|WARNING): [A-Za-z]+: [a-zA-Z0-9 -]+' "$log")," \
             "input $(grep -oE 'Test unit written to [^ ]+' "$log" | tail -n1 | cut -d' ' -f5) (log $log)"
        status=1
    fi
done
exit $status
