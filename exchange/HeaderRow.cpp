#include "exchange/HeaderRow.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "shell/util/CorvaneString.h"

namespace {

// kNone has to stay 0, the default role of a Column, so that Read skips a column that Recognise
// left untouched. kRoleCount sizes the arrays in Read.
enum Role { kNone, kName, kNamePart, kFax, kOrganization, kPhone, kEmail, kMailbox, kPhoneValue, kRoleCount };

struct Known {
    const wchar_t* heading;
    Role role;
};

// Headings of the exports users come from, compared without letter case and
// without the spaces and quotes around them. Within a role the earlier
// heading ranks first (a business fax before a home fax); the names on one
// line are one column in the languages its program writes.
//
// Where the names come from:
// - Outlook in English: the columns of its CSV export (fixtures/outlook.csv).
// - Outlook in German, French and Spanish: the maps of the columns those
//   versions export, program/localization/{de_DE,fr_FR,es_ES}/csv2vcard.inc
//   of the Roundcube webmail (github.com/roundcube/roundcubemail). Spanish
//   Outlook keeps some columns in English ("Business Fax", "Home Fax",
//   "Mobile Phone", "E-mail Address"), which the English names cover.
// - Thunderbird: its CSV export heads each column with the address book's
//   field name in the interface's language, strings 2100-2136 of
//   mail/chrome/messenger/importMsgs.properties (en-US: First Name, Last
//   Name, Display Name, Primary Email, Secondary Email, Work Phone, Home
//   Phone, Fax Number, Mobile Number, Organization; the de, fr, es-ES and he
//   files of github.com/thunderbird/thunderbird-l10n for the others).
// - Google Contacts: its older export (Name, Given Name, Additional Name,
//   Family Name, Organization 1 - Name, E-mail 1 - Value, Phone N - Type
//   and Phone N - Value) and its newer one (First Name, Middle Name, Last
//   Name, Organization Name, E-mail N - Value, Phone N - Label and Phone N -
//   Value), the typed phone columns read below the table.
// - Spreadsheets and business programs: plain words in any case (name,
//   fax, phone, email, company).
const Known kKnown[] = {
    {L"Name", kName},
    {L"Display Name", kName},
    {L"Full Name", kName},
    {L"Anzeigename", kName},
    {L"Nom à afficher", kName},
    {L"Nombre mostrado", kName},
    {L"שם תצוגה", kName},

    // Name parts are joined in the file's order, whatever their rank.
    {L"First Name", kNamePart},
    {L"Given Name", kNamePart},
    {L"Vorname", kNamePart},
    {L"Prénom", kNamePart},
    {L"Nombre", kNamePart},
    {L"שם פרטי", kNamePart},
    {L"Middle Name", kNamePart},
    {L"Additional Name", kNamePart},
    {L"Weitere Vornamen", kNamePart},
    {L"Deuxième prénom", kNamePart},
    {L"Segundo nombre", kNamePart},
    {L"Last Name", kNamePart},
    {L"Family Name", kNamePart},
    {L"Nachname", kNamePart},
    {L"Nom", kNamePart},
    {L"Nom de famille", kNamePart},
    {L"Apellidos", kNamePart},
    {L"שם משפחה", kNamePart},

    {L"Business Fax", kFax},
    {L"Fax geschäftlich", kFax},
    {L"Télécopie (bureau)", kFax},
    {L"Fax", kFax},
    {L"Fax Number", kFax},
    {L"Fax-Nummer", kFax},
    {L"מספר פקס", kFax},
    {L"Work Fax", kFax},
    {L"Home Fax", kFax},
    {L"Fax privat", kFax},
    {L"Télécopie (domicile)", kFax},
    {L"Other Fax", kFax},
    {L"Weiteres Fax", kFax},
    {L"Télécopie (autre)", kFax},
    {L"Otro fax", kFax},

    {L"Company", kOrganization},
    {L"Firma", kOrganization},
    {L"Société", kOrganization},
    {L"Organización", kOrganization},
    {L"Organization", kOrganization},
    {L"Organisation", kOrganization},
    {L"ארגון", kOrganization},
    {L"Organization 1 - Name", kOrganization},
    {L"Organization Name", kOrganization},

    {L"Business Phone", kPhone},
    {L"Telefon geschäftlich", kPhone},
    {L"Téléphone (bureau)", kPhone},
    {L"Teléfono del trabajo", kPhone},
    {L"Work Phone", kPhone},
    {L"Tel. dienstlich", kPhone},
    {L"Tél. professionnel", kPhone},
    {L"Teléfono (Trabajo)", kPhone},
    {L"טלפון בעבודה", kPhone},
    {L"Phone", kPhone},
    {L"Primary Phone", kPhone},
    {L"Haupttelefon", kPhone},
    {L"Téléphone principal", kPhone},
    {L"Teléfono principal", kPhone},
    {L"Company Main Phone", kPhone},
    {L"Business Phone 2", kPhone},
    {L"Telefon geschäftlich 2", kPhone},
    {L"Téléphone 2 (bureau)", kPhone},
    {L"Mobile Phone", kPhone},
    {L"Mobiltelefon", kPhone},
    {L"Tél. mobile", kPhone},
    {L"Mobile Number", kPhone},
    {L"Mobil-Tel.-Nr.", kPhone},
    {L"Portable", kPhone},
    {L"Teléfono móvil", kPhone},
    {L"מספר נייד", kPhone},
    {L"Home Phone", kPhone},
    {L"Telefon privat", kPhone},
    {L"Téléphone (domicile)", kPhone},
    {L"Particular", kPhone},
    {L"Tel. privat", kPhone},
    {L"Tél. personnel", kPhone},
    {L"Teléfono particular", kPhone},
    {L"טלפון בבית", kPhone},

    {L"E-mail Address", kEmail},
    {L"E-Mail-Adresse", kEmail},
    {L"Adresse de messagerie", kEmail},
    {L"Primary Email", kEmail},
    {L"Primäre E-Mail-Adresse", kEmail},
    {L"Adresse e-mail principale", kEmail},
    {L"Dirección de correo electrónico principal", kEmail},
    {L"דוא״ל ראשי", kEmail},
    {L"E-mail 1 - Value", kEmail},
    {L"Email", kEmail},
    {L"E-mail", kEmail},
    {L"Email Address", kEmail},
    {L"Secondary Email", kEmail},
    {L"Sekundäre E-Mail-Adresse", kEmail},
    {L"Adresse e-mail secondaire", kEmail},
    {L"Dirección de correo electrónico secundaria", kEmail},
    {L"דוא״ל משני", kEmail},
    {L"E-mail 2 Address", kEmail},
    {L"Dirección de correo electrónico 2", kEmail},
    {L"E-mail 2 - Value", kEmail},
    {L"E-mail 3 Address", kEmail},
};

// The columns a heading can have read: enough for any export (Outlook's
// has about twenty that matter here), and a bound on what a crafted first
// line of a million known names costs.
constexpr size_t kMaxColumnsRead = 256;
// "Phone N - Type" numbers: at most three digits.
constexpr int kTypedPhones = 1000;

// Lower case for the letters headings use: ASCII and Latin-1 (the accented
// capitals of the European exports). Done here rather than by the C
// library, whose answer for non-ASCII letters depends on its locale.
wchar_t Folded(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return static_cast<wchar_t>(c + 32);
    return c;
}

std::wstring Fold(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& c : folded) c = Folded(c);
    return folded;
}

