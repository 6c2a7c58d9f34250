#include "model/EntryRules.h"

FieldRule::FieldRule(EntryField field, size_t room, bool listedOnly, const std::wstring& characters)
    : field_(field),
      room_(room),
      set_(listedOnly ? cvn::ListedCharacters(characters) : ~cvn::ListedCharacters(characters)),
      aboveLatin1_(!listedOnly) {}

bool FieldRule::AllowsAll(std::wstring_view text) const {
    for (wchar_t c : text) {
        if (!Allows(c)) return false;
    }
    return true;
}

std::wstring FieldRule::Cleaned(std::wstring_view text) const {
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t c : text) {
        if (Allows(c)) kept.push_back(c);
    }
    return kept;
}

// The rooms are what the entry dialog's edits take, which fit every family.
EntryRules::EntryRules(const std::wstring& faxCharacters, const std::wstring& mailboxCharacters)
    : rules_{{&EntryFields::name, 31, false, L"|[]"},           {&EntryFields::fax, 46, true, faxCharacters},
             {&EntryFields::organization, 59, false, L"|"},      {&EntryFields::phone, 46, true, faxCharacters},
             {&EntryFields::email, 59, false, L"|"},             {&EntryFields::mailbox, 3, true, mailboxCharacters}} {
}

const FieldRule& EntryRules::Of(EntryField field) const {
    for (const FieldRule& rule : rules_) {
        if (rule.field() == field) return rule;
    }
    return rules_[0];
}
