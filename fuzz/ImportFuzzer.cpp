// libFuzzer targets for the readers under the import (exchange/), built
// natively against the Windows stand-in (winstub/). The first byte of an
// input is what the user and the machine chose (the delimiters, the UTF-8
// box, how many fields are ticked, the ANSI code page); the rest is the
// file, decoded as the import decodes it and read by one reader.
//
// One target per reader: PB_IMPORT_READER names an entry of kReaders. A new
// reader is a function and an entry here and a name in the list of readers
// in CMakeLists.txt.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzStats.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "exchange/Ldif.h"
#include "exchange/LdifLines.h"
#include "exchange/TextDecoding.h"
#include "exchange/Utf8.h"
#include "exchange/ExportWriter.h"
#include "exchange/ImportEngine.h"
#include "exchange/RecipientKey.h"
#include "shell/util/CorvaneString.h"
#include "tests/exchange/MemoryBook.h"
#include "exchange/VCard.h"
#include "model/EntryRules.h"
#include "shell/util/CorvaneString.h"
#include "winstub/CodePages.h"

namespace {

// A check that fails names its line, so a finding says which it broke.
void CheckAt(bool condition, int line) {
    if (condition) return;
    std::fprintf(stderr, "check failed at ImportFuzzer.cpp:%d\n", line);
    std::abort();
}
#define Check(condition) CheckAt((condition), __LINE__)

struct Delimiters {
    const wchar_t* record;
    const wchar_t* field;
};
// The dialog's choices, and delimiters typed into its "other" boxes: the
// same one for both, one that begins the other, and a field delimiter that
// may run into the record delimiter.
constexpr Delimiters kDelimiters[8] = {{L"\r\n", L","}, {L"\r\n", L"\t"}, {L"\r", L","},  {L"\f", L","},
                                       {L"\n", L";"},   {L";", L";"},     {L"||", L"|"}, {L"\r\n", L",\r"}};
constexpr int kTicked[4] = {2, 4, 6, 8};
constexpr UINT kCodePages[4] = {1252, 1255, 932, 1252};

struct Input {
    std::string_view bytes;  // the file
    bool utf8Chosen = false;
    Delimiters delimiters;
    int delimiterChoice = 0;
    int ticked = 2;
};

Input Take(const uint8_t* data, size_t size) {
    Input in;
    const unsigned options = size > 0 ? data[0] : 0;
    SetAnsiCodePage(kCodePages[options & 3]);
    in.utf8Chosen = (options & 4) != 0;
    in.delimiterChoice = (options >> 3) & 7;
    in.delimiters = kDelimiters[in.delimiterChoice];
    in.ticked = kTicked[options >> 6];
    if (size > 0) in.bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    return in;
}

// The texts of the text libraries that a heading may use, in both languages.
const std::vector<OwnColumnName>& OwnNames() {
    static const std::vector<OwnColumnName> names = {
        {L"Name", &EntryFields::name},
        {L"First Name", nullptr, 1},
        {L"Last Name", nullptr, 2},
        {L"Organization", &EntryFields::organization},
        {L"Fax Number", &EntryFields::fax},
        {L"Phone Number", &EntryFields::phone},
        {L"E-mail Address", &EntryFields::email},
        {L"Mailbox", &EntryFields::mailbox},
        {L"\u05E9\u05DD", &EntryFields::name},
        {L"\u05E9\u05DD \u05E4\u05E8\u05D8\u05D9", nullptr, 1},
        {L"\u05E9\u05DD \u05DE\u05E9\u05E4\u05D7\u05D4", nullptr, 2},
        {L"\u05D0\u05E8\u05D2\u05D5\u05DF", &EntryFields::organization},
        {L"\u05DE\u05E1\u05E4\u05E8 \u05E4\u05E7\u05E1", &EntryFields::fax},
        {L"\u05DE\u05E1\u05E4\u05E8 \u05D8\u05DC\u05E4\u05D5\u05DF", &EntryFields::phone},
        {L"\u05DB\u05EA\u05D5\u05D1\u05EA \u05D3\u05D5\u05D0\u05E8 \u05D0\u05DC\u05E7\u05D8\u05E8\u05D5\u05E0\u05D9",
         &EntryFields::email},
        {L"\u05EA\u05D0 \u05D3\u05D5\u05D0\u05E8", &EntryFields::mailbox},
    };
    return names;
}

// What the import does to an entry before it stores it: the entry
// dialog's rules, with the English character lists.
void ApplyRules(const EntryFields& entry) {
    static const EntryRules rules(L"0123456789 #*+,()-", L"0123456789");
    rules.Of(&EntryFields::fax).AllowsAll(entry.fax);
    rules.Of(&EntryFields::mailbox).AllowsAll(entry.mailbox);
    for (int column = 0; column < 6; ++column) {
        const FieldRule& rule = rules[column];
        const std::wstring kept = rule.Cleaned(entry.*rule.field());
        Check(kept.size() <= (entry.*rule.field()).size());
    }
}

// The whole file decoded: the encoding is chosen once, and the text never
// holds a zero character. UTF-8 read without damage reads back from the
// text written as UTF-8 again.
DecodedText Decode(const Input& in) {
    DecodedText decoded = DecodeText(in.bytes, in.utf8Chosen);
    Check(decoded.text.find(L'\0') == std::wstring::npos);
    Check(!decoded.damagedUtf8 || decoded.encoding == TextEncoding::kUtf8);
    Check(!decoded.notUtf8 || decoded.encoding == TextEncoding::kAnsi);
    // The text is no longer than the bytes: one copy of the file at most.
    Check(decoded.text.size() <= in.bytes.size());
    return decoded;
}

void ReadDecoding(const Input& in) {
    const DecodedText decoded = Decode(in);
    if (decoded.encoding == TextEncoding::kUtf8 && !decoded.damagedUtf8) {
        std::string_view bytes = in.bytes;
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        bytes = bytes.substr(0, bytes.find('\0'));
        const cvn::ByteBuffer again = WideToUtf8(decoded.text);
        Check(again.getDword() == bytes.size() + 1);
        Check(std::memcmp(again.getLpbyte(), bytes.data(), bytes.size()) == 0);
    }
    // Bytes that are UTF-8 convert and convert back; others do not convert.
    const std::string bytes(in.bytes.substr(0, in.bytes.find('\0')));
    const cvn::ByteBuffer wide = Utf8ToWide(bytes.c_str());
    if (!wide.empty()) {
        const cvn::ByteBuffer back = WideToUtf8(wide.getAsStringValue());
        Check(back.getDword() == bytes.size() + 1 && std::memcmp(back.getLpbyte(), bytes.data(), bytes.size()) == 0);
    }
    LooksLikeVCard(decoded.text);
}

void ReadDelimited(const Input& in) {
    const DecodedText decoded = Decode(in);
    const std::wstring& text = decoded.text;
    DelimitedReader reader(text, in.delimiters.field, in.delimiters.record, in.ticked);
    std::vector<DelimitedField> fields;
    std::optional<HeaderColumns> heading;
    bool first = true;
    size_t records = 0, units = 0;
    // Written again as the export writes them, records read back the same,
    // where quotes can protect the delimiters (two different ones of which
    // neither begins the other).
    const bool writable = in.delimiterChoice <= 4;
    const std::wstring field = in.delimiters.field, record = in.delimiters.record;
    while (reader.Next(fields)) {
        Check(!fields.empty() && ++records <= text.size());
        for (const DelimitedField& f : fields) units += f.text.size();
        // Every character of the file is in one field at most.
        Check(units <= text.size());
        if (writable) {
            std::wstring line;
            for (size_t i = 0; i < fields.size(); ++i) line += (i ? field : L"") + QuoteDelimitedField(fields[i].text, field, record);
            line += record;
            DelimitedReader again(line, field, record, in.ticked);  // keeps a view of the line
            std::vector<DelimitedField> read;
            if (again.Next(read)) {
                Check(read.size() == fields.size());
                for (size_t i = 0; i < read.size(); ++i) Check(read[i].text == fields[i].text);
            }
        }
        if (first) {
            first = false;
            heading = HeaderColumns::Recognise(fields, OwnNames());
            if (heading) {
                Check(heading->ColumnsRead().size() <= fields.size());
                Check(heading->ColumnsRead().size() <= 256);
                continue;
            }
        }
        if (heading) {
            ApplyRules(heading->Read(fields));
            continue;
        }
        EntryFields entry;
        EntryField order[] = {&EntryFields::name, &EntryFields::fax, &EntryFields::organization,
                              &EntryFields::phone, &EntryFields::email, &EntryFields::mailbox};
        for (size_t i = 0; i < fields.size() && i < 6; ++i) entry.*order[i] = fields[i].text;
        ApplyRules(entry);
    }
}

// A text as the vCard writer promises to give it back: no line breaks, no
// zero, no half of a surrogate pair, no white space at either end.
std::wstring Writable(std::wstring_view text) {
    std::wstring kept;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            kept.push_back(c);
            kept.push_back(text[++i]);
        } else if (!high && !low && c != L'\r' && c != L'\n' && c != L'\0') {
            kept.push_back(c);
        }
    }
    return cvn::Trim(kept);
}

