#!/usr/bin/env bash
# Makes a screenshot of every window and dialog of the program, in English
# and in Hebrew (right to left), into docs/screenshots/<language>/, and of
# the main window and the entry dialog at 144 dpi into
# docs/screenshots/<language>-144dpi/. The windows are the real ones, from
# the real templates, brought up by the program's own commands
# (tests/screenshots/ScreenshotTour.cpp).
# PB_DPI=144 makes the whole set at that dpi only, into <language>-144dpi/.
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/directory-server.sh"

pb_install_packages
pb_build

out="$PB_ROOT/docs/screenshots"
work="$PB_BUILD/screenshots/tour"
dpi_key='HKCU\Control Panel\Desktop'

dpi_set=""
pb_screenshots_dpi() {
    dpi_set="$1"
    if [ "$1" = 96 ]; then
        "$PB_WINE" reg delete "$dpi_key" /v LogPixels /f >/dev/null 2>&1 || true
    else
        "$PB_WINE" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    fi
}

pb_screenshots_end() {
    # The prefix is the tests' too: back to Windows' default.
    [ -z "$dpi_set" ] || [ "$dpi_set" = 96 ] || pb_screenshots_dpi 96
    pb_wine_stop
    pb_directory_stop
}
trap pb_screenshots_end EXIT
pb_wine_start headless
# The directory's windows show its recipients.
pb_directory_start

failed=0
# pb_screenshots_take dpi filter: one run of the tour per language.
pb_screenshots_take() {
    local dpi="$1" filter="$2" locale language suffix folder bmp
    pb_screenshots_dpi "$dpi"
    suffix=""
    [ "$dpi" = 96 ] || suffix="-${dpi}dpi"
    for locale in en_US he_IL; do
        language="${locale/_/-}"
        folder="$out/$language$suffix"
        # The folder holds exactly what this run makes.
        rm -rf "$work" "$folder" && mkdir -p "$work" "$folder"
        pb_log "screenshots: $language at $dpi dpi"
        if ! env LANG="$locale.UTF-8" LC_ALL="$locale.UTF-8" PB_EXPECT_LANGUAGE="$language" \
            PB_SHOT_FOLDER="$(pb_winpath "$work")" \
            "$PB_WINE" "$PB_BIN/screenshot_tour.exe" --gtest_filter="$filter" >"$work.log" 2>&1; then
            failed=1
            grep -E 'FAILED|Failure|error' "$work.log" >&2 || true
        fi
        for bmp in "$work"/*.bmp; do
            [ -e "$bmp" ] || continue
            # No time stamps in the files, so unchanged windows give unchanged files.
            convert "$bmp" -strip -define png:exclude-chunks=date,time "$folder/$(basename "${bmp%.bmp}").png"
        done
    done
}

if [ -n "${PB_DPI:-}" ]; then
    pb_screenshots_take "$PB_DPI" '*'
else
    pb_screenshots_take 96 '*'
    pb_screenshots_take 144 '*/main_window:*/entry_dialog'
fi

echo "Screenshots: $out"
exit $failed
