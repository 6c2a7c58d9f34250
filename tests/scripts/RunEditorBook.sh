#!/usr/bin/env bash
# The run command's phonebook as the editor sees it. By default a copy of the
# sample in the Wine user's Documents folder, which the editor lets the user
# change (New entry enabled), made only when there is none, so a user's own
# copy stays as it is; with PB_SHARED=1 the build's sample on drive Z:, a
# shared book (New entry disabled). Runs inside the test session of
# scripts/run-tests.sh (its display, prefix and wineserver).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/editor-book.sh"

new_entry=1398  # the main window's New entry button (resources/MainDialogRes.h)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The editor on `book`: whether New entry is enabled in its window (0 when
# it is, 3 when not, 1 when no window came).
enabled_in_editor() {
    local book="$1" editor status=0
    pb_editor_command "$book"
    "${PB_EDITOR_COMMAND[@]}" >/dev/null 2>&1 </dev/null &
    editor=$!
    if "$PB_WINE" "$PB_BIN/wintool.exe" wait-main 30000 >/dev/null 2>&1; then
        "$PB_WINE" "$PB_BIN/wintool.exe" enabled "$new_entry" >/dev/null 2>&1 || status=$?
        "$PB_WINE" "$PB_BIN/wintool.exe" close-main >/dev/null 2>&1 || true
    else
        status=1
    fi
    wait "$editor" 2>/dev/null || true
    return $status
}

# A name of this run's own, so the user's copy of the sample is never touched.
name="run-editor-check-$$.cpb2"
copy=""
trap '[ -z "$copy" ] || rm -f "$copy"' EXIT

book=$(pb_editor_book "$name") || { echo "FAILED: no book"; exit 1; }
echo "the run command's book: $book"
case "$book" in
    [Cc]:\\users\\*\\Documents\\"$name") ;;
    # Nothing below may write to a book that is not this run's own copy.
    *) echo "FAILED: not in the user's Documents folder on C: ($book)"; exit 1 ;;
esac
copy=$("$PB_WINE" winepath -u "$book" 2>/dev/null | tr -d '\r')
if ! cmp -s "$copy" "$PB_BUILD/samples/sample.cpb2"; then fail "the copy is not the sample"; fi

status=0
enabled_in_editor "$book" || status=$?
[ "$status" = 0 ] || fail "New entry is not enabled on the user's copy (wintool: $status)"

# The user's own book under that name stays as it is.
"$PB_WINE" "$PB_BIN/pbtool.exe" sample "$book" 3 0 >/dev/null 2>&1 || fail "pbtool could not write the copy"
cp "$copy" "$copy.kept"
pb_editor_book "$name" >/dev/null || fail "no book the second time"
if ! cmp -s "$copy" "$copy.kept"; then fail "the user's copy was replaced"; fi
rm -f "$copy.kept"

shared=$(PB_SHARED=1 pb_editor_book "$name") || { echo "FAILED: no shared book"; exit 1; }
echo "with PB_SHARED=1: $shared"
[ "$shared" = "$(pb_winpath "$PB_BUILD/samples/sample.cpb2")" ] || fail "PB_SHARED=1 does not open the build's sample"
status=0
enabled_in_editor "$shared" || status=$?
[ "$status" = 3 ] || fail "New entry is not disabled on the shared sample (wintool: $status)"

[ "$failures" = 0 ] && echo "PASSED"
exit "$failures"
