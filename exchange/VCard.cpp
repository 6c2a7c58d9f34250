#include "exchange/VCard.h"

#include <algorithm>
#include <iterator>

#include "exchange/VCardLines.h"
#include "exchange/VCardText.h"
#include "shell/util/CorvaneString.h"

namespace {

// The properties whose values the reader looks at; any other value (a
// photo, a sound, a key, a note) is passed over unread.
bool Wanted(std::string_view name) {
    static constexpr std::string_view kWanted[] = {
        "BEGIN", "END", "VERSION", "PRODID", "FN", "N", "ORG", "TEL", "EMAIL", "CATEGORIES", "X-FAX-MAILBOX",
        // Evolution: the name the card is filed as ("Family\, Given", or the
        // organization's).
        "X-EVOLUTION-FILE-AS",
        // Apple's Contacts: "COMPANY" when the card stands for its
        // organization, whose name is then the card's.
        "X-ABSHOWAS",
        // A card that stands for a group (4.0, and Apple's in 3.0).
        "KIND", "X-ADDRESSBOOKSERVER-KIND",
    };
    return std::find(std::begin(kWanted), std::end(kWanted), name) != std::end(kWanted);
}

bool AsciiEqualsNoCase(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// BEGIN:VCARD and END:VCARD, their values read as they stand (ASCII).
bool NamesACard(const VCardProperty& property) {
    std::string_view value = property.value;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (value.size() != 5) return false;
    for (size_t i = 0; i < 5; ++i) {
        char c = value[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != "VCARD"[i]) return false;
    }
    return true;
}

// The choice among several values of a kind: the most preferred, and of
// those the first.
struct Choice {
    std::wstring text;
    unsigned rank = kNoPreference;

    void Offer(std::wstring offered, unsigned offeredRank) {
        if (offered.empty() || (!text.empty() && offeredRank >= rank)) return;
        text = std::move(offered);
        rank = offeredRank;
    }
};

// A text value as it reads: escapes undone, white space at either end gone;
// in place, as a value may be as large as the file.
std::wstring Text(std::wstring text) {
    Unescape(text);
    size_t end = text.size();
    while (end > 0 && cvn::IsSpace(text[end - 1])) --end;
    text.resize(end);
    size_t start = 0;
    while (start < text.size() && cvn::IsSpace(text[start])) ++start;
    text.erase(0, start);
    return text;
}

// The same, its white space kept: this program's own cards hold a value as
// the book does.
std::wstring Unescaped(std::wstring text) {
    Unescape(text);
    return text;
}

std::wstring FirstPart(std::wstring_view value, wchar_t separator, bool keepSpace = false) {
    ValueParts parts(value, separator);
    std::wstring_view first;
    parts.Next(first);
    return keepSpace ? Unescaped(std::wstring(first)) : Text(std::wstring(first));
}

// N: family; given; additional; prefixes; suffixes, each maybe a list.
// The given, additional and family names, in that order.
std::wstring StructuredName(std::wstring_view value) {
    std::wstring_view components[3];
    ValueParts parts(value, L';');
    for (std::wstring_view& component : components) {
        if (!parts.Next(component)) break;
    }
    std::wstring name;
    for (std::wstring_view component : {components[1], components[2], components[0]}) {
        ValueParts names(component, L',');
        std::wstring_view each;
        while (names.Next(each)) {
            const std::wstring part = Text(std::wstring(each));
            if (part.empty()) continue;
            if (!name.empty()) name += L' ';
            name += part;
        }
    }
    return name;
}

// One card's fields as its lines come.
class CardReader {
public:
    explicit CardReader(UINT codePage) : codePage_(codePage) {}

    void Start() {
        version4_ = ours_ = showAsCompany_ = group_ = false;
        formatted_.clear();
        structured_.clear();
        organization_.clear();
        fileAs_.clear();
        mailbox_.clear();
        workFax_ = otherFax_ = workPhone_ = otherPhone_ = email_ = Choice{};
        groups_.clear();
    }

    void Take(const VCardProperty& property) {
        const std::string& name = property.name;
        if (name == "VERSION") {
            version4_ = Value(property).find(L"4.") != std::wstring::npos;
        } else if (name == "PRODID") {
            ours_ = Text(Value(property)) == kOwnProductId;
        } else if (name == "FN") {
            if (formatted_.empty()) formatted_ = Field(Value(property));
        } else if (name == "N") {
            // Needed only where no FN names the card.
            if (structured_.empty() && formatted_.empty()) structured_ = StructuredName(Value(property));
        } else if (name == "ORG") {
            if (organization_.empty()) organization_ = FirstPart(Value(property), L';', ours_);
        } else if (name == "X-EVOLUTION-FILE-AS") {
            if (fileAs_.empty()) fileAs_ = Text(Value(property));
        } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
            group_ = AsciiEqualsNoCase(Text(Value(property)), L"GROUP");
        } else if (name == "X-ABSHOWAS") {
            showAsCompany_ = AsciiEqualsNoCase(Text(Value(property)), L"COMPANY");
        } else if (name == "X-FAX-MAILBOX") {
            if (mailbox_.empty()) mailbox_ = Field(Value(property));
        } else if (name == "EMAIL") {
            email_.Offer(Field(Value(property)), property.preference);
        } else if (name == "CATEGORIES") {
            const std::wstring value = Value(property);
            ValueParts parts(value, L',');
            std::wstring_view part;
            while (parts.Next(part)) {
                std::wstring group = Field(std::wstring(part));
                if (!group.empty()) groups_.push_back(std::move(group));
            }
        } else if (name == "TEL") {
            Choice& choice = property.fax ? (property.work ? workFax_ : otherFax_)
                                          : (property.work ? workPhone_ : otherPhone_);
            choice.Offer(PhoneNumber(property), property.preference);
        }
    }

    ImportedContact Finish() {
        ImportedContact contact;
        // A group's card is no recipient: it stands for the group alone, by
        // its name, with no fields.
        if (group_) {
            std::wstring name = !formatted_.empty() ? std::move(formatted_) : std::move(structured_);
            if (!name.empty()) contact.groups.push_back(std::move(name));
            return contact;
        }
        EntryFields& fields = contact.fields;
        // A card of this program holds its name as it is, an empty one too.
        if (ours_ || !formatted_.empty()) fields.name = std::move(formatted_);
        else if (showAsCompany_ && !organization_.empty()) fields.name = organization_;
        else if (!structured_.empty()) fields.name = std::move(structured_);
        else if (!organization_.empty()) fields.name = organization_;
        else fields.name = std::move(fileAs_);
        fields.organization = std::move(organization_);
        fields.fax = std::move(!workFax_.text.empty() ? workFax_.text : otherFax_.text);
        fields.phone = std::move(!workPhone_.text.empty() ? workPhone_.text : otherPhone_.text);
        fields.email = std::move(email_.text);
        fields.mailbox = std::move(mailbox_);
        contact.groups = std::move(groups_);
        return contact;
    }

private:
    std::wstring Value(const VCardProperty& property) const { return ValueText(property, codePage_, version4_); }
    std::wstring Field(std::wstring text) const { return ours_ ? Unescaped(std::move(text)) : Text(std::move(text)); }

    // The number of a TEL: its first component; a URI's without "tel:"
    // (4.0 writes numbers so; the parameters after a semicolon go too).
    std::wstring PhoneNumber(const VCardProperty& property) const {
        std::wstring number = FirstPart(Value(property), L';', ours_);
        if ((property.uri || version4_) && number.size() >= 4 && AsciiEqualsNoCase(number.substr(0, 4), L"TEL:")) {
            number = cvn::Trim(number.substr(4));
        }
        return number;
    }

    UINT codePage_;
    bool version4_ = false, ours_ = false, showAsCompany_ = false, group_ = false;
    std::wstring formatted_, structured_, organization_, fileAs_, mailbox_;
    Choice workFax_, otherFax_, workPhone_, otherPhone_, email_;
    std::vector<std::wstring> groups_;
};

}  // namespace