// Written as a card and read back, an entry and its groups come back the
// same; no line of the card is longer than 75 bytes, and none ends inside
// a UTF-8 character.
void CheckWrittenReadsBack(const EntryFields& read, const std::vector<std::wstring>& readGroups) {
    ImportedContact expected;
    for (EntryField field : kEntryColumns) expected.fields.*field = Writable(read.*field);
    for (const std::wstring& group : readGroups) {
        std::wstring kept = Writable(group);
        if (!kept.empty()) expected.groups.push_back(std::move(kept));
    }
    const std::string card = WriteVCard(expected.fields, expected.groups);
    for (size_t start = 0; start < card.size();) {
        const size_t end = card.find("\r\n", start);
        Check(end != std::string::npos && end - start <= 75);
        start = end + 2;
        // A fold (a line break and a space) never parts a character.
        if (start < card.size() && card[start] == ' ') {
            Check(start + 1 < card.size() && (static_cast<unsigned char>(card[start + 1]) & 0xC0) != 0x80);
        }
    }
    const std::vector<ImportedContact> back = ReadVCards(card, CP_UTF8);
    Check(back.size() == 1 && back[0] == expected);
}

// The texts of the input as an entry and groups, between '|': name, fax,
// organization, phone, e-mail, mailbox, then groups.
void CheckInputWrittenReadsBack(std::wstring_view text) {
    EntryFields entry;
    std::vector<std::wstring> groups;
    size_t part = 0;
    for (size_t start = 0; start <= text.size(); ++part) {
        const size_t end = std::min(text.size(), text.find(L'|', start));
        const std::wstring_view piece = text.substr(start, end - start);
        if (part < 6) entry.*kEntryColumns[part] = std::wstring(piece);
        else groups.emplace_back(piece);
        start = end + 1;
    }
    CheckWrittenReadsBack(entry, groups);
}

