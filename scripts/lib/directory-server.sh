# A throwaway OpenLDAP directory for the test run: a slapd of our own on free
# ports of 127.0.0.1 (plain LDAP with StartTLS, and ldaps) over a database
# made by directory-data.py, a port that accepts and never answers, a closed
# port, and a supervisor that restarts slapd when a test asks. Everything
# lives under $PB_BUILD/directory-server/, so runs of other build trees do not
# meet. pb_directory_stop stops exactly what pb_directory_start started.
# Source after setup.sh; defines functions only.
#
# Exported while it runs (Wine hands them on to the tests): PB_LDAP_HOST,
# PB_LDAP_PORT, PB_LDAPS_PORT, PB_LDAP_SILENT_PORT, PB_LDAP_CLOSED_PORT,
# PB_LDAP_BASE, PB_LDAP_USER, PB_LDAP_PASSWORD, PB_LDAP_CONTROL (the Windows
# path of a folder: a file "restart" there restarts slapd, and is deleted once
# the server answers again).

PB_SLAPD=/usr/sbin/slapd
PB_DIRECTORY_BASE="dc=example,dc=test"
PB_DIRECTORY_RUN=""
PB_DIRECTORY_SUPERVISOR_PID=""
PB_DIRECTORY_LISTENER_PID=""
PB_DIRECTORY_PASSWORD=""
PB_DIRECTORY_EXPORTS="PB_LDAP_HOST PB_LDAP_PORT PB_LDAPS_PORT PB_LDAP_SILENT_PORT
PB_LDAP_CLOSED_PORT PB_LDAP_BASE PB_LDAP_USER PB_LDAP_PASSWORD PB_LDAP_CONTROL"

# pb_directory_config DBDIR [RUNDIR]: slapd.conf on standard output; with
# RUNDIR, the serving form (TLS, pid file, the run's root password).
pb_directory_config() {
    local db="$1" run="${2:-}" schema
    for schema in core cosine inetorgperson; do
        printf 'include "/etc/ldap/schema/%s.schema"\n' "$schema"
    done
    printf 'include "%s"\n' "$PB_ROOT/scripts/lib/directory-test.schema"
    cat <<'CONF'
modulepath /usr/lib/ldap
moduleload back_mdb
loglevel none
# A plain search stops at 1000 entries; paged searches may read everything.
sizelimit size.soft=1000 size.hard=unlimited size.prtotal=unlimited
access to dn.base="" by * read
access to dn.base="cn=Subschema" by * read
access to attrs=userPassword by anonymous auth by * none
access to * by * read
CONF
    if [ -n "$run" ]; then
        printf 'pidfile "%s"\nargsfile "%s"\n' "$run/slapd.pid" "$run/slapd.args"
        printf 'TLSCertificateFile "%s"\nTLSCertificateKeyFile "%s"\n' "$run/server.crt" "$run/server.key"
    fi
    cat <<CONF
database mdb
maxsize 1073741824
suffix "$PB_DIRECTORY_BASE"
rootdn "cn=admin,$PB_DIRECTORY_BASE"
limits users size.soft=1000 size.hard=unlimited size.prtotal=unlimited
limits anonymous size.soft=1000 size.hard=unlimited size.prtotal=unlimited
directory "$db"
index objectClass eq
index cn,displayName,o,sn,uid eq,sub
CONF
    if [ -n "$run" ]; then
        printf 'rootpw %s\n' "$(cat "$run/rootpw.hash")"
    fi
}

# pb_directory_database DBDIR: the test data, loaded once and kept in
# cache-KEY/ while the generator, the schema and the database settings stay the
# same; each run works on its own copy.
pb_directory_database() {
    local db="$1" root="$PB_BUILD/directory-server" key cache
    key=$( { cat "$PB_ROOT/scripts/lib/directory-data.py" "$PB_ROOT/scripts/lib/directory-test.schema"
             pb_directory_config CACHE; } | sha256sum | cut -c1-16)
    cache="$root/cache-$key"
    if [ ! -f "$cache/data.mdb" ]; then
        rm -rf "$root"/cache-*
        mkdir -p "$cache.new"
        pb_directory_config "$cache.new" > "$cache.new/slapd.conf"
        if ! /usr/bin/python3 "$PB_ROOT/scripts/lib/directory-data.py" > "$cache.new/data.ldif" ||
           ! /usr/sbin/slapadd -q -f "$cache.new/slapd.conf" -l "$cache.new/data.ldif" \
                > "$cache.new/slapadd.log" 2>&1; then
            pb_log "the test directory's data could not be loaded (see $cache.new/slapadd.log)"
            return 1
        fi
        rm -f "$cache.new/data.ldif" "$cache.new/lock.mdb"
        mv "$cache.new" "$cache"
    fi
    mkdir -p "$db"
    cp --sparse=always "$cache/data.mdb" "$db/data.mdb"
}

