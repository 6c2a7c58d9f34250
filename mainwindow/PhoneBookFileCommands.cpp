// Opening phonebooks, and the New, Open and Save As commands of the main window.
#include <vector>

#include "controls/BusyIndicator.h"
#include "exchange/ConvertPhonebookDlg.h"
#include "exchange/FileSelections.h"
#include "mainwindow/PhoneBookDlg.h"
#include "pbdb/client/NewFileBeside.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {
bool FileExistsAt(const std::wstring& path) {
    WIN32_FIND_DATAW data{};
    return cvn::UniqueFind(::FindFirstFileW(path.c_str(), &data)).valid();
}

// Whether two paths name one file (another spelling, case, or a link).
bool SameFile(const std::wstring& a, const std::wstring& b) {
    auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
        cvn::UniqueHandle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file && ::GetFileInformationByHandle(file.get(), info);
    };
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return identity(a, &x) && identity(b, &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// Copies `from` to `to` through a new file of its own beside `to`, which
// takes the name only when whole: a full disk or an end in the middle never
// leaves half a phonebook (nor an emptied one) under the chosen name, and no
// link planted in the folder is written through. ERROR_SUCCESS or why not.
DWORD CopyWhole(const std::wstring& from, const std::wstring& to) {
    cvn::UniqueHandle source(::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source) return ::GetLastError();
    pbfile::NewFileBeside copy(to);
    if (!copy.valid()) return copy.error();
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(source.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr))
            return ::GetLastError();
        if (read == 0) break;
        DWORD written = 0;
        if (!::WriteFile(copy.handle(), chunk.data(), read, &written, nullptr)) return ::GetLastError();
        if (written != read) return ERROR_WRITE_FAULT;
    }
    return copy.MoveIntoPlace(true);
}

}  // namespace

CPhoneBookDlg::OpenBook CPhoneBookDlg::CurrentBook() const {
    OpenBook book;
    book.path = currentPath_;
    book.readOnly = IsReadOnly();
    book.locationKind = locationKind_;
    book.editable = editable_;
    return book;
}

void CPhoneBookDlg::Reopen(const OpenBook& book) {
    PhonebookDB& store = model_->store();
    currentPath_ = book.path;
    locationKind_ = book.locationKind;
    editable_ = book.editable;
    if (!book.path.empty()) {
        // With the read-only wish it had: a shared or write-protected book
        // never comes back writable.
        if (store.Open(book.path, {.readOnly = book.readOnly})) {
            model_->Reload(true);
        } else {
            // Gone meanwhile (the store said so): nothing is open.
            currentPath_.clear();
            locationKind_ = kNoBook;
        }
    }
    if (currentPath_.empty()) {
        // Nothing open: nothing to add entries or groups to.
        ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_ENTRY), FALSE);
        ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_GROUP), FALSE);
    } else {
        EnableNewButtons();
    }
    UpdateTitle();
}

bool CPhoneBookDlg::OpenPhonebookFile(const std::wstring& path) {
    if (!model_) return false;
    std::wstring pathToShow = path;
    bool success = true;
    if (!path.empty()) {
        PhonebookDB& store = model_->store();
        const OpenBook previous = CurrentBook();
        model_->CloseBook();
        success = store.Open(path, {.readOnly = sharedFile_});

        if (success && !store.currentFormat() && !sharedFile_) {
            std::wstring target = ConversionTargetPath(path);
            if (!FileExistsAt(target)) {
                CConvertPhonebookDlg prompt(model_.get(), hwnd_);
                if (prompt.Run() == IDYES) {
                    BusyIndicator indicator(hwnd_);
                    indicator.Start(app::Text(txt::ConvertingTitle), L"");
                    success = model_->ConvertPhonebook(path);
                    if (success) pathToShow = target;
                    indicator.Stop();
                }
            }
        }
        if (success) {
            model_->Reload(true);
            currentPath_ = pathToShow;
            SetLocationFromPath();
            EnableNewButtons();
        } else {
            // The file asked for did not open (the store said why), or its
            // conversion failed (the conversion said why): the phonebook that
            // was open before comes back as it was.
            Reopen(previous);
        }
    }
    UpdateTitle();
    return success;
}

