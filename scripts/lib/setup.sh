# Shared by the run and test commands: installs what is missing on a Debian 12
# machine and builds the project. Source it; it defines functions only.

PB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PB_BUILD="${PB_BUILD:-$PB_ROOT/build}"
PB_BIN="$PB_BUILD/bin"

pb_log() { printf '[phonebook] %s\n' "$*" >&2; }

pb_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Packages the build, the tests and the screenshots need.
PB_PACKAGES="cmake ninja-build python3 g++-mingw-w64-x86-64-posix mingw-w64-tools
binutils-mingw-w64-x86-64 wine64 fonts-wine fonts-dejavu-core xvfb xauth x11-apps
imagemagick googletest nsis python3-fonttools locales slapd ldap-utils openssl"

pb_install_packages() {
    local missing=()
    local p
    for p in $PB_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        pb_log "installing: ${missing[*]}"
        # The tests run a slapd of their own; the package's system instance
        # must never start (its init script honours this file).
        if printf '%s\n' "${missing[@]}" | grep -qx slapd; then
            pb_sudo mkdir -p /etc/ldap
            pb_sudo touch /etc/ldap/noslapd
        fi
        pb_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        pb_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    fi
    pb_install_locales
}

# The languages the tests run in, as locales of the C library: Wine takes the
# character set of file names from them, so names with accents or Hebrew
# letters work only where the locale exists.
pb_install_locales() {
    local l
    for l in en_US de_DE he_IL; do
        if ! locale -a 2>/dev/null | grep -qix "$l.utf8"; then
            pb_log "making the locale $l.UTF-8"
            pb_sudo localedef -i "$l" -c -f UTF-8 "$l.UTF-8" || pb_log "no locale $l.UTF-8 here"
        fi
    done
}

pb_build() {
    if [ ! -f "$PB_BUILD/build.ninja" ]; then
        cmake -S "$PB_ROOT" -B "$PB_BUILD" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$PB_ROOT/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$PB_BUILD" -- -k 0
}

# The Windows form of a Unix path, as Wine sees it (drive Z: is /).
pb_winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
