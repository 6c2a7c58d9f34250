// Opening phonebooks, and the New, Open and Save As commands of the main window.
#include "controls/BusyIndicator.h"
#include "exchange/ConvertPhonebookDlg.h"
#include "exchange/FileSelections.h"
#include "mainwindow/PhoneBookDlg.h"
#include "resources/MainDialogRes.h"
#include "shell/AppState.h"
#include "shell/TextIds.h"
#include "shell/util/UiSeams.h"

namespace {
bool FileExistsAt(const std::wstring& path) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    ::FindClose(find);
    return true;
}

std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
                               0, nullptr);
    std::wstring message = n ? std::wstring(text, n) : std::wstring();
    if (text) ::LocalFree(text);
    return message;
}
}  // namespace

void CPhoneBookDlg::ReopenCurrent() {
    model_->store().setUseWide(true);
    model_->store().setCurrentFormat(true);
    model_->store().Open(currentPath_, 0, false);
    model_->Reload(true);
}

bool CPhoneBookDlg::OpenPhonebookFile(const std::wstring& path) {
    if (!model_) return false;
    std::wstring pathToShow = path;
    bool success = true;
    if (!path.empty()) {
        PhonebookDB& store = model_->store();
        model_->CloseBook();
        store.setUseWide(true);
        store.setCurrentFormat(true);
        success = store.Open(path, 0, sharedFile_);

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
        } else if (!currentPath_.empty()) {
            // The file asked for did not open (the store said why), or its
            // conversion failed (the conversion said why): the phonebook that
            // was open before comes back.
            ReopenCurrent();
        }
    }
    UpdateTitle();
    return success;
}

void CPhoneBookDlg::NewPhonebook() {
    if (!CanCreatePhonebook() || !model_) return;
    auto dialog = file_selection::NewPhonebook(hwnd_);
    DWORD error = 0;
    if (dialog->Show(&error)) {
        model_->CloseBook();
        if (model_->store().Create(dialog->GetPath())) {
            currentPath_ = dialog->GetPath();
            model_->setSearchText(L"");
            model_->store().SetSearchText(L"");
        } else if (!currentPath_.empty()) {
            ReopenCurrent();
        }
    }
    ResetControlTexts();
    UpdateTitle();
    locationKind_ = 1;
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
    model_->CloseBook();
    std::wstring chosen = dialog->GetPath();
    if (::CopyFileW(currentPath_.c_str(), chosen.c_str(), FALSE)) {
        currentPath_ = chosen;
        ReopenCurrent();
        UpdateTitle();
        return;
    }
    DWORD failure = ::GetLastError();
    ui::Beep(MB_ICONEXCLAMATION);
    ui::ShowMessageBox(hwnd_, SystemMessage(failure), L"", MB_ICONEXCLAMATION | app::MessageBoxReading());
    ReopenCurrent();
}