bool LooksLikeVCard(std::wstring_view text) {
    text = text.substr(0, std::min<size_t>(text.size(), 4096));
    // The first line that holds anything, its folds undone.
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') {
            line.push_back(c);
            continue;
        }
        const size_t next = i + (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n' ? 2 : 1);
        if (next < text.size() && (text[next] == L' ' || text[next] == L'\t')) {
            i = next;
            continue;
        }
        if (!cvn::IsBlank(line)) break;
        line.clear();
        i = next - 1;
    }
    return AsciiEqualsNoCase(cvn::Trim(line), L"BEGIN:VCARD");
}

std::vector<ImportedContact> ReadVCards(std::string_view bytes, UINT codePage) {
    std::vector<ImportedContact> contacts;
    ReadVCards(bytes, codePage, [&](ImportedContact&& contact) {
        contacts.push_back(std::move(contact));
        return true;
    });
    return contacts;
}

void ReadVCards(std::string_view bytes, UINT codePage, const std::function<bool(ImportedContact&&)>& take) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    VCardLines lines(bytes, Wanted);
    VCardProperty property;
    CardReader card(codePage);
    // 1 inside a card; more inside a card that a 2.1 card carries as its
    // AGENT (a line "AGENT:" and the card on the lines after it).
    int depth = 0;
    bool agentFollows = false;
    while (lines.Next(property)) {
        const bool begins = property.name == "BEGIN" && NamesACard(property);
        if (begins && depth > 0 && agentFollows) {
            ++depth;
        } else if (begins) {
            // A card begun before this one and never ended may be cut
            // short: its fax number could be a part of one. It is not taken.
            card.Start();
            depth = 1;
        } else if (depth > 0 && property.name == "END" && NamesACard(property)) {
            if (--depth == 0 && !take(card.Finish())) return;
        } else if (depth == 1) {
            card.Take(property);
        }
        agentFollows = depth > 0 && property.name == "AGENT" && property.valueBytes == 0;
    }
}
