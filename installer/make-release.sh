#!/usr/bin/env bash
# Makes the release folder and its installer from a clone, installing what is
# missing first: build/release/CorvanePhonebook/ and
# build/release/CorvanePhonebookSetup.exe. Builds only what ships, not the
# tests. ./scripts/run-tests.sh -R release checks both under Wine.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/setup.sh"

pb_install_packages
if [ ! -f "$PB_BUILD/build.ninja" ]; then
    cmake -S "$PB_ROOT" -B "$PB_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PB_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$PB_BUILD" --target release

pb_log "release folder: $PB_BUILD/release/CorvanePhonebook ($(du -sh "$PB_BUILD/release/CorvanePhonebook" | cut -f1))"
pb_log "installer:      $PB_BUILD/release/CorvanePhonebookSetup.exe ($(du -sh "$PB_BUILD/release/CorvanePhonebookSetup.exe" | cut -f1))"
