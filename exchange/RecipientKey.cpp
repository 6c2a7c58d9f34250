#include "exchange/RecipientKey.h"

std::wstring DialledNumber(std::wstring_view fax) {
    std::wstring dialled;
    for (wchar_t c : fax) {
        if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'*' || c == L'#') dialled.push_back(c);
    }
    return dialled;
}

bool HasDigit(std::wstring_view text) {
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') return true;
    }
    return false;
}

std::wstring RecipientKeys::Key(std::wstring_view name, std::wstring_view fax) {
    // A name never holds a zero character, so it cannot run into the number.
    std::wstring key(name);
    key.push_back(L'\0');
    key += DialledNumber(fax);
    return key;
}

void RecipientKeys::Add(std::wstring_view name, std::wstring_view fax, uint16_t id) {
    ids_.emplace(Key(name, fax), id);
}

std::optional<uint16_t> RecipientKeys::Find(std::wstring_view name, std::wstring_view fax) const {
    auto it = ids_.find(Key(name, fax));
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}
