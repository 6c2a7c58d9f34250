// The import and export dialog's import: the file read into the book by
// the import engine, and what came of it said.
#include <string>
#include <vector>

#include "exchange/BookExchange.h"
#include "exchange/ImportEngine.h"
#include "exchange/ImportExportDlg.h"
#include "exchange/ImportSummary.h"
#include "exchange/TextDecoding.h"
#include "model/Phonebook.h"
#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {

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
        for (int kind = 0; kind < field_kind::kCount; ++kind) {
            int part = kind == field_kind::kNamePart1 ? 1 : kind == field_kind::kNamePart2 ? 2 : 0;
            names.push_back({texts.LoadStringW(kKindTexts[kind]), kKindFields[kind], part});
        }
    }
    return names;
}

// The size of the file at `path`, or -1 when it cannot be opened.
int64_t FileSize(const std::wstring& path) {
    cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size)) return -1;
    return size.QuadPart;
}

// The names of the first groups, for a question that stays readable.
std::wstring GroupNames(const std::vector<ImportedGroup>& groups) {
    constexpr size_t kNamed = 10;
    std::wstring names;
    for (size_t i = 0; i < groups.size() && i < kNamed; ++i) names += (i ? L", " : L"") + groups[i].name;
    if (groups.size() > kNamed) names += L", \u2026";
    return names;
}

}  // namespace

const std::vector<OwnColumnName>& CImportExportDlg::OwnNames() const {
    // Read from the text libraries once a dialog: the file name is checked
    // for a heading at every keystroke.
    if (ownNames_.empty()) ownNames_ = OwnColumnNames();
    return ownNames_;
}

ImportOptions CImportExportDlg::TakeImportOptions() const {
    ImportOptions options;
    options.recordDelimiter = recordDelimiter;
    options.fieldDelimiter = fieldDelimiter;
    const int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (checkList_.GetItemCheck(i) == 1) options.fields.push_back(KindOfItem(i));
    }
    // A book without the box reads a file as a book with the box checked:
    // the file decides, not the kind of the book.
    options.utf8Choice = utf8Offered_ ? utf8Choice : true;
    options.ownNames = OwnNames();
    return options;
}

bool CImportExportDlg::ImportFile(const std::wstring& path) {
    lastImport = ImportReport{};
    PhonebookDB& store = model_->store();
    store.TakeFileRefusal();
    const UINT reading = app::MessageBoxReading();
    const int64_t size = FileSize(path);
    if (size > static_cast<int64_t>(kLargestImportFile)) {
        // Refused before it is read: no book could take what it holds.
        ShowResult(txt::ImportTitle,
                   cvn::FormatText(app::Text(txt::ImportTooLarge),
                                   {path, static_cast<unsigned>(kLargestImportFile >> 20), entryLimit_}),
                   txt::ResultButton);
        return false;
    }
    std::string bytes;
    if (size < 0 || !ReadFileBytes(path, bytes, static_cast<size_t>(kLargestImportFile))) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::FileCannotBeUsed), app::Text(txt::ImportTitle),
                           MB_ICONEXCLAMATION | reading);
        return false;
    }
    const ImportOptions options = TakeImportOptions();
    BookImportTarget target(*model_, entryLimit_);
    ListViewUIControl* main = model_->primaryList();
    {
        cvn::WaitCursor wait;
        if (main) main->SetRedraw(false);
        // One wait for the disk at the end instead of one an entry.
        PhonebookDB::ChangesInOneGo inOneGo(store);
        lastImport = ImportEngine(options, target).Run(bytes);
    }
    bytes = std::string();
    // A book of the older 8-bit kind asks for no encoding: a file in its
    // code page is as it should be.
    if (!utf8Offered_) lastImport.readAsAnsi = false;
    if (main) {
        main->SetRedraw(true);
        ::UpdateWindow(main->GetHandle());
    }
    // Refused by the file (also at the last wait for the disk): that is what
    // the user must hear, not a count of records.
    if (const StoreResult refusal = store.TakeFileRefusal(); !refusal.ok()) {
        store.ReportWriteFailure(refusal);
        return true;
    }
    if (lastImport.stopped) return true;  // the book went away: the store has said so
    if (lastImport.format == ImportFormat::kNone) {
        // Nothing was read: another file may be chosen.
        ShowResult(txt::ImportTitle, cvn::FormatText(app::Text(txt::ImportNoFormat), {path}), txt::ResultButton);
        return false;
    }
    if (std::wstring summary = ImportSummaryText(lastImport, entryLimit_); !summary.empty()) {
        ShowResult(txt::ImportTitle, summary, txt::ResultButton);
    }
    OfferGroups(lastImport.groups);
    return true;
}

void CImportExportDlg::OfferGroups(const std::vector<ImportedGroup>& groups) {
    if (groups.empty()) return;
    const std::wstring names = GroupNames(groups);
    const std::wstring question =
        CountedText({txt::ImportGroupsQuestion, txt::ImportGroupsQuestionOne}, static_cast<unsigned>(groups.size()),
                    {names});
    if (ui::ShowMessageBox(hwnd_, question, app::Text(txt::ImportTitle),
                           MB_YESNO | MB_ICONQUESTION | app::MessageBoxReading()) != IDYES) {
        return;
    }
    PhonebookDB& store = model_->store();
    BookImportTarget target(*model_, entryLimit_);
    target.Records();  // the groups the book has already
    {
        cvn::WaitCursor wait;
        PhonebookDB::ChangesInOneGo inOneGo(store);
        ImportEngine::MakeGroups(groups, target);
    }
    if (const StoreResult refusal = store.TakeFileRefusal(); !refusal.ok()) store.ReportWriteFailure(refusal);
}
