// Reading entries from a delimited text file or a vCard file.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "exchange/ImportExportDlg.h"
#include "exchange/TextDecoding.h"
#include "exchange/VCard.h"
#include "model/Phonebook.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {

constexpr int kImportKinds[] = {CImportExportDlg::kName,     CImportExportDlg::kNamePart1,
                                CImportExportDlg::kNamePart2, CImportExportDlg::kOrganization,
                                CImportExportDlg::kFax,       CImportExportDlg::kPhone,
                                CImportExportDlg::kEmail,     CImportExportDlg::kMailbox};
constexpr UINT kKindTexts[] = {txt::FieldName,         txt::FieldNamePart1, txt::FieldNamePart2,
                               txt::FieldOrganization, txt::FieldFax,       txt::FieldPhone,
                               txt::FieldEmail,        txt::FieldMailbox};
constexpr EntryField kKindFields[] = {&EntryFields::name,  nullptr,           nullptr,
                                      &EntryFields::organization, &EntryFields::fax, &EntryFields::phone,
                                      &EntryFields::email, &EntryFields::mailbox};

// The field list's texts in every language installed: a heading row may use
// the dialog's own names in either.
std::vector<OwnColumnName> OwnColumnNames() {
    std::vector<OwnColumnName> names;
    const std::wstring folder = cvn::GetModuleFolder(app::Instance());
    for (const wchar_t* language : {L"en-US", L"he-IL"}) {
        cvn::ResourceLoader texts;
        if (!texts.LoadDll(cvn::BuildTextLibraryPath(folder, language))) continue;
        for (int kind = 0; kind < CImportExportDlg::kKindCount; ++kind) {
            int part = kind == CImportExportDlg::kNamePart1 ? 1 : kind == CImportExportDlg::kNamePart2 ? 2 : 0;
            names.push_back({texts.LoadStringW(kKindTexts[kind]), kKindFields[kind], part});
        }
    }
    return names;
}

}  // namespace

bool CImportExportDlg::ImportFile(const std::wstring& path) {
    recordsRead = recordsImported = recordsInvalid = recordsDuplicate = recordsOverLimit = 0;
    recordsShortened = recordsCleaned = recordsWithoutFax = 0;
    readAsAnsi = false;
    refused_ = false;
    model_->store().TakeFileRefusal();
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::FileCannotBeUsed), app::Text(txt::ImportTitle),
                           MB_ICONEXCLAMATION | app::MessageBoxReading());
        return false;
    }
    ListViewUIControl* main = model_->primaryList();
    {
        cvn::WaitCursor wait;
        if (main) main->SetRedraw(false);
        // The encoding is chosen once, from the whole file.
        const DecodedText text = DecodeText(bytes, Utf8());
        readAsAnsi = text.notUtf8;
        // One wait for the disk at the end instead of one an entry.
        PhonebookDB::ChangesInOneGo inOneGo(model_->store());
        damagedText_ = text.damagedUtf8;
        if (LooksLikeVCard(text.text)) {
            // A value in a CHARSET of its own is read from its bytes: the
            // file's 8-bit bytes, or UTF-16 as UTF-8.
            const bool eightBit = text.encoding == TextEncoding::kUtf8 || text.encoding == TextEncoding::kAnsi;
            if (!eightBit) bytes = cvn::ToMultiByte(text.text, CP_UTF8);
            for (const ImportedContact& imported :
                 ReadVCards(bytes, text.encoding == TextEncoding::kAnsi ? CP_ACP : CP_UTF8)) {
                const EntryFields& contact = imported.fields;
                if (contact.fax.empty() && !Damaged(contact)) {
                    ++recordsRead;
                    ++recordsWithoutFax;
                    continue;
                }
                if (!ImportEntry(contact)) break;
            }
        } else {
            bytes.clear();
            ImportDelimited(text.text);
        }
    }
    if (main) {
        main->SetRedraw(true);
        ::UpdateWindow(main->GetHandle());
    }
    // Refused by the file (also at the last wait for the disk): that is what
    // the user must hear, not a count of records.
    if (int32_t refusal = model_->store().TakeFileRefusal()) {
        model_->store().ReportWriteFailure(refusal);
        return true;
    }
    if (refused_) return true;  // the book went away: the store has said so
    ShowSummaryWhenDue();
    return true;
}

std::vector<int> CImportExportDlg::TickedKinds() const {
    std::vector<int> kinds;
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (checkList_.GetItemCheck(i) == 1) kinds.push_back(KindOfItem(i, kImportKinds, kKindCount));
    }
    return kinds;
}

std::optional<HeaderColumns> CImportExportDlg::FileHeading(const std::wstring& text) const {
    DelimitedReader reader(text, fieldDelimiter, recordDelimiter, static_cast<int>(TickedKinds().size()));
    std::vector<DelimitedField> first;
    if (!reader.Next(first)) return std::nullopt;
    return HeaderColumns::Recognise(first, OwnNames());
}

const std::vector<OwnColumnName>& CImportExportDlg::OwnNames() const {
    // Read from the text libraries once a dialog: the file name is checked
    // for a heading at every keystroke.
    if (ownNames_.empty()) ownNames_ = OwnColumnNames();
    return ownNames_;
}

