// The import and export dialog's export: the chosen entries written to a
// delimited text file or a vCard file, and how many said.
#include "exchange/BookExchange.h"
#include "exchange/ExportWriter.h"
#include "exchange/ImportExportDlg.h"
#include "exchange/VCard.h"
#include "model/Phonebook.h"
#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TestSeams.h"
#include "shell/util/UiSeams.h"

namespace {

bool (*g_writeHook)(HANDLE, const std::string&) = nullptr;

bool WriteRecord(HANDLE file, const std::string& bytes) {
    if (g_writeHook) return g_writeHook(file, bytes);
    DWORD done = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
}

// ".csv" unless the path already ends in .csv, .txt or .vcf (any case).
std::wstring WithExtension(const std::wstring& path) {
    std::wstring last = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (const wchar_t* known : {L".csv", L".txt", L".vcf"}) {
        if (cvn::EqualsNoCase(last, known)) return path;
    }
    return path + (!path.empty() && path.back() == L'.' ? L"csv" : L".csv");
}

}  // namespace

void test_seams::SetExportWriteHook(bool (*hook)(HANDLE, const std::string&)) {
    g_writeHook = hook;
}

ExportOptions CImportExportDlg::TakeExportOptions() const {
    ExportOptions options;
    options.format = ExportsVCard() ? ExportFormat::kVCard : ExportFormat::kDelimited;
    options.recordDelimiter = recordDelimiter;
    options.fieldDelimiter = fieldDelimiter;
    options.utf8 = Utf8();
    const int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (checkList_.GetItemCheck(i) != 1) continue;
        switch (KindOfItem(i)) {
            case kName: options.columns.push_back(&EntryFields::name); break;
            case kFax: options.columns.push_back(&EntryFields::fax); break;
            case kOrganization: options.columns.push_back(&EntryFields::organization); break;
            case kPhone: options.columns.push_back(&EntryFields::phone); break;
            case kEmail: options.columns.push_back(&EntryFields::email); break;
            case kMailbox: options.columns.push_back(&EntryFields::mailbox); break;
            default: options.columns.push_back(nullptr); break;
        }
    }
    return options;
}

std::wstring CImportExportDlg::QuoteField(const std::wstring& value) const {
    return ExportWriter(TakeExportOptions()).QuoteField(value);
}

bool CImportExportDlg::ExportFile(const std::wstring& givenPath) {
    const std::wstring path = WithExtension(givenPath);
    const std::wstring title = app::Text(txt::ExportTitle);
    const UINT reading = app::MessageBoxReading();

    cvn::UniqueHandle existing(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                             nullptr));
    if (existing) {
        std::wstring message = app::Text(txt::FileNameLabel) + L" " + path + L"\n";
        BY_HANDLE_FILE_INFORMATION info{};
        ::GetFileInformationByHandle(existing.get(), &info);
        existing.reset();
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            ui::ShowMessageBox(hwnd_, message + app::Text(txt::FileReadOnly), title, MB_ICONHAND | reading);
            return false;
        }
        if (ui::ShowMessageBox(hwnd_, message + app::Text(txt::FileExistsReplace), title,
                               MB_YESNO | MB_ICONQUESTION | reading) != IDYES) {
            return false;
        }
    }

    auto cannot = [&] {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::FileCannotBeUsed), title, MB_ICONEXCLAMATION | reading);
        return false;
    };
    cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return cannot();

    const ExportOptions options = TakeExportOptions();
    const ExportWriter writer(options);
    bool written = true;
    size_t count = 0;
    {
        cvn::WaitCursor wait;
        ListViewUIControl* main = model_->primaryList();
        if (main) main->SetRedraw(false);
        // Read by id from the book as it is: a row's texts may be shorter
        // than what is stored.
        const ExportSource source = EntriesToExport(*model_, exportAll, options.format == ExportFormat::kVCard);
        for (const ExportEntry& entry : source.entries) {
            // A full disk or a lost network drive ends the export: it is not a success.
            written = WriteRecord(file.get(), writer.Record(entry));
            if (!written) break;
            ++count;
        }
        // A whole book's groups without members go too, as cards of their own.
        for (const std::wstring& group : source.emptyGroups) {
            if (written) written = WriteRecord(file.get(), WriteVCardGroup(group));
        }
        if (main) main->SetRedraw(true);
    }
    if (!written) {
        file.reset();
        ::DeleteFileW(path.c_str());  // half a file is no export
        return cannot();
    }
    file.reset();
    ShowResult(txt::ExportTitle,
               CountedText({txt::ExportDone, txt::ExportDoneOne}, static_cast<unsigned>(count), {path}),
               txt::ResultButton);
    return true;
}
