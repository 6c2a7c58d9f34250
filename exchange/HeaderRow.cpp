/*
 * Turns the first record of a delimited file into a map from column position to entry field, then
 * applies that map to other records. Recognise compares each heading with a built-in table and the
 * dialog's own field names and gives the column a role and a rank. It returns nothing when too few
 * headings match or none can carry a fax number. Read walks a record once by that map and keeps
 * the best-ranked text for each field. Numbered type and value columns are settled per record,
 * because only the type cell tells a fax from a voice number.
 */
#include "exchange/HeaderRow.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <iterator>

#include "shell/util/CorvaneString.h"

namespace {

// kNone has to stay 0, the default role of a Column, so that Read skips a column that Recognise
// left untouched. kRoleCount sizes the arrays in Read.
enum Role { kNone, kName, kNamePart, kFax, kOrganization, kPhone, kEmail, kMailbox, kPhoneValue, kRoleCount };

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

// The table's headings and the file's both go through this, so they fold alike under whatever C
// locale is in force.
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
    // In "phone - type" the prefix and the ending share a blank, so this count wraps below zero
    // and substr returns all the rest, "- type". The length test then rejects it.
    std::wstring digits = heading.substr(6, heading.size() - 6 - end.size());
    // At most three digits keep the number below 1000, the size of typeColumnOf in Recognise.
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
    // A column beyond the end of a short record reads as empty.
    if (column < 0 || column >= static_cast<int>(record.size())) return {};
    return FirstValue(record[column].text);
}

// The known headings lowered once: every column of a heading is compared
// with all of them.
const std::vector<std::pair<std::wstring, Role>>& LoweredKnown() {
    // The order of kKnown is kept, since the position in this list becomes the rank: "Business
    // Fax" is 9, "Home Fax" 13, and the lower rank wins.
    static const std::vector<std::pair<std::wstring, Role>> lowered = [] {
        std::vector<std::pair<std::wstring, Role>> all;
        for (const Known& k : kKnown) all.push_back({Lower(k.heading), k.role});
        return all;
    }();
    return lowered;
}

}  // namespace

std::optional<HeaderColumns> HeaderColumns::Recognise(const std::vector<DelimitedField>& first,
                                                      const std::vector<OwnColumnName>& ownNames) {
    HeaderColumns columns;
    columns.columns_.resize(first.size());
    std::vector<std::wstring> own;
    for (const OwnColumnName& name : ownNames) own.push_back(Lower(cvn::Trim(name.text)));
    // The last "Phone N - Type" column of each N (at most three digits).
    std::vector<int> typeColumnOf(1000, -1);
    std::vector<std::pair<int, int>> values;  // (number, column)
    int known = 0;
    bool faxColumn = false;
    for (int column = 0; column < static_cast<int>(first.size()); ++column) {
        const std::wstring heading = cvn::Trim(first[column].text);
        if (heading.empty()) continue;
        const std::wstring lower = Lower(heading);
        Role role = kNone;
        int rank = 0;
        for (const auto& [name, knownRole] : LoweredKnown()) {
            if (lower == name) {
                role = knownRole;
                break;
            }
            ++rank;
        }
        for (size_t i = 0; i < ownNames.size(); ++i) {
            const OwnColumnName& name = ownNames[i];
            // The table comes first: an own name is tried only while the heading has no role, and
            // the first that matches settles it.
            if (role != kNone || name.text.empty() || lower != own[i]) continue;
            role = name.field == &EntryFields::name           ? kName
                   : name.field == &EntryFields::fax          ? kFax
                   : name.field == &EntryFields::organization ? kOrganization
                   : name.field == &EntryFields::phone        ? kPhone
                   : name.field == &EntryFields::email        ? kEmail
                   : name.field == &EntryFields::mailbox      ? kMailbox
                   : name.namePart != 0                       ? kNamePart
                                                              : kNone;
            // With namePart at its default of 0 an own field name gets rank 0, so a column headed
            // by the dialog's own fax text beats "Business Fax" at rank 9.
            rank = name.namePart;  // the parts in their order
        }
        if (role == kNone) {
            // A type column only has its position noted. It gets no role and does not count as a
            // known name.
            if (int n = TypedPhoneNumber(lower, L" - type"); n >= 0) {
                typeColumnOf[n] = column;
            } else if (int m = TypedPhoneNumber(lower, L" - value"); m >= 0) {
                values.push_back({m, column});
                columns.columns_[column].role = kPhoneValue;
                faxColumn = true;  // its type may say fax
                ++known;
                columns.read_.push_back(heading);
            }
            continue;
        }
        ++known;
        if (role == kFax) faxColumn = true;
        // Name parts are joined in the file's order.
        columns.columns_[column] = {role, role == kNamePart ? column : rank};
        columns.read_.push_back(heading);
    }
    // "Name, Business Fax, Notes" passes with two known columns. "Name, Company" fails for want of
    // a fax column, and a lone "Fax" fails on the count.
    if (known < 2 || !faxColumn) return std::nullopt;
    // This waits until the loop is done, because a type column may stand to the right of its value
    // column. A number without a type column keeps -1.
    for (auto& [number, column] : values) columns.columns_[column].typeColumn = typeColumnOf[number];
    return columns;
}