// The import's way: the file's bytes when it is 8-bit, UTF-16 as UTF-8, and
// the code page the whole file was read in for values without a CHARSET.
void ReadVCard(const Input& in) {
    const DecodedText decoded = Decode(in);
    LooksLikeVCard(decoded.text);
    const bool eightBit = decoded.encoding == TextEncoding::kUtf8 || decoded.encoding == TextEncoding::kAnsi;
    const std::string utf8 = eightBit ? std::string() : cvn::ToMultiByte(decoded.text, CP_UTF8);
    const std::string_view bytes = eightBit ? in.bytes : std::string_view(utf8);
    // Each card read is written and read back, as many as a full book holds.
    size_t written = 0;
    const UINT codePage = decoded.encoding == TextEncoding::kAnsi ? CP_ACP : CP_UTF8;
    for (const ImportedContact& contact : ReadVCards(bytes, codePage)) {
        // No text is longer than the bytes it came from.
        for (EntryField field : kEntryColumns) Check((contact.fields.*field).size() <= bytes.size());
        size_t units = 0;
        for (const std::wstring& group : contact.groups) {
            Check(!group.empty());
            units += group.size();
        }
        Check(units <= bytes.size());
        ApplyRules(contact.fields);
        if (++written <= 2500) CheckWrittenReadsBack(contact.fields, contact.groups);
    }
    CheckInputWrittenReadsBack(decoded.text);
}

// Every group is a list's name: the cn of a record of the file, cut to the
// room of a list's name; an entry is in each group once.
void ReadLdifFile(const Input& in) {
    const DecodedText decoded = Decode(in);
    LooksLikeLdif(decoded.text);
    const std::vector<ImportedContact> contacts = ReadLdif(decoded.text);
    Check(contacts.size() <= decoded.text.size());
    std::set<std::wstring> names;
    bool scanned = false;
    for (const ImportedContact& contact : contacts) {
        for (EntryField field : kEntryColumns) Check((contact.fields.*field).size() <= decoded.text.size());
        ApplyRules(contact.fields);
        if (!contact.groups.empty() && !scanned) {
            LdifLines lines(decoded.text);
            for (LdifLines::Line line; (line = lines.Next()) != LdifLines::Line::kEnd;) {
                if (line == LdifLines::Line::kAttribute && (lines.Type() == "cn" || lines.Type() == "commonname")) {
                    names.insert(lines.Value());
                }
            }
            scanned = true;
        }
        const std::set<std::wstring> groups(contact.groups.begin(), contact.groups.end());
        Check(groups.size() == contact.groups.size());
        for (const std::wstring& group : groups) {
            Check(!group.empty() && group.size() <= kLdifListNameRoom);
            const auto name = names.lower_bound(group);
            Check(name != names.end() && name->compare(0, group.size(), group) == 0);
            Check(*name == group || group.size() + 1 >= kLdifListNameRoom);
        }
    }
}

