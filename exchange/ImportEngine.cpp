#include "exchange/ImportEngine.h"

#include <algorithm>
#include <optional>

#include "exchange/DelimitedFormat.h"
#include "exchange/Ldif.h"
#include "exchange/SpreadsheetText.h"
#include "exchange/VCard.h"
#include "shell/util/CorvaneString.h"

namespace {

// A first line that names its columns is checked against this many records
// below it; and at most this many columns of a line are looked at.
constexpr size_t kRecordsToFit = 20;
constexpr size_t kMostColumns = 4096;

// Text files hold no control characters but line and page breaks and tabs
// (and whatever the user chose as a delimiter): a file that holds many (a
// few, and one in a hundred characters) is a workbook, an archive or a
// picture, not text.
bool LooksBinary(std::wstring_view text, const ImportOptions& options) {
    size_t control = 0;
    for (wchar_t c : text) {
        if (c >= 0x20 || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f') continue;
        if (options.recordDelimiter.find(c) != std::wstring::npos ||
            options.fieldDelimiter.find(c) != std::wstring::npos)
            continue;
        ++control;
    }
    return control >= 4 && control * 100 >= text.size();
}

// The values of a record read by the field list, in the list's order. False
// when the record holds no value that can be told from the rest: a last
// field with neither a name nor a fax number before it.
bool FieldsInListOrder(const std::vector<DelimitedField>& fields, const std::vector<int>& kinds,
                       EntryFields& entry) {
    std::wstring values[field_kind::kCount];
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i + 1 >= fields.size() && values[field_kind::kName].empty() && values[field_kind::kNamePart1].empty() &&
            values[field_kind::kNamePart2].empty() && values[field_kind::kFax].empty()) {
            return false;
        }
        const DelimitedField* field = i < fields.size() ? &fields[i] : nullptr;
        std::wstring value = !field ? std::wstring() : field->quoted ? field->text : cvn::Trim(field->text);
        if (kinds[i] >= 0 && kinds[i] < field_kind::kCount) values[kinds[i]] = std::move(value);
    }
    if (values[field_kind::kName].empty()) {
        values[field_kind::kName] = values[field_kind::kNamePart1] + L" " + values[field_kind::kNamePart2];
    }
    entry.name = values[field_kind::kName];
    entry.fax = values[field_kind::kFax];
    entry.organization = values[field_kind::kOrganization];
    entry.phone = values[field_kind::kPhone];
    entry.email = values[field_kind::kEmail];
    entry.mailbox = values[field_kind::kMailbox];
    return true;
}

bool IsFaxNumber(const std::wstring& fax, const EntryRules& rules) {
    return HasDigit(fax) && rules.Of(&EntryFields::fax).AllowsAll(fax);
}

// Whether a line, read by the field list, is a recipient: a name and a fax
// number the entry dialog would take.
bool ReadsAsRecipient(const std::vector<DelimitedField>& fields, const ImportOptions& options,
                      const EntryRules& rules) {
    EntryFields entry;
    if (!FieldsInListOrder(fields, options.fields, entry)) return false;
    return !cvn::IsBlank(entry.name) && IsFaxNumber(entry.fax, rules);
}

bool HoldsDamage(const EntryFields& entry) {
    for (EntryField field : kEntryColumns) {
        if ((entry.*field).find(L'\xFFFD') != std::wstring::npos) return true;
    }
    return false;
}

}  // namespace

// The file as the import reads it: its text, its format and, for delimited
// text, the heading its first line gives.
class ImportEngine::Reading {
public:
    Reading(std::string_view bytes, const ImportOptions& options, const EntryRules& rules)
        : bytes_(bytes), options_(options), rules_(rules), decoded_(DecodeText(bytes, options.utf8Choice)) {
        if (LooksBinary(decoded_.text, options_)) {
            format_ = ImportFormat::kNone;
        } else if (LooksLikeLdif(decoded_.text)) {
            format_ = ImportFormat::kLdif;
            // LDIF is UTF-8 by its definition, whatever the box says.
            PreferUtf8();
        } else if (LooksLikeVCard(decoded_.text)) {
            format_ = ImportFormat::kVCard;
            // Address books write vCards in UTF-8 (4.0 always).
            PreferUtf8();
        } else {
            format_ = ImportFormat::kDelimited;
            FindHeading();
        }
    }

    ImportFormat format() const { return format_; }
    const DecodedText& decoded() const { return decoded_; }
    const std::optional<HeaderColumns>& heading() const { return heading_; }

