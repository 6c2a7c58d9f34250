#!/usr/bin/env bash
# Builds the editor and runs it on your own copy of the bundled sample
# phonebook (in the Wine user's Documents folder, made the first time), in a
# real window: on your X display when there is one, else on an Xvfb of its
# own. Saves a screenshot of the window and says where it is.
# PB_LANG=he_IL.UTF-8 runs it in Hebrew (right to left).
# PB_SHARED=1 opens the build's sample itself, on a drive the editor counts
# as a network place: a shared book, shown read-only.
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/editor-book.sh"

pb_install_packages
pb_build

headless=""
[ -z "${DISPLAY:-}" ] && headless=1
trap pb_wine_stop EXIT
pb_wine_start

book=$(pb_editor_book) || book=""
if [ -n "$book" ]; then
    echo "Phonebook: $book"
else
    echo "No sample phonebook: the editor starts empty." >&2
fi
locale="${PB_LANG:-en_US.UTF-8}"
shots="$PB_BUILD/screenshots"
mkdir -p "$shots"
shot="$shots/editor-${locale%%.*}.png"

# Without a window manager Wine draws the title bars itself.
pb_editor_command "$book"
"${PB_EDITOR_COMMAND[@]}" >/dev/null 2>&1 &
editor=$!

if geometry=$("$PB_WINE" "$PB_BIN/wintool.exe" wait-main 30000 2>/dev/null | tr -d '\r'); then
    xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop "$geometry" +repage "$shot"
    echo "Screenshot of the editor: $shot"
else
    echo "The editor's window did not come up." >&2
fi

if [ -n "$headless" ]; then
    "$PB_WINE" "$PB_BIN/wintool.exe" close-main >/dev/null 2>&1 || true
    sleep 1
    kill "$editor" 2>/dev/null || true
    wait "$editor" 2>/dev/null || true
else
    echo "The editor is running on $DISPLAY; close its window to end."
    wait "$editor" || true
fi
