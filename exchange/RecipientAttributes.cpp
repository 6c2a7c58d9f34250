#include "exchange/RecipientAttributes.h"

namespace {

wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool SameAttribute(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

const std::wstring& FirstPresent(const std::vector<std::wstring>& attributes, const FirstValues& values) {
    for (const std::wstring& attribute : attributes) {
        const std::wstring& value = values.Find(attribute);
        if (!value.empty()) return value;
    }
    return values.Find(std::wstring_view());
}

}  // namespace

const RecipientAttributes& LdifRecipientAttributes() {
    static const RecipientAttributes attributes{
        .name = {L"displayName", L"cn"},
        .fax = {L"facsimileTelephoneNumber"},
        .organization = {L"o", L"company"},
        .phone = {L"telephoneNumber", L"mobile", L"homePhone"},
        .email = {L"mail"},
    };
    return attributes;
}

void FirstValues::Add(std::wstring_view attribute, std::wstring value) {
    if (value.empty() || attribute.empty() || !Find(attribute).empty()) return;
    values_.emplace_back(std::wstring(attribute), std::move(value));
}

const std::wstring& FirstValues::Find(std::wstring_view attribute) const {
    static const std::wstring none;
    for (const auto& [name, value] : values_) {
        if (SameAttribute(name, attribute)) return value;
    }
    return none;
}

EntryFields RecipientFields(const RecipientAttributes& attributes, const FirstValues& values) {
    EntryFields fields;
    fields.organization = FirstPresent(attributes.organization, values);
    fields.name = FirstPresent(attributes.name, values);
    if (fields.name.empty()) {
        const std::wstring& given = values.Find(L"givenName");
        const std::wstring& surname = values.Find(L"sn");
        fields.name = given + (given.empty() || surname.empty() ? L"" : L" ") + surname;
    }
    if (fields.name.empty()) fields.name = fields.organization;
    fields.fax = FirstPresent(attributes.fax, values);
    fields.phone = FirstPresent(attributes.phone, values);
    fields.email = FirstPresent(attributes.email, values);
    return fields;
}