bool IsSpaceOrMark(wchar_t c) {
    return cvn::IsSpace(c) || c == 0xFEFF;
}

// A heading as it names its column: without spaces (and a stray byte-order
// mark) around it, and without quotes that enclose all of it, which a
// field read by the older rule keeps.
std::wstring_view Bare(std::wstring_view text) {
    for (;;) {
        while (!text.empty() && IsSpaceOrMark(text.front())) text.remove_prefix(1);
        while (!text.empty() && IsSpaceOrMark(text.back())) text.remove_suffix(1);
        if (text.size() < 2 || text.front() != text.back() || (text.front() != L'"' && text.front() != L'\''))
            return text;
        text = text.substr(1, text.size() - 2);
    }
}

// "phone 3 - type" (folded) with end " - type": 3; -1 when it is not such a
// heading. Only ASCII digits count: "Phone ² - Value" is no typed column.
int TypedPhoneNumber(std::wstring_view heading, std::wstring_view end) {
    constexpr std::wstring_view start = L"phone ";
    if (heading.size() <= start.size() + end.size() || heading.substr(0, start.size()) != start ||
        heading.substr(heading.size() - end.size()) != end) {
        return -1;
    }
    const std::wstring_view digits = heading.substr(start.size(), heading.size() - start.size() - end.size());
    if (digits.size() > 3) return -1;
    int number = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return -1;
        number = number * 10 + (c - L'0');
    }
    return number;
}

