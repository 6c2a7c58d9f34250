#pragma once
// Which attributes of a directory entry give a recipient's fields, and the
// one mapping from an entry's attribute values to the fields: the LDIF
// import and the directory search both read people this way.
#include <string>
#include <string_view>
#include <vector>

#include "model/EntryFields.h"

// The attributes read for each field, the first one present wins.
struct RecipientAttributes {
    std::vector<std::wstring> name;
    std::vector<std::wstring> fax;
    std::vector<std::wstring> organization;
    std::vector<std::wstring> phone;
    std::vector<std::wstring> email;
};

// What an LDIF file's people are read from: displayName or cn; the fax
// number; o or company; telephoneNumber, mobile or homePhone; mail.
const RecipientAttributes& LdifRecipientAttributes();

// The first value of each attribute of one entry, by the attribute's name in
// any case (attribute names are ASCII). Empty values are none.
class FirstValues {
public:
    // Keeps `value` unless the attribute has one already.
    void Add(std::wstring_view attribute, std::wstring value);
    // The attribute's first value; empty when the entry has none.
    const std::wstring& Find(std::wstring_view attribute) const;

private:
    std::vector<std::pair<std::wstring, std::wstring>> values_;  // few: the attributes asked for
};

// The fields of an entry: the name from the first name attribute present,
// else givenName and sn, else the organization; each other field from the
// first of its attributes present.
EntryFields RecipientFields(const RecipientAttributes& attributes, const FirstValues& values);
