#pragma once
// What each field of an entry may hold: its room and its characters. The
// entry dialog's filters and the import follow the same rules, so a value
// the dialog would not take is not stored by an import either.
#include <string>
#include <string_view>

#include "model/EntryFields.h"
#include "shell/util/CharacterList.h"

class FieldRule {
public:
    // `listedOnly`: only what the character list names (and nothing above
    // U+00FF); otherwise everything but what it names.
    FieldRule(EntryField field, size_t room, bool listedOnly, const std::wstring& characters);

    EntryField field() const { return field_; }
    size_t room() const { return room_; }
    bool Allows(wchar_t c) const { return c > 0xFF ? aboveLatin1_ : set_.test(c); }
    bool AllowsAll(std::wstring_view text) const;
    // The text without the characters the field cannot hold.
    std::wstring Cleaned(std::wstring_view text) const;
    const cvn::CharacterSet& set() const { return set_; }
    bool aboveLatin1() const { return aboveLatin1_; }

private:
    EntryField field_;
    size_t room_;
    cvn::CharacterSet set_;
    bool aboveLatin1_;
};

class EntryRules {
public:
    // `faxCharacters` and `mailboxCharacters` are the texts' character lists.
    EntryRules(const std::wstring& faxCharacters, const std::wstring& mailboxCharacters);

    // The rules of the six fields, in the order of the list's columns.
    const FieldRule& operator[](int column) const { return rules_[column]; }
    const FieldRule& Of(EntryField field) const;

private:
    FieldRule rules_[6];
};
