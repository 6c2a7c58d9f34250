# The storage library as it was before every change was flushed (git commit
# 2ffad02), built once in a folder of its own outside the source tree, for
# the test that opens books written by this library with it. Source after
# setup.sh. pb_earlier_library prints the path of its cvnpbdb.dll, or
# nothing when git or that commit is not at hand.

PB_EARLIER_COMMIT=2ffad02

pb_earlier_library() {
    local dir="${TMPDIR:-/tmp}/phonebook-earlier-library-$PB_EARLIER_COMMIT"
    local dll="$dir/build/bin/cvnpbdb.dll"
    if [ ! -f "$dll" ]; then
        git -C "$PB_ROOT" cat-file -e "$PB_EARLIER_COMMIT^{commit}" 2>/dev/null || return 0
        rm -rf "$dir"
        mkdir -p "$dir/src"
        git -C "$PB_ROOT" archive "$PB_EARLIER_COMMIT" | tar -x -C "$dir/src"
        cmake -S "$dir/src" -B "$dir/build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$dir/src/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 || return 0
        cmake --build "$dir/build" --target cvnpbdb >/dev/null 2>&1 || return 0
    fi
    printf '%s\n' "$dll"
}