# pb_directory_free_ports N: N ports of 127.0.0.1 that nothing uses now.
pb_directory_free_ports() {
    /usr/bin/python3 - "$1" <<'PY'
import socket, sys
held = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))
PY
}

# pb_directory_answers PORT: whether slapd answers a search there. (nettimeout
# bounds the connect, LDAPTIMEOUT each answer.)
pb_directory_answers() {
    LDAPTIMEOUT=1 timeout 5 ldapsearch -x -LLL -H "ldap://127.0.0.1:$1/" -o nettimeout=1 \
        -b "" -s base namingContexts >/dev/null 2>&1
}

# The supervisor (runs in the background): starts slapd, restarts it when
# control/restart appears, stops it on TERM or when the test run is gone.
# Writes "up" or "failed" to RUN/state after the first start.
pb_directory_supervise() {
    set +e
    local run="$1" port="$2" sport="$3" parent="$4" slapd="" i
    local urls="ldap://127.0.0.1:$port/ ldaps://127.0.0.1:$sport/"
    slapd_start() {
        "$PB_SLAPD" -d 0 -f "$run/slapd.conf" -h "$urls" >>"$run/slapd.log" 2>&1 </dev/null &
        slapd=$!
        for i in $(seq 1 100); do
            pb_directory_answers "$port" && return 0
            kill -0 "$slapd" 2>/dev/null || break
            sleep 0.1
        done
        slapd_stop
        return 1
    }
    slapd_stop() {
        [ -n "$slapd" ] || return 0
        kill "$slapd" 2>/dev/null
        for i in $(seq 1 100); do
            kill -0 "$slapd" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$slapd" 2>/dev/null
        wait "$slapd" 2>/dev/null
        slapd=""
    }
    trap - EXIT
    trap 'slapd_stop; exit 0' TERM INT
    if slapd_start; then echo up > "$run/state"; else echo failed > "$run/state"; exit 1; fi
    while kill -0 "$parent" 2>/dev/null; do
        if [ -e "$run/control/restart" ]; then
            slapd_stop
            # The same ports again; the file stays (and the next round tries
            # again) until the server answers.
            slapd_start && rm -f "$run/control/restart"
        fi
        sleep 0.1
    done
    slapd_stop
}

# pb_directory_prepare RUN: the run's database, passwords, certificate and
# slapd.conf; says why and fails when one cannot be made. Sets
# PB_DIRECTORY_PASSWORD (the reader's).
pb_directory_prepare() {
    local run="$1"
    if ! pb_directory_database "$run/db"; then
        pb_log "no test directory: its data did not load (the directory tests skip)"
        return 1
    fi
    PB_DIRECTORY_PASSWORD=$(openssl rand -hex 16)
    openssl rand -hex 16 | tr -d '\n' > "$run/rootpw"
    /usr/sbin/slappasswd -T "$run/rootpw" > "$run/rootpw.hash"
    printf '%s' "$PB_DIRECTORY_PASSWORD" > "$run/reader.pw"
    printf 'dn: cn=reader,%s\nchangetype: modify\nreplace: userPassword\nuserPassword: %s\n' \
        "$PB_DIRECTORY_BASE" "$(/usr/sbin/slappasswd -T "$run/reader.pw")" > "$run/reader.ldif"
    rm -f "$run/reader.pw"
    if ! openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=127.0.0.1" \
            -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
            -addext "extendedKeyUsage=serverAuth" \
            -keyout "$run/server.key" -out "$run/server.crt" >/dev/null 2>&1; then
        pb_log "no test directory: openssl made no certificate (the directory tests skip)"
        return 1
    fi
    pb_directory_config "$run/db" "$run" > "$run/slapd.conf"
    if ! /usr/sbin/slapmodify -f "$run/slapd.conf" -l "$run/reader.ldif" >"$run/slapmodify.log" 2>&1; then
        pb_log "no test directory: the reader's password was not set (see $run/slapmodify.log)"
        return 1
    fi
    rm -f "$run/reader.ldif"
}