int TypedPhone(std::wstring_view heading) {
    for (std::wstring_view end : {L" - type", L" - label"}) {
        if (int n = TypedPhoneNumber(heading, end); n >= 0) return n;
    }
    return -1;
}

// The first value of a field that holds several (" ::: " between them).
std::wstring FirstValue(const std::wstring& text) {
    size_t at = text.find(L" ::: ");
    return cvn::Trim(at == std::wstring::npos ? std::wstring_view(text) : std::wstring_view(text).substr(0, at));
}

struct Meaning {
    Role role = kNone;
    int rank = 0;
};

// The known headings folded once, with their rank within their role.
struct KnownHeadings {
    std::unordered_map<std::wstring, Meaning> byHeading;
    size_t longest = 0;
};

const KnownHeadings& Headings() {
    static const KnownHeadings known = [] {
        KnownHeadings all;
        int rank[kRoleCount] = {};
        for (const Known& k : kKnown) {
            all.byHeading.emplace(Fold(k.heading), Meaning{k.role, rank[k.role]++});
            all.longest = std::max(all.longest, std::wstring_view(k.heading).size());
        }
        return all;
    }();
    return known;
}

Role OwnRole(const OwnColumnName& name) {
    return name.field == &EntryFields::name           ? kName
           : name.field == &EntryFields::fax          ? kFax
           : name.field == &EntryFields::organization ? kOrganization
           : name.field == &EntryFields::phone        ? kPhone
           : name.field == &EntryFields::email        ? kEmail
           : name.field == &EntryFields::mailbox      ? kMailbox
           : name.namePart != 0                       ? kNamePart
                                                      : kNone;
}

}  // namespace

