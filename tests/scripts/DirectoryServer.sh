#!/usr/bin/env bash
# The test directory that scripts/run-tests.sh starts (scripts/lib/
# directory-server.sh), checked with OpenLDAP's own client: what the directory
# tests count on is there. Skips when no directory runs (PB_LDAP_PORT unset).
set -uo pipefail
if [ -z "${PB_LDAP_PORT:-}" ]; then
    echo "no test directory in this run (PB_LDAP_PORT is not set)"
    exit 77
fi
source "$(dirname "$0")/../../scripts/lib/setup.sh"
source "$PB_ROOT/scripts/lib/wine-session.sh"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
ldap="ldap://$PB_LDAP_HOST:$PB_LDAP_PORT/"
base="$PB_LDAP_BASE"

# search URL ARGS...: ldapsearch, LDIF without line folding; its status.
# Every wait has a limit: LDAPTIMEOUT bounds each answer, timeout the rest.
search() {
    local url="$1"; shift
    LDAPTIMEOUT=20 timeout 60 ldapsearch -x -LLL -o ldif-wrap=no -o nettimeout=5 -H "$url" "$@"
}
as_reader() { search "$ldap" -D "$PB_LDAP_USER" -w "$PB_LDAP_PASSWORD" "$@"; }
# count: the entries of an LDIF on standard input.
count() { grep -c '^dn:' || true; }
# value ATTR: the first value of ATTR in an LDIF on standard input, decoded.
value() {
    local line
    line=$(grep -m1 -E "^$1::? " || true)
    case "$line" in
        "$1:: "*) printf '%s' "${line#"$1":: }" | base64 -d ;;
        *) printf '%s' "${line#"$1": }" ;;
    esac
}

# Binds: anonymous and the reader read; a wrong password is refused.
[ "$(search "$ldap" -b "$base" -s base dn | count)" = 1 ] || fail "an anonymous search does not read the base"
[ "$(as_reader -b "$base" -s base dn | count)" = 1 ] || fail "the reader cannot bind and read"
status=0
search "$ldap" -D "$PB_LDAP_USER" -w "wrong-$PB_LDAP_PASSWORD" -b "$base" -s base dn >/dev/null 2>&1 || status=$?
[ "$status" = 49 ] || fail "a wrong password is not refused as invalid credentials (status $status)"
out=$(search "$ldap" -b "$base" "(cn=reader)" userPassword)
case "$out" in *userPassword*) fail "anyone can read the reader's password" ;; esac

# The people, in UTF-8 as they were written.
people="ou=people,$base"
[ "$(search "$ldap" -b "$people" -s one "(objectClass=inetOrgPerson)" dn | count)" = 10 ] ||
    fail "ou=people does not hold the ten people"
entry=$(search "$ldap" -b "$people" "(uid=cohen)" displayName o)
[ "$(value displayName <<<"$entry")" = "דנה כהן" ] || fail "the Hebrew name comes back as '$(value displayName <<<"$entry")'"
[ "$(value o <<<"$entry")" = "חברת הדוגמה" ] || fail "the Hebrew organization comes back wrong"
entry=$(search "$ldap" -b "$people" "(uid=zoe)" displayName o)
[ "$(value displayName <<<"$entry")" = "Zoë Ångström" ] || fail "the accented name comes back wrong"
entry=$(search "$ldap" -b "$people" "(uid=twofax)" facsimileTelephoneNumber)
[ "$(grep '^facsimileTelephoneNumber:' <<<"$entry" | tr '\n' '|')" = \
  "facsimileTelephoneNumber: +1 555 0201|facsimileTelephoneNumber: +1 555 0202|" ] ||
    fail "the two fax numbers are not there in their order"
entry=$(search "$ldap" -b "$people" "(uid=otherfax)" otherFacsimileTelephoneNumber company objectClass)
[ "$(value otherFacsimileTelephoneNumber <<<"$entry")" = "+1 555 0301" ] &&
[ "$(value company <<<"$entry")" = "Side Company" ] || fail "the Active Directory attributes are not there"
# Filters with escaped characters (RFC 4515) find the entries named so.
for filter in '(cn=Star\2aName)' '(cn=Paren \28Office\29)' '(cn=Back\5cslash)'; do
    [ "$(search "$ldap" -b "$people" "$filter" dn | count)" = 1 ] || fail "$filter finds no single entry"
