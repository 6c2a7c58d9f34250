#include "exchange/HeaderRow.h"

#include <algorithm>
#include <cwctype>

#include "shell/util/CorvaneString.h"

namespace {

enum Role { kNone, kName, kNamePart, kFax, kOrganization, kPhone, kEmail, kMailbox, kPhoneType, kPhoneValue };

struct Known {
    const wchar_t* heading;
    Role role;
};

// Headings of the common exports, in the order they are preferred within a
// role (a business fax before a home fax). Compared without case.
const Known kKnown[] = {
    {L"Name", kName},
    {L"Display Name", kName},
    {L"Full Name", kName},
    {L"First Name", kNamePart},
    {L"Given Name", kNamePart},
    {L"Middle Name", kNamePart},
    {L"Additional Name", kNamePart},
    {L"Last Name", kNamePart},
    {L"Family Name", kNamePart},
    {L"Business Fax", kFax},
    {L"Fax", kFax},
    {L"Fax Number", kFax},
    {L"Work Fax", kFax},
    {L"Home Fax", kFax},
    {L"Other Fax", kFax},
    {L"Company", kOrganization},
    {L"Organization", kOrganization},
    {L"Organization 1 - Name", kOrganization},
    {L"Business Phone", kPhone},
    {L"Work Phone", kPhone},
    {L"Phone", kPhone},
    {L"Primary Phone", kPhone},
    {L"Company Main Phone", kPhone},
    {L"Mobile Phone", kPhone},
    {L"Mobile Number", kPhone},
    {L"Home Phone", kPhone},
    {L"E-mail Address", kEmail},
    {L"Primary Email", kEmail},
    {L"E-mail 1 - Value", kEmail},
    {L"Email", kEmail},
    {L"E-mail", kEmail},
    {L"Email Address", kEmail},
    {L"Secondary Email", kEmail},
    {L"E-mail 2 Address", kEmail},
};

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "Phone 3 - Type" / "Phone 3 - Value": the number 3, or -1.
int TypedPhoneNumber(const std::wstring& heading, const std::wstring& end) {
    if (heading.rfind(L"phone ", 0) != 0 || !EndsWith(heading, end)) return -1;
    std::wstring digits = heading.substr(6, heading.size() - 6 - end.size());
    if (digits.empty() || digits.size() > 3) return -1;
    for (wchar_t c : digits) {
        if (!std::iswdigit(c)) return -1;
    }
    return std::stoi(digits);
}

// The first value of a field that holds several (" ::: " between them).
std::wstring FirstValue(const std::wstring& text) {
    size_t at = text.find(L" ::: ");
    return cvn::Trim(at == std::wstring::npos ? text : text.substr(0, at));
}

std::wstring Cell(const std::vector<DelimitedField>& record, int column) {
    if (column < 0 || column >= static_cast<int>(record.size())) return {};
    return FirstValue(record[column].text);
}

}  // namespace

std::optional<HeaderColumns> HeaderColumns::Recognise(const std::vector<DelimitedField>& first,
                                                      const std::vector<OwnColumnName>& ownNames) {
    HeaderColumns columns;
    std::vector<std::pair<int, int>> ranked[10];  // per role: (rank, column)
    std::vector<std::pair<int, int>> types, values;  // (number, column)
    int known = 0;
    bool faxColumn = false;
    std::vector<std::pair<int, std::wstring>> read;
    for (int column = 0; column < static_cast<int>(first.size()); ++column) {
        const std::wstring heading = cvn::Trim(first[column].text);
        const std::wstring lower = Lower(heading);
        if (heading.empty()) continue;
        Role role = kNone;
        int rank = 0;
        for (const Known& k : kKnown) {
            if (lower == Lower(k.heading)) {
                role = k.role;
                break;
            }
            ++rank;
        }
        for (const OwnColumnName& own : ownNames) {
            if (role != kNone || own.text.empty() || lower != Lower(cvn::Trim(own.text))) continue;
            role = own.field == &EntryFields::name           ? kName
                   : own.field == &EntryFields::fax          ? kFax
                   : own.field == &EntryFields::organization ? kOrganization
                   : own.field == &EntryFields::phone        ? kPhone
                   : own.field == &EntryFields::email        ? kEmail
                   : own.field == &EntryFields::mailbox      ? kMailbox
                   : own.namePart != 0                       ? kNamePart
                                                             : kNone;
            rank = own.namePart;  // the parts in their order
        }
        if (role == kNone) {
            if (int n = TypedPhoneNumber(lower, L" - type"); n >= 0) {
                types.push_back({n, column});
            } else if (int m = TypedPhoneNumber(lower, L" - value"); m >= 0) {
                values.push_back({m, column});
                faxColumn = true;  // its type may say fax
                ++known;
                read.push_back({column, heading});
            }
            continue;
        }
        ++known;
        if (role == kFax) faxColumn = true;
        ranked[role].push_back({role == kNamePart ? column : rank, column});
        read.push_back({column, heading});
    }
    if (known < 2 || !faxColumn) return std::nullopt;

    auto order = [&](Role role, std::vector<int>& into) {
        std::stable_sort(ranked[role].begin(), ranked[role].end());
        for (auto& [rank, column] : ranked[role]) into.push_back(column);
    };
    order(kName, columns.name_);
    order(kNamePart, columns.nameParts_);
    order(kFax, columns.fax_);
    order(kOrganization, columns.organization_);
    order(kPhone, columns.phone_);
    order(kEmail, columns.email_);
    order(kMailbox, columns.mailbox_);
    for (auto& [number, valueColumn] : values) {
        int typeColumn = -1;
        for (auto& [n, column] : types) {
            if (n == number) typeColumn = column;
        }
        columns.typedPhones_.push_back({typeColumn, valueColumn});
    }
    std::sort(read.begin(), read.end());
    for (auto& [column, heading] : read) columns.read_.push_back(heading);
    return columns;
}

EntryFields HeaderColumns::Read(const std::vector<DelimitedField>& record) const {
    auto first = [&](const std::vector<int>& tried) {
        for (int column : tried) {
            std::wstring text = Cell(record, column);
            if (!text.empty()) return text;
        }
        return std::wstring();
    };
    EntryFields fields;
    fields.name = first(name_);
    if (fields.name.empty()) {
        for (int column : nameParts_) {
            std::wstring part = Cell(record, column);
            if (part.empty()) continue;
            if (!fields.name.empty()) fields.name += L' ';
            fields.name += part;
        }
    }
    fields.fax = first(fax_);
    fields.organization = first(organization_);
    fields.phone = first(phone_);
    fields.email = first(email_);
    fields.mailbox = first(mailbox_);

    // Typed pairs: a fax type gives the fax (work first), a work or other
    // voice type the phone.
    std::wstring workFax, otherFax, workPhone, otherPhone;
    for (const Pair& pair : typedPhones_) {
        std::wstring value = Cell(record, pair.value);
        if (value.empty()) continue;
        std::wstring type = Lower(Cell(record, pair.type));
        bool fax = type.find(L"fax") != std::wstring::npos;
        bool work = type.find(L"work") != std::wstring::npos || type.find(L"business") != std::wstring::npos;
        std::wstring& slot = fax ? (work ? workFax : otherFax) : (work ? workPhone : otherPhone);
        if (slot.empty()) slot = value;
    }
    if (fields.fax.empty()) fields.fax = !workFax.empty() ? workFax : otherFax;
    if (fields.phone.empty()) fields.phone = !workPhone.empty() ? workPhone : otherPhone;
    return fields;
}