    // Calls take(contact, byFieldList) for each recipient of the file, in
    // file order, until it returns false.
    template <typename Take>
    void ForEach(Take take) {
        switch (format_) {
            case ImportFormat::kVCard:
                ReadVCards(VCardBytes(), VCardCodePage(),
                           [&](ImportedContact&& contact) { return take(std::move(contact), false); });
                return;
            case ImportFormat::kLdif:
                ReadLdif(decoded_.text, [&](ImportedContact&& contact) { return take(std::move(contact), false); });
                return;
            case ImportFormat::kHeading:
            case ImportFormat::kDelimited:
                ForEachDelimited(take);
                return;
            case ImportFormat::kNone:
                return;
        }
    }

private:
    // A file read in the code page because the box is off is read as UTF-8
    // when it is UTF-8.
    void PreferUtf8() {
        if (decoded_.encoding != TextEncoding::kAnsi || decoded_.notUtf8) return;
        DecodedText utf8 = DecodeText(bytes_, true);
        if (utf8.encoding == TextEncoding::kUtf8) decoded_ = std::move(utf8);
    }

    DelimitedReader Reader(size_t maxFields) const {
        return DelimitedReader(decoded_.text, options_.fieldDelimiter, options_.recordDelimiter,
                               static_cast<int>(options_.fields.size()), maxFields);
    }

    // A first line that names its columns is a heading only when it is no
    // recipient itself and the records below it have fax numbers where it
    // names them (a file with no heading may begin with a recipient named
    // "Fax" at the company "Company").
    void FindHeading() {
        DelimitedReader reader = Reader(kMostColumns);
        std::vector<DelimitedField> first;
        if (!reader.Next(first)) return;
        std::optional<HeaderColumns> heading = HeaderColumns::Recognise(first, options_.ownNames);
        if (!heading || ReadsAsRecipient(first, options_, rules_)) return;
        std::vector<DelimitedField> record;
        size_t below = 0;
        bool fits = false;
        while (below < kRecordsToFit && !fits && reader.Next(record)) {
            ++below;
            fits = HasDigit(heading->Read(record).fax);
        }
        if (below != 0 && !fits) return;
        heading_ = std::move(heading);
        format_ = ImportFormat::kHeading;
    }

    template <typename Take>
    void ForEachDelimited(Take take) {
        // A record's fields past those that are read are passed over, not kept.
        const size_t wanted = heading_ ? kMostColumns : options_.fields.size() + 1;
        DelimitedReader reader = Reader(wanted);
        std::vector<DelimitedField> fields;
        if (heading_) reader.Next(fields);  // the heading itself
        while (reader.Next(fields)) {
            ImportedContact contact;
            if (heading_) {
                contact.fields = heading_->Read(fields);
            } else if (!FieldsInListOrder(fields, options_.fields, contact.fields)) {
                contact.fields = EntryFields{};  // counted as not valid
            }
            // What an export guarded from spreadsheets comes back as it was.
            for (EntryField field : {&EntryFields::name, &EntryFields::organization, &EntryFields::email}) {
                contact.fields.*field = UnguardedFromFormula(contact.fields.*field);
            }
            if (!take(std::move(contact), !heading_)) return;
        }
    }

    // A vCard's values may name their own character sets, so it is read
    // from its bytes: UTF-16 as UTF-8, the others as they are.
    std::string_view VCardBytes() {
        switch (decoded_.encoding) {
            case TextEncoding::kUtf16Le:
            case TextEncoding::kUtf16Be:
                utf8_ = cvn::ToMultiByte(decoded_.text, CP_UTF8);
                return utf8_;
            case TextEncoding::kUtf8:
                return bytes_.substr(0, 3) == "\xEF\xBB\xBF" ? bytes_.substr(3) : bytes_;
            case TextEncoding::kAnsi:
                return bytes_;
        }
        return bytes_;
    }
    UINT VCardCodePage() const { return decoded_.encoding == TextEncoding::kAnsi ? CP_ACP : CP_UTF8; }

    std::string_view bytes_;
    const ImportOptions& options_;
    const EntryRules& rules_;
    DecodedText decoded_;
    ImportFormat format_ = ImportFormat::kNone;
    std::optional<HeaderColumns> heading_;
    std::string utf8_;
};

ImportEngine::ImportEngine(const ImportOptions& options, ImportTarget& target) : options_(options), target_(target) {}

ImportReport ImportEngine::Recognise(std::string_view bytes, const ImportOptions& options, const EntryRules& rules) {
    Reading reading(bytes, options, rules);
    ImportReport report;
    report.format = reading.format();
    report.encoding = reading.decoded().encoding;
    report.readAsAnsi = reading.decoded().notUtf8;
    if (reading.heading()) report.columnsRead = reading.heading()->ColumnsRead();
    return report;
}

void ImportEngine::Begin() {
    report_ = ImportReport{};
    for (const ImportTarget::Held& held : target_.Records()) {
        ++records_;
        if (!held.fax.empty()) keys_.Add(held.name, held.fax, held.id);
    }
}

ImportReport ImportEngine::AddContacts(const std::vector<ImportedContact>& contacts) {
    Begin();
    for (const ImportedContact& contact : contacts) {
        if (!Take(contact, false)) break;
    }
    return report_;
}