EntryFields HeaderColumns::Read(const std::vector<DelimitedField>& record) const {
    // For each field, the text of the column of the best rank (the earlier
    // of equal ones); name parts joined; typed pairs: a fax type gives the
    // fax (work first), a work or other voice type the phone.
    std::wstring best[kRoleCount];
    int bestRank[kRoleCount];
    std::fill(std::begin(bestRank), std::end(bestRank), INT_MAX);
    std::wstring parts, workFax, otherFax, workPhone, otherPhone;
    // Records may be shorter or longer than the heading; only positions that both have are read.
    const size_t count = std::min(record.size(), columns_.size());
    // What each type column says, found once: value columns may share one.
    enum : unsigned char { kUnread, kRead = 1, kSaysFax = 2, kSaysWork = 4 };
    std::vector<unsigned char> types(count, kUnread);
    for (size_t column = 0; column < count; ++column) {
        const Column& c = columns_[column];
        if (c.role == kNone) continue;
        std::wstring text = Cell(record, static_cast<int>(column));
        // An empty cell drops out before ranks are compared, so with "Business Fax" blank the text
        // under "Home Fax" still becomes the fax.
        if (text.empty()) continue;
        if (c.role == kNamePart) {
            if (!parts.empty()) parts += L' ';
            parts += text;
        } else if (c.role == kPhoneValue) {
            // Without a type cell in this record no flag is set, and the value counts as a voice
            // number of the other sort.
            unsigned char says = kRead;
            if (c.typeColumn >= 0 && static_cast<size_t>(c.typeColumn) < count) {
                unsigned char& known = types[c.typeColumn];
                if (known == kUnread) {
                    const std::wstring type = Lower(Cell(record, c.typeColumn));
                    // Set even when the type says neither fax nor work, so that a type such as
                    // "Mobile" is not taken for unread and parsed again.
                    known = kRead;
                    if (type.find(L"fax") != std::wstring::npos) known |= kSaysFax;
                    if (type.find(L"work") != std::wstring::npos || type.find(L"business") != std::wstring::npos)
                        known |= kSaysWork;
                }
                says = known;
            }
            const bool work = (says & kSaysWork) != 0;
            // "Work Fax" leads to workFax, "Home Fax" to otherFax, "Business" to workPhone and
            // "Mobile" to otherPhone. The first value to reach a slot keeps it.
            std::wstring& slot = (says & kSaysFax) ? (work ? workFax : otherFax) : (work ? workPhone : otherPhone);
            if (slot.empty()) slot = std::move(text);
        } else if (c.rank < bestRank[c.role]) {
            bestRank[c.role] = c.rank;
            best[c.role] = std::move(text);
        }
    }
    EntryFields fields;
    // A full name column wins over the joined parts; the parts serve only when it gave no text.
    fields.name = !best[kName].empty() ? best[kName] : parts;
    fields.fax = best[kFax];
    fields.organization = best[kOrganization];
    fields.phone = best[kPhone];
    fields.email = best[kEmail];
    fields.mailbox = best[kMailbox];
    // Typed pairs only fill what the named columns left empty, so text under "Fax" wins over a
    // pair typed "Work Fax".
    if (fields.fax.empty()) fields.fax = !workFax.empty() ? workFax : otherFax;
    if (fields.phone.empty()) fields.phone = !workPhone.empty() ? workPhone : otherPhone;
    return fields;
}
