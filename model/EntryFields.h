#pragma once
// An entry's six texts as the windows show them and the user types them.
// Named members, so that two fields cannot change places by position; the
// model, the entry dialog, the import and the export all pass this.
#include <string>

// Every member has its own initializer: a designated list may name only some.
struct EntryFields {
    std::wstring name{};
    std::wstring fax{};
    std::wstring organization{};
    std::wstring phone{};
    std::wstring email{};
    std::wstring mailbox{};

    bool operator==(const EntryFields&) const = default;

    // A group's record has no fax number.
    bool IsGroup() const { return fax.empty(); }
};

// The fields in the order of the list's columns (name, fax, organization,
// phone, e-mail, mailbox), for code that walks them.
using EntryField = std::wstring EntryFields::*;
inline constexpr EntryField kEntryColumns[6] = {&EntryFields::name,  &EntryFields::fax,   &EntryFields::organization,
                                                &EntryFields::phone, &EntryFields::email, &EntryFields::mailbox};
