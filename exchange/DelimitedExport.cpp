// Writing the entries the main list shows to a delimited text file.
#include "exchange/DelimitedFormat.h"
#include "exchange/ImportExportDlg.h"
#include "exchange/Utf8.h"
#include "model/Phonebook.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/UiSeams.h"

namespace {

bool (*g_writeHook)(HANDLE, const std::string&) = nullptr;

bool WriteRecord(HANDLE file, const std::string& bytes) {
    if (g_writeHook) return g_writeHook(file, bytes);
    DWORD done = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
}

// ".csv" unless the path already ends in .csv or .txt (any case).
std::wstring WithExtension(const std::wstring& path) {
    std::wstring last = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    if (cvn::EqualsNoCase(last, L".csv") || cvn::EqualsNoCase(last, L".txt")) return path;
    return path + (!path.empty() && path.back() == L'.' ? L"csv" : L".csv");
}

}  // namespace

void CImportExportDlg::SetWriteHookForTests(bool (*hook)(HANDLE, const std::string&)) {
    g_writeHook = hook;
}

std::wstring CImportExportDlg::QuoteField(const std::wstring& value) const {
    // With one text for both delimiters quotes cannot protect it: such files
    // are written as before.
    if (fieldDelimiter == recordDelimiter) {
        if (fieldDelimiter.empty() || value.find(fieldDelimiter) == std::wstring::npos) return value;
        return L"\"" + value + L"\"";
    }
    return QuoteDelimitedField(value, fieldDelimiter, recordDelimiter);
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

    // The fields to write, in the list's order, by kind; null where an item
    // has no kind (an empty value).
    static const int kExportKinds[] = {kName, kFax, kPhone, kOrganization, kEmail, kMailbox};
    std::vector<EntryField> columns;
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (checkList_.GetItemCheck(i) != 1) continue;
        switch (KindOfItem(i, kExportKinds, 6)) {
            case kName: columns.push_back(&EntryFields::name); break;
            case kFax: columns.push_back(&EntryFields::fax); break;
            case kOrganization: columns.push_back(&EntryFields::organization); break;
            case kPhone: columns.push_back(&EntryFields::phone); break;
            case kEmail: columns.push_back(&EntryFields::email); break;
            case kMailbox: columns.push_back(&EntryFields::mailbox); break;
            default: columns.push_back(nullptr); break;
        }
    }

    bool written = true;
    {
        cvn::WaitCursor wait;
        ListViewUIControl* main = model_->primaryList();
        if (main) main->SetRedraw(false);
        int rows = model_->GetItemCount();
        for (int row = 0; row < rows && written; ++row) {
            if (!model_->IsEntry(row)) continue;
            // Name and fax as listed; the other fields from the stored entry,
            // read once for all its columns.
            bool haveStored = false;
            EntryFields stored;
            auto text = [&](EntryField field) -> std::wstring {
                if (field == nullptr) return {};
                if (field == &EntryFields::name) return model_->GetName(row);
                if (field == &EntryFields::fax) return model_->GetFaxNumber(row);
                if (!haveStored) {
                    if (!model_->StoredFields(row, stored)) stored = EntryFields{};
                    haveStored = true;
                }
                return stored.*field;
            };
            std::wstring line;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0) line += fieldDelimiter;
                line += QuoteField(text(columns[i]));
            }
            line += recordDelimiter;
            std::string bytes;
            if (Utf8()) {
                cvn::ByteBuffer utf8 = WideToUtf8(line);
                if (utf8.getDword() > 0) bytes.assign(reinterpret_cast<const char*>(utf8.getLpbyte()), utf8.getDword() - 1);
            } else {
                bytes = cvn::ToMultiByte(line, CP_ACP);
            }
            // A full disk or a lost network drive ends the export: it is not a success.
            written = WriteRecord(file.get(), bytes);
        }
        if (main) main->SetRedraw(true);
    }
    if (!written) {
        file.reset();
        ::DeleteFileW(path.c_str());  // half a file is no export
        return cannot();
    }
    return true;
}