ImportReport ImportEngine::Run(std::string_view bytes) {
    Begin();
    Reading reading(bytes, options_, target_.Rules());
    report_.format = reading.format();
    report_.encoding = reading.decoded().encoding;
    report_.readAsAnsi = reading.decoded().notUtf8;
    if (reading.heading()) report_.columnsRead = reading.heading()->ColumnsRead();
    bool anyRecipient = false;
    reading.ForEach([&](ImportedContact contact, bool byFieldList) {
        const unsigned invalidBefore = report_.invalid;
        const bool goOn = Take(std::move(contact), byFieldList);
        anyRecipient = anyRecipient || report_.invalid == invalidBefore;
        return goOn;
    });
    // Delimited text of which no line is a recipient is not a file of
    // recipients at all (a page of notes, a program's settings).
    if (report_.format == ImportFormat::kDelimited && !anyRecipient) report_.format = ImportFormat::kNone;
    return report_;
}

bool ImportEngine::Take(ImportedContact contact, bool byFieldList) {
    // A card that stands for a group is no record: it names the group.
    if (contact.fields == EntryFields{} && !contact.groups.empty()) {
        NoteGroups(contact.groups, std::nullopt);
        return true;
    }
    ++report_.read;
    EntryFields& entry = contact.fields;
    const EntryRules& rules = target_.Rules();
    // Damaged text is refused rather than stored garbled.
    if (HoldsDamage(entry) || cvn::IsBlank(entry.name)) {
        ++report_.invalid;
        return true;
    }
    if (entry.fax.empty() && !byFieldList) {
        ++report_.withoutFax;
        return true;
    }
    if (!IsFaxNumber(entry.fax, rules) || !rules.Of(&EntryFields::mailbox).AllowsAll(entry.mailbox)) {
        ++report_.invalid;
        return true;
    }
    // The entry dialog's rules: characters a field cannot hold are taken
    // out, values longer than their field are cut to its room.
    bool cleaned = false, shortened = false;
    for (int column = 0; column < 6; ++column) {
        const FieldRule& rule = rules[column];
        std::wstring& value = entry.*rule.field();
        std::wstring kept = rule.Cleaned(value);
        cleaned = cleaned || kept.size() != value.size();
        if (kept.size() > rule.room()) {
            kept.resize(rule.room());
            shortened = true;
        }
        value = std::move(kept);
    }
    // Cut to its room, a name may be blank and a number without its digits.
    if (cvn::IsBlank(entry.name) || !HasDigit(entry.fax)) {
        ++report_.invalid;
        return true;
    }
    for (EntryField field : kEntryColumns) {
        if (!target_.CanHold(entry.*field)) {
            ++report_.notInCodePage;
            return true;
        }
    }
    if (std::optional<uint16_t> held = keys_.Find(entry.name, entry.fax)) {
        ++report_.alreadyThere;
        NoteGroups(contact.groups, *held);
        return true;
    }
    if (records_ >= target_.Limit()) {
        ++report_.overLimit;
        return true;
    }
    uint16_t id = 0;
    switch (target_.Add(entry, id).outcome()) {
        case StoreOutcome::kOk:
            ++report_.imported;
            ++records_;
            if (cleaned) ++report_.cleaned;
            if (shortened) ++report_.shortened;
            keys_.Add(entry.name, entry.fax, id);
            NoteGroups(contact.groups, id);
            return true;
        case StoreOutcome::kFull: ++report_.overLimit; return true;
        case StoreOutcome::kDuplicate: ++report_.alreadyThere; return true;
        case StoreOutcome::kInvalid: ++report_.invalid; return true;
        default:
            // The book refused the change (a full disk, a lost drive): the
            // import ends; what was added before stays.
            report_.stopped = true;
            return false;
    }
}

void ImportEngine::NoteGroups(const std::vector<std::wstring>& groups, std::optional<uint16_t> id) {
    // A group's name follows the rules of an entry's name.
    const FieldRule& rule = target_.Rules().Of(&EntryFields::name);
    for (const std::wstring& name : groups) {
        std::wstring trimmed = cvn::Trim(rule.Cleaned(name));
        if (trimmed.size() > rule.room()) trimmed = cvn::Trim(trimmed.substr(0, rule.room()));
        // Google labels every contact "myContacts": a list of all, no group.
        if (trimmed.empty() || trimmed == L"myContacts" || !target_.CanHold(trimmed)) continue;
        auto [at, made] = groupIndex_.try_emplace(trimmed, report_.groups.size());
        if (made) report_.groups.push_back(ImportedGroup{std::move(trimmed), {}});
        // A recipient the file names twice is a member once.
        if (id && memberships_.insert((static_cast<uint64_t>(at->second) << 16) | *id).second) {
            report_.groups[at->second].members.push_back(*id);
        }
    }
}

bool ImportEngine::MakeGroups(const std::vector<ImportedGroup>& groups, ImportTarget& target) {
    for (const ImportedGroup& group : groups) {
        if (!target.PutInGroup(group.name, group.members)) return false;
    }
    return true;
}
