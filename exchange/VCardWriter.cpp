// One entry as a vCard 3.0 card, in UTF-8.
#include "exchange/VCard.h"
#include "exchange/VCardText.h"
#include "shell/util/CorvaneString.h"

namespace {

constexpr size_t kLineOctets = 75;

bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The line with CR LF, folded where it is longer than a line may be: each
// line after the first starts with a space, and no line ends inside a
// character.
void AppendFolded(std::string& card, std::string_view line) {
    size_t room = kLineOctets;
    while (line.size() > room) {
        size_t cut = room;
        while (ContinuesCharacter(line[cut])) --cut;
        card.append(line.substr(0, cut));
        card += "\r\n ";
        line.remove_prefix(cut);
        room = kLineOctets - 1;
    }
    card.append(line);
    card += "\r\n";
}

void AppendProperty(std::string& card, std::string_view name, std::wstring_view value) {
    std::string line(name);
    line += ':';
    line += cvn::ToMultiByte(value, CP_UTF8);
    AppendFolded(card, line);
}

void AppendWhenNotEmpty(std::string& card, std::string_view name, const std::wstring& value) {
    if (!value.empty()) AppendProperty(card, name, Escaped(value));
}

}  // namespace

std::string WriteVCard(const EntryFields& entry, const std::vector<std::wstring>& groups) {
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    AppendProperty(card, "PRODID", kOwnProductId);
    const std::wstring name = Escaped(entry.name);
    AppendProperty(card, "FN", name);
    // The whole name as the family name: which part of it is which is not
    // known.
    AppendProperty(card, "N", name + L";;;;");
    AppendWhenNotEmpty(card, "ORG", entry.organization);
    AppendWhenNotEmpty(card, "TEL;TYPE=WORK,FAX", entry.fax);
    AppendWhenNotEmpty(card, "TEL;TYPE=WORK,VOICE", entry.phone);
    AppendWhenNotEmpty(card, "EMAIL;TYPE=INTERNET", entry.email);
    std::wstring categories;
    for (const std::wstring& group : groups) {
        if (group.empty()) continue;
        if (!categories.empty()) categories += L',';
        categories += Escaped(group);
    }
    if (!categories.empty()) AppendProperty(card, "CATEGORIES", categories);
    AppendWhenNotEmpty(card, "X-FAX-MAILBOX", entry.mailbox);
    card += "END:VCARD\r\n";
    return card;
}

std::string WriteVCardGroup(const std::wstring& group) {
    // As address books write a group in 3.0; its members name it in their
    // CATEGORIES.
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    AppendProperty(card, "PRODID", kOwnProductId);
    AppendProperty(card, "X-ADDRESSBOOKSERVER-KIND", L"group");
    const std::wstring name = Escaped(group);
    AppendProperty(card, "FN", name);
    AppendProperty(card, "N", name + L";;;;");
    card += "END:VCARD\r\n";
    return card;
}