done

# Limits: a plain search stops at 1000; a paged one reads all 20,000.
many="ou=many,$base"
status=0
n=$(search "$ldap" -b "$many" -s one dn 2>/dev/null | count) || status=$?
[ "$n" = 1000 ] || fail "a plain search of ou=many gives $n entries, not 1000"
n=$(search "$ldap" -b "$many" -s one -E pr=1000/noprompt dn | count)
[ "$n" = 20000 ] || fail "a paged search of ou=many gives $n entries"
n=$(as_reader -b "$many" -s one -E pr=1000/noprompt dn | count)
[ "$n" = 20000 ] || fail "a paged search of ou=many as the reader gives $n entries"
n=$(search "$ldap" -b "ou=paging,$base" -s one -E pr=100/noprompt dn | count)
[ "$n" = 250 ] || fail "ou=paging holds $n entries"
n=$(search "$ldap" -b "$base" "(&(objectClass=inetOrgPerson)(|(displayName=*Division 123*)(cn=*Division 123*)(o=*Division 123*)))" dn | count)
[ "$n" = 20 ] || fail "\"Division 123\" matches $n entries"

# TLS: StartTLS on the plain port and ldaps, with the reader's password.
export LDAPTLS_REQCERT=never
[ "$(search "$ldap" -ZZ -D "$PB_LDAP_USER" -w "$PB_LDAP_PASSWORD" -b "$base" -s base dn | count)" = 1 ] ||
    fail "StartTLS does not work"
[ "$(search "ldaps://$PB_LDAP_HOST:$PB_LDAPS_PORT/" -D "$PB_LDAP_USER" -w "$PB_LDAP_PASSWORD" \
      -b "$base" -s base dn | count)" = 1 ] || fail "ldaps does not answer"
unset LDAPTLS_REQCERT

# The silent port takes the connection and never answers; the closed one refuses.
timeout 3 bash -c "exec 3<>/dev/tcp/$PB_LDAP_HOST/$PB_LDAP_SILENT_PORT" 2>/dev/null ||
    fail "the silent port does not accept a connection"
# (ldapsearch's nettimeout bounds only the connect; LDAPTIMEOUT the answer.)
out=$(LDAPTIMEOUT=2 timeout 10 ldapsearch -x -LLL -H "ldap://$PB_LDAP_HOST:$PB_LDAP_SILENT_PORT/" \
      -b "$base" -s base dn 2>&1)
case "$out" in
    *"Timed out"*) ;;
    *) fail "the silent port did not leave the bind unanswered: $out" ;;
esac
if timeout 3 bash -c "exec 3<>/dev/tcp/$PB_LDAP_HOST/$PB_LDAP_CLOSED_PORT" 2>/dev/null; then
    fail "the closed port accepts a connection"
fi

# Restart: a connection made before it is dropped, and the server answers
# again once the control file is gone.
control="${PB_LDAP_CONTROL#[Zz]:}"
control="${control//\\//}"
[ -d "$control" ] || fail "no control folder at $control"
exec 4<>"/dev/tcp/$PB_LDAP_HOST/$PB_LDAP_PORT"
: > "$control/restart"
for _ in $(seq 1 300); do
    [ -e "$control/restart" ] || break
    sleep 0.1
done
if [ -e "$control/restart" ]; then
    fail "the restart file is still there after 30 s"
else
    status=0
    timeout 2 cat <&4 >/dev/null || status=$?
    [ "$status" = 0 ] || fail "the connection made before the restart is still open: no restart"
    [ "$(as_reader -b "$people" "(uid=dana)" dn | count)" = 1 ] || fail "no answer after the restart"
fi
exec 4<&-

# Wine hands the variables on to the program under test.
if [ -f "$WINEPREFIX/system.reg" ]; then
    seen=$(timeout 60 "$PB_WINE" cmd /c echo %PB_LDAP_PORT% 2>/dev/null | tr -d '\r\n')
    [ "$seen" = "$PB_LDAP_PORT" ] || fail "a Wine process sees PB_LDAP_PORT as '$seen'"
fi

[ "$failures" = 0 ] && echo "PASSED"
exit "$failures"