pb_directory_start() {
    if [ ! -x "$PB_SLAPD" ] || ! command -v ldapsearch >/dev/null || ! command -v openssl >/dev/null; then
        pb_log "no test directory: slapd, ldapsearch or openssl is not installed (the directory tests skip)"
        return 0
    fi
    local root="$PB_BUILD/directory-server" run ports port="" sport="" try old mask i
    mkdir -p "$root"
    # Folders of earlier runs whose shell is gone.
    for old in "$root"/run-*; do
        [ -d "$old" ] || continue
        kill -0 "${old##*/run-}" 2>/dev/null || rm -rf "$old"
    done
    run="$root/run-$$"
    rm -rf "$run"
    mkdir -p "$run/control"
    PB_DIRECTORY_RUN="$run"
    # The passwords' files are the run's alone.
    mask=$(umask)
    umask 077
    if ! pb_directory_prepare "$run"; then
        umask "$mask"
        pb_directory_stop keep
        return 0
    fi
    umask "$mask"

    /usr/bin/python3 "$PB_ROOT/scripts/lib/silent-listener.py" "$run/listener.ports" \
        >/dev/null 2>&1 </dev/null &
    PB_DIRECTORY_LISTENER_PID=$!

    # Free ports may be taken by someone else before slapd binds them: try anew.
    for try in 1 2 3; do
        ports=$(pb_directory_free_ports 2)
        port=${ports% *}
        sport=${ports#* }
        rm -f "$run/state"
        pb_directory_supervise "$run" "$port" "$sport" "$$" >>"$run/supervisor.log" 2>&1 </dev/null &
        PB_DIRECTORY_SUPERVISOR_PID=$!
        while [ ! -s "$run/state" ] && kill -0 "$PB_DIRECTORY_SUPERVISOR_PID" 2>/dev/null; do
            sleep 0.05
        done
        [ "$(cat "$run/state" 2>/dev/null)" = up ] && break
        wait "$PB_DIRECTORY_SUPERVISOR_PID" 2>/dev/null || true
        PB_DIRECTORY_SUPERVISOR_PID=""
    done
    for i in $(seq 1 50); do
        [ -s "$run/listener.ports" ] && break
        sleep 0.1
    done
    if [ -z "$PB_DIRECTORY_SUPERVISOR_PID" ] || [ ! -s "$run/listener.ports" ]; then
        pb_log "no test directory: slapd did not start (see $run/slapd.log; the directory tests skip)"
        pb_directory_stop keep
        return 0
    fi

    export PB_LDAP_HOST=127.0.0.1
    export PB_LDAP_PORT="$port"
    export PB_LDAPS_PORT="$sport"
    read -r PB_LDAP_SILENT_PORT PB_LDAP_CLOSED_PORT < "$run/listener.ports"
    export PB_LDAP_SILENT_PORT PB_LDAP_CLOSED_PORT
    export PB_LDAP_BASE="$PB_DIRECTORY_BASE"
    export PB_LDAP_USER="cn=reader,$PB_DIRECTORY_BASE"
    export PB_LDAP_PASSWORD="$PB_DIRECTORY_PASSWORD"
    PB_LDAP_CONTROL=$(pb_winpath "$run/control")
    export PB_LDAP_CONTROL
    pb_log "test directory on 127.0.0.1: ldap $port, ldaps $sport, silent $PB_LDAP_SILENT_PORT, closed $PB_LDAP_CLOSED_PORT"
}

# pb_directory_stop [keep]: stops what pb_directory_start started and removes
# this run's folder (with "keep", leaves it for its logs).
pb_directory_stop() {
    local pid i var
    for pid in "$PB_DIRECTORY_SUPERVISOR_PID" "$PB_DIRECTORY_LISTENER_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        for i in $(seq 1 150); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    PB_DIRECTORY_SUPERVISOR_PID=""
    PB_DIRECTORY_LISTENER_PID=""
    if [ -n "$PB_DIRECTORY_RUN" ]; then
        # A slapd whose supervisor was killed before it could stop it.
        pid=$(cat "$PB_DIRECTORY_RUN/slapd.pid" 2>/dev/null || true)
        if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null |
                grep -qF "$PB_DIRECTORY_RUN/slapd.conf"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
        [ "${1:-}" = keep ] || rm -rf "$PB_DIRECTORY_RUN"
        PB_DIRECTORY_RUN=""
    fi
    PB_DIRECTORY_PASSWORD=""
    for var in $PB_DIRECTORY_EXPORTS; do unset "$var"; done
}