bool CPhoneBookDlg::ConfirmReplaceWithNewBook(const std::wstring& path) {
    ui::Beep(MB_ICONWARNING);
    return ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::ReplaceWithNewPhonebook), {path}),
                              app::Text(txt::NewPhonebookTitle),
                              MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | app::MessageBoxReading()) == IDYES;
}

void CPhoneBookDlg::TellNotCreated(const std::wstring& path, DWORD error) {
    // Said after the book open before came back, naming it: the user must not
    // go on adding recipients to it as if it were the new one.
    const std::wstring reason = cvn::Trim(cvn::SystemErrorText(error));
    const std::wstring text =
        currentPath_.empty()
            ? cvn::FormatText(app::Text(txt::NewBookNotCreatedNoneOpen), {path, reason})
            : cvn::FormatText(app::Text(txt::NewBookNotCreated), {path, reason, currentPath_});
    ui::Beep(MB_ICONEXCLAMATION);
    ui::ShowMessageBox(hwnd_, text, app::Text(txt::NewBookNotCreatedTitle),
                       MB_OK | MB_ICONEXCLAMATION | app::MessageBoxReading());
}

void CPhoneBookDlg::NewPhonebook() {
    if (!CanCreatePhonebook() || !model_) return;
    auto dialog = file_selection::NewPhonebook(hwnd_);
    DWORD error = 0;
    // Cancelled: nothing has changed, the search box and the list included.
    if (!dialog->Show(&error)) return;
    const std::wstring path = dialog->GetPath();
    // The selection dialog lets the user pick an existing file, the open
    // book among them: it is replaced only on a clear yes.
    if (FileExistsAt(path) && !ConfirmReplaceWithNewBook(path)) return;
    const OpenBook previous = CurrentBook();
    model_->CloseBook();
    if (!model_->store().Create(path)) {
        const DWORD error = model_->store().createError();
        Reopen(previous);
        TellNotCreated(path, error);
        return;
    }
    currentPath_ = path;
    ResetControlTexts();  // an empty search over the new, empty book
    UpdateTitle();
    locationKind_ = kLocalBook;
    editable_ = !IsReadOnly();
    EnableNewButtons();
}

void CPhoneBookDlg::OpenPhonebook() {
    if (!CanOpenPhonebook()) return;
    auto dialog = file_selection::OpenPhonebook(hwnd_);
    DWORD error = 0;
    if (dialog->Show(&error)) OpenPhonebookFile(dialog->GetPath());
}

void CPhoneBookDlg::SavePhonebookAs() {
    if (!CanSaveAs()) return;
    PhonebookDB& store = model_->store();
    const wchar_t* pattern = L"*.pb";
    const wchar_t* extension = L".pb";
    if (store.currentFormat()) {
        pattern = L"*.cpb2";
        extension = L".cpb2";
    } else if (store.useWide()) {
        pattern = L"*.cpb";
        extension = L".cpb";
    }
    auto dialog = file_selection::SavePhonebookAs(hwnd_, pattern, extension);
    DWORD error = 0;
    if (!dialog->Show(&error)) return;
    std::wstring chosen = dialog->GetPath();
    // The open book itself: it is saved already, and a copy onto itself
    // could only fail or empty it.
    if (SameFile(chosen, currentPath_)) return;
    const OpenBook previous = CurrentBook();
    model_->CloseBook();
    const DWORD failure = CopyWhole(currentPath_, chosen);
    if (failure == ERROR_SUCCESS) {
        // The copy is the user's own file: it opens for writing.
        OpenBook copy = previous;
        copy.path = chosen;
        copy.readOnly = false;
        Reopen(copy);
        return;
    }
    ui::Beep(MB_ICONEXCLAMATION);
    ui::ShowMessageBox(hwnd_, cvn::SystemErrorText(failure), L"", MB_ICONEXCLAMATION | app::MessageBoxReading());
    Reopen(previous);
}
