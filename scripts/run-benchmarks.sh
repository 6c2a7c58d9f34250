#!/usr/bin/env bash
# Builds everything and runs every benchmark under Wine; each prints its
# figures beside the floor it measured in the same run.
set -euo pipefail
source "$(dirname "$0")/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"
source "$PB_ROOT/scripts/lib/directory-server.sh"

pb_install_packages
pb_build

# Wine's theme engine opens the theme and loads its pictures anew for each
# scroll bar it draws: some 20 ms a list refresh on this machine, none of it
# the program's. The keystroke is run a second time with visual styles off
# (Wine reads the setting when a program starts), to show what the program
# itself costs.
theme_key='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
theme_was=""
restore_theme() {
    if [ -n "$theme_was" ]; then
        "$PB_WINE" reg add "$theme_key" /v ThemeActive /t REG_SZ /d "$theme_was" /f >/dev/null 2>&1 || true
    fi
}
trap 'restore_theme; pb_directory_stop; pb_wine_stop' EXIT
pb_wine_start headless
# The directory search is measured against a test directory of its own.
pb_directory_start

cd "$PB_BIN"
run_bench() {
    echo "== ${1%.exe}"
    env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$PB_WINE" "./$1" || echo "(${1%.exe} failed)"
    echo
}
for bench in bench_*.exe; do
    run_bench "$bench"
done

theme_was=$("$PB_WINE" reg query "$theme_key" /v ThemeActive 2>/dev/null | tr -d '\r' |
            awk '$1 == "ThemeActive" {print $3}')
if [ "$theme_was" = 1 ]; then
    "$PB_WINE" reg add "$theme_key" /v ThemeActive /t REG_SZ /d 0 /f >/dev/null 2>&1
    run_bench bench_search_keystroke.exe
    run_bench bench_directory.exe
    restore_theme
fi