std::optional<HeaderColumns> HeaderColumns::Recognise(const std::vector<DelimitedField>& first,
                                                      const std::vector<OwnColumnName>& ownNames) {
    const KnownHeadings& known = Headings();
    // The dialog's own names, after the known ones: the first of equal ones.
    std::unordered_map<std::wstring, Meaning> own;
    size_t longest = known.longest;
    for (const OwnColumnName& name : ownNames) {
        const std::wstring_view bare = Bare(name.text);
        if (bare.empty()) continue;
        own.emplace(Fold(bare), Meaning{OwnRole(name), name.namePart});
        longest = std::max(longest, bare.size());
    }

    HeaderColumns columns;
    // The last "Phone N - Type" column of each N.
    std::vector<int> typeColumnOf(kTypedPhones, -1);
    std::vector<int> numberOf;  // of each typed value column read, in order
    bool faxColumn = false;
    for (int column = 0; column < static_cast<int>(first.size()); ++column) {
        const std::wstring_view heading = Bare(first[column].text);
        // Longer than any name: no name (and not folded, however long).
        if (heading.empty() || heading.size() > longest) continue;
        const std::wstring folded = Fold(heading);
        Meaning meaning;
        if (auto k = known.byHeading.find(folded); k != known.byHeading.end()) {
            meaning = k->second;
        } else if (auto o = own.find(folded); o != own.end()) {
            meaning = o->second;
        } else if (int n = TypedPhone(folded); n >= 0) {
            typeColumnOf[n] = column;
            continue;
        } else if (int m = TypedPhoneNumber(folded, L" - value"); m >= 0) {
            meaning.role = kPhoneValue;
            meaning.rank = m;
        }
        if (meaning.role == kNone || columns.columns_.size() >= kMaxColumnsRead) continue;
        // A typed value may be a fax: its type says so record by record.
        if (meaning.role == kFax || meaning.role == kPhoneValue) faxColumn = true;
        if (meaning.role == kPhoneValue) numberOf.push_back(meaning.rank);
        // Name parts are joined in the file's order.
        columns.columns_.push_back({column, meaning.role, meaning.role == kNamePart ? column : meaning.rank});
        columns.read_.emplace_back(heading);
    }
    if (columns.columns_.size() < 2 || !faxColumn) return std::nullopt;
    // Each typed value with the slot of its type column: value columns may
    // share one, and a record reads each type once.
    size_t value = 0;
    for (Column& c : columns.columns_) {
        if (c.role != kPhoneValue) continue;
        const int typeColumn = typeColumnOf[numberOf[value++]];
        if (typeColumn < 0) continue;
        auto slot = std::find(columns.typeColumns_.begin(), columns.typeColumns_.end(), typeColumn);
        c.typeSlot = static_cast<int>(slot - columns.typeColumns_.begin());
        if (slot == columns.typeColumns_.end()) columns.typeColumns_.push_back(typeColumn);
    }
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
    // What each type column says, found once a record.
    enum : unsigned char { kUnread, kRead = 1, kSaysFax = 2, kSaysWork = 4 };
    std::array<unsigned char, kMaxColumnsRead> types{};
    for (const Column& c : columns_) {
        if (static_cast<size_t>(c.position) >= record.size()) break;  // the columns are in the file's order
        std::wstring text = FirstValue(record[c.position].text);
        if (text.empty()) continue;
        if (c.role == kNamePart) {
            if (!parts.empty()) parts += L' ';
            parts += text;
        } else if (c.role == kPhoneValue) {
            unsigned char says = kRead;
            const int typeColumn = c.typeSlot >= 0 ? typeColumns_[c.typeSlot] : -1;
            if (typeColumn >= 0 && static_cast<size_t>(typeColumn) < record.size()) {
                unsigned char& known = types[c.typeSlot];
                if (known == kUnread) {
                    const std::wstring type = Fold(FirstValue(record[typeColumn].text));
                    known = kRead;
                    if (type.find(L"fax") != std::wstring::npos) known |= kSaysFax;
                    if (type.find(L"work") != std::wstring::npos || type.find(L"business") != std::wstring::npos)
                        known |= kSaysWork;
                }
                says = known;
            }
            const bool work = (says & kSaysWork) != 0;
            std::wstring& slot = (says & kSaysFax) ? (work ? workFax : otherFax) : (work ? workPhone : otherPhone);
            if (slot.empty()) slot = std::move(text);
        } else if (c.rank < bestRank[c.role]) {
            bestRank[c.role] = c.rank;
            best[c.role] = std::move(text);
        }
    }
    EntryFields fields;
    fields.name = !best[kName].empty() ? best[kName] : parts;
    fields.fax = best[kFax];
    fields.organization = best[kOrganization];
    fields.phone = best[kPhone];
    fields.email = best[kEmail];
    fields.mailbox = best[kMailbox];
    if (fields.fax.empty()) fields.fax = !workFax.empty() ? workFax : otherFax;
    if (fields.phone.empty()) fields.phone = !workPhone.empty() ? workPhone : otherPhone;
    // A company's own row (an office, a supplier) names no person: the
    // recipient is the company.
    if (fields.name.empty()) fields.name = fields.organization;
    return fields;
}
