#!/usr/bin/env python3
"""Writes the test directory's entries as LDIF (RFC 2849) on standard output.

The same every time: the tests count on these exact names, numbers and
organizations. The reader account comes without a password; the server
script gives it a fresh one at each start.
"""
import base64
import sys

BASE = "dc=example,dc=test"

# (uid, attributes in order). A list holds the values of one attribute in the
# order the server keeps them; objectClass inetOrgPerson is added to each.
PEOPLE = [
    ("dana", [("displayName", "Dana Levi"), ("cn", "Dana Levi"), ("sn", "Levi"),
              ("facsimileTelephoneNumber", "+1 555 0101"), ("o", "Acme Freight"),
              ("telephoneNumber", "+1 555 0100"), ("mail", "dana@example.test")]),
    ("cohen", [("displayName", "דנה כהן"), ("cn", "Dana Cohen"), ("sn", "Cohen"),
               ("facsimileTelephoneNumber", "+972 3 555 0102"), ("o", "חברת הדוגמה")]),
    ("zoe", [("displayName", "Zoë Ångström"), ("cn", "Zoe Angstrom"), ("sn", "Angstrom"),
             ("facsimileTelephoneNumber", "+46 8 555 0103"), ("o", "Örebro Åkeri")]),
    ("twofax", [("displayName", "Tomas Twofax"), ("cn", "Tomas Twofax"), ("sn", "Twofax"),
                ("facsimileTelephoneNumber", ["+1 555 0201", "+1 555 0202"])]),
    ("nofax", [("displayName", "Nora Nofax"), ("cn", "Nora Nofax"), ("sn", "Nofax"),
               ("telephoneNumber", "+1 555 0150")]),
    ("otherfax", [("objectClass", "pbAdPerson"), ("cn", "Olga Otherfax"), ("sn", "Otherfax"),
                  ("otherFacsimileTelephoneNumber", "+1 555 0301"),
                  ("company", "Side Company")]),
    ("star", [("cn", "Star*Name"), ("sn", "Star"), ("facsimileTelephoneNumber", "+1 555 0401")]),
    ("paren", [("cn", "Paren (Office)"), ("sn", "Paren"),
               ("facsimileTelephoneNumber", "+1 555 0402")]),
    ("slash", [("cn", "Back\\slash"), ("sn", "Slash"),
               ("facsimileTelephoneNumber", "+1 555 0403")]),
    ("x1", [("displayName", "Shown Name"), ("cn", "Shown Name"), ("sn", "Name"),
            ("facsimileTelephoneNumber", "+1 555 0501")]),
]


def is_safe(value):
    """Whether RFC 2849 lets the value stand as it is (else it goes base64)."""
    if value == "":
        return True
    if value[0] in " :<" or value[-1] == " ":
        return False
    return all(0 < ord(c) < 128 and c not in "\r\n" for c in value)


def line(name, value):
    if is_safe(value):
        return f"{name}: {value}\n"
    return f"{name}:: {base64.b64encode(value.encode('utf-8')).decode('ascii')}\n"


def entry(dn, attributes):
    text = [line("dn", dn)]
    for name, values in attributes:
        for value in values if isinstance(values, list) else [values]:
            text.append(line(name, value))
    text.append("\n")
    return "".join(text)


def unit(ou):
    return entry(f"ou={ou},{BASE}", [("objectClass", "organizationalUnit"), ("ou", ou)])


def person(ou, uid, attributes):
    # The values of an attribute stay on adjacent lines: slapadd takes a later
    # line of the same name as a new attribute.
    classes = ["inetOrgPerson"] + [v for n, v in attributes if n == "objectClass"]
    rest = [(n, v) for n, v in attributes if n != "objectClass"]
    return entry(f"uid={uid},ou={ou},{BASE}", [("objectClass", classes), ("uid", uid)] + rest)


def numbered(ou, uid, name, fax, org):
    return person(ou, uid, [("cn", name), ("displayName", name), ("sn", name.split()[0]),
                            ("facsimileTelephoneNumber", fax), ("o", org)])


def main():
    out = sys.stdout
    out.write(entry(BASE, [("objectClass", ["dcObject", "organization"]), ("dc", "example"),
                           ("o", "Example Test")]))
    out.write(entry(f"cn=reader,{BASE}",
                    [("objectClass", ["organizationalRole", "simpleSecurityObject"]),
                     ("cn", "reader"), ("userPassword", "-"),
                     ("description", "reads the directory for the tests")]))
    out.write(unit("people"))
    for uid, attributes in PEOPLE:
        out.write(person("people", uid, attributes))
    out.write(unit("paging"))
    for n in range(1, 251):
        out.write(numbered("paging", f"pager{n:03d}", f"Pager {n:03d}", f"+1 556 0{n:03d}",
                           "Paging Org"))
    out.write(unit("many"))
    for n in range(1, 20001):
        out.write(numbered("many", f"person{n:05d}", f"Person {n:05d}", f"+1 557 {n:05d}",
                           f"Division {n % 1000:03d}"))


if __name__ == "__main__":
    sys.stdout.reconfigure(encoding="utf-8", newline="\n")
    main()