// The whole import on a book in memory: every record counted once, every
// entry added as the entry dialog would take it and once, every group's
// member an added or held entry; and the entries added, exported and
// imported again into an empty book, come back the same.
void RunEngine(const Input& in) {
    static const int kOrder[] = {field_kind::kName,  field_kind::kFax,       field_kind::kOrganization,
                                         field_kind::kPhone, field_kind::kEmail,     field_kind::kMailbox,
                                         field_kind::kNamePart1, field_kind::kNamePart2};
    ImportOptions options;
    options.recordDelimiter = in.delimiters.record;
    options.fieldDelimiter = in.delimiters.field;
    options.utf8Choice = in.utf8Chosen;
    options.ownNames = OwnNames();
    for (int i = 0; i < in.ticked; ++i) options.fields.push_back(kOrder[i]);
    MemoryBook book(300);
    // Books of the 8-bit kind on every other input: only the code page's letters.
    if (in.bytes.size() % 2) book.canHold = [](std::wstring_view text) { return cvn::FitsCodePage(text, CP_ACP); };
    const ImportReport report = ImportEngine(options, book).Run(in.bytes);
    Check(report.read == report.imported + report.invalid + report.alreadyThere + report.overLimit +
                             report.withoutFax + report.notInCodePage + (report.stopped ? 1 : 0));
    Check(book.entries.size() == report.imported && report.imported <= book.Limit());
    RecipientKeys keys;
    const EntryRules& rules = book.Rules();
    for (size_t i = 0; i < book.entries.size(); ++i) {
        const EntryFields& e = book.entries[i];
        Check(!keys.Find(e.name, e.fax));
        keys.Add(e.name, e.fax, MemoryBook::Id(i));
        Check(HasDigit(e.fax) && !e.name.empty());
        for (int column = 0; column < 6; ++column) {
            Check(rules[column].AllowsAll(e.*rules[column].field()));
            Check((e.*rules[column].field()).size() <= rules[column].room());
        }
    }
    for (const ImportedGroup& group : report.groups) {
        Check(!group.name.empty());
        for (uint16_t id : group.members) Check(id >= 1 && id <= book.entries.size());
    }
    // Out through the export and in again, with the dialog's defaults.
    ExportOptions written;
    written.columns = {&EntryFields::name, &EntryFields::fax, &EntryFields::organization, &EntryFields::phone,
                       &EntryFields::email, &EntryFields::mailbox};
    std::string file;
    for (const EntryFields& e : book.entries) file += ExportWriter(written).Record({e, {}});
    ImportOptions back;
    back.fields = {field_kind::kName, field_kind::kFax, field_kind::kOrganization, field_kind::kPhone,
                   field_kind::kEmail, field_kind::kMailbox};
    MemoryBook again(300);
    ImportEngine(back, again).Run(file);
    // Values with control characters other than breaks and tabs are what a
    // file reads as binary when it holds enough of them: left out here.
    const bool binaryLike = std::any_of(file.begin(), file.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f';
    });
    if (!binaryLike) Check(again.entries == book.entries);
}

struct Reader {
    const char* name;
    void (*read)(const Input&);
};
constexpr Reader kReaders[] = {
    {"decoding", ReadDecoding},
    {"delimited", ReadDelimited},
    {"vcard", ReadVCard},
    {"ldif", ReadLdifFile},
    {"engine", RunEngine},
};

const Reader& Chosen() {
    static const Reader* chosen = [] {
        for (const Reader& reader : kReaders) {
            if (std::strcmp(reader.name, PB_IMPORT_READER) == 0) return &reader;
        }
        std::abort();  // a name in CMakeLists.txt without its entry here
    }();
    return *chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzstats::Timed timed(size);
    Chosen().read(Take(data, size));
    return 0;
}