void CImportExportDlg::ImportDelimited(const std::wstring& text) {
    const std::vector<int> kinds = TickedKinds();
    DelimitedReader reader(text, fieldDelimiter, recordDelimiter, static_cast<int>(kinds.size()));
    std::vector<DelimitedField> fields;
    std::optional<HeaderColumns> heading;
    bool first = true;
    while (reader.Next(fields)) {
        if (first) {
            first = false;
            // A first line that names its columns: every record is read by them.
            heading = HeaderColumns::Recognise(fields, OwnNames());
            if (heading) continue;
        }
        if (heading) {
            if (!ImportEntry(heading->Read(fields))) return;
            continue;
        }
        EntryFields entry;
        if (!FieldsInListOrder(fields, kinds, entry)) {
            ++recordsRead;
            ++recordsInvalid;
            continue;
        }
        if (!ImportEntry(entry)) return;
    }
}

bool CImportExportDlg::FieldsInListOrder(const std::vector<DelimitedField>& fields, const std::vector<int>& kinds,
                                         EntryFields& entry) const {
    std::wstring values[kKindCount];
    for (size_t i = 0; i < kinds.size(); ++i) {
        // A field with no delimiter after it is the record's last: a record
        // that has neither a name nor a fax number before it is not valid.
        if (i + 1 >= fields.size() && values[kName].empty() && values[kNamePart1].empty() &&
            values[kNamePart2].empty() && values[kFax].empty()) {
            return false;
        }
        const DelimitedField* field = i < fields.size() ? &fields[i] : nullptr;
        std::wstring value = !field ? std::wstring() : field->quoted ? field->text : cvn::Trim(field->text);
        if (kinds[i] == kFax) value = cvn::RemoveChar(value, L'-');
        if (kinds[i] >= 0) values[kinds[i]] = value;
    }
    if (values[kName].empty()) values[kName] = values[kNamePart1] + L" " + values[kNamePart2];
    entry.name = values[kName];
    entry.fax = values[kFax];
    entry.organization = values[kOrganization];
    entry.phone = values[kPhone];
    entry.email = values[kEmail];
    entry.mailbox = values[kMailbox];
    return true;
}

bool CImportExportDlg::Damaged(const EntryFields& entry) const {
    if (!damagedText_) return false;
    for (EntryField field : kEntryColumns) {
        if ((entry.*field).find(L'\xFFFD') != std::wstring::npos) return true;
    }
    return false;
}

bool CImportExportDlg::ImportEntry(EntryFields entry) {
    ++recordsRead;
    // Bytes of a UTF-8 file that could not be read: the record is refused,
    // never stored with a character that stands for them.
    if (Damaged(entry)) {
        ++recordsInvalid;
        return true;
    }
    // A full list takes no more; the rest of the file is counted, not lost silently.
    if (model_->GetItemCount() >= static_cast<int>(entryLimit_)) {
        ++recordsOverLimit;
        return true;
    }
    // The entry dialog's rules: a fax number or mailbox with characters it
    // would not take is refused; characters other fields cannot hold are
    // taken out; values longer than their field are shortened.
    const EntryRules& rules = model_->entryRules();
    if (entry.fax.empty() || !rules.Of(&EntryFields::fax).AllowsAll(entry.fax) ||
        !rules.Of(&EntryFields::mailbox).AllowsAll(entry.mailbox)) {
        ++recordsInvalid;
        return true;
    }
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
    int32_t result = model_->CreateEntry(entry, false, false);
    if (result == 0) {
        ++recordsImported;
        if (cleaned) ++recordsCleaned;
        if (shortened) ++recordsShortened;
    } else if (result == 18) {
        ++recordsDuplicate;
    } else if (result == 16) {
        ++recordsOverLimit;
    } else if (result == 1) {
        ++recordsInvalid;  // no name
    } else {
        // The file refused the change (a full disk, a lost drive): the
        // import ends here and says why; what was added before stays.
        refused_ = true;
        return false;
    }
    return true;
}

void CImportExportDlg::ShowSummaryWhenDue() {
    // Every record of the file is accounted for; a summary also comes when
    // all came in but some were changed on the way, or the file was not UTF-8.
    const bool changed = recordsShortened != 0 || recordsCleaned != 0 || readAsAnsi;
    if (recordsImported == recordsRead && !changed) return;
    const unsigned notImported = recordsRead - recordsImported;
    std::vector<std::wstring> parts;
    if (notImported == 0) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportAllImported), {recordsRead}));
    } else {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportNotImported), {notImported, recordsRead}));
    }
    if (recordsInvalid != 0) {
        UINT text = recordsDuplicate != 0 ? txt::ImportInvalidAndDuplicates : txt::ImportInvalid;
        parts.push_back(cvn::FormatText(app::Text(text), {recordsInvalid, notImported}));
    }
    if (recordsDuplicate != 0) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportDuplicates), {recordsDuplicate, notImported}));
    }
    if (recordsWithoutFax != 0) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportWithoutFax), {recordsWithoutFax, notImported}));
    }
    if (recordsOverLimit == 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::PhonebookFull), {entryLimit_}));
    } else if (recordsOverLimit > 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportOverLimit), {recordsOverLimit, entryLimit_}));
    }
    if (recordsShortened != 0) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportShortened), {recordsShortened}));
    }
    if (recordsCleaned != 0) parts.push_back(cvn::FormatText(app::Text(txt::ImportCleaned), {recordsCleaned}));
    if (readAsAnsi) parts.push_back(app::Text(txt::ImportReadAsAnsi));
    std::wstring summary;
    for (size_t i = 0; i < parts.size(); ++i) summary += (i ? L"\n\n" : L"") + parts[i];
    ShowResult(txt::ImportTitle, summary, txt::ResultButton);
}
