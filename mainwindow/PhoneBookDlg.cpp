#include "mainwindow/PhoneBookDlg.h"

#include "resources/AppRes.h"
#include "resources/MainDialogRes.h"
#include "shell/AppState.h"
#include "shell/Settings.h"
#include "shell/TextIds.h"

namespace {
constexpr int kStartWidth = 364;
constexpr int kStartHeight = 268;
}  // namespace

CPhoneBookDlg::CPhoneBookDlg() {
    icon_ = static_cast<HICON>(::LoadImageW(app::Instance(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0,
                                            LR_DEFAULTSIZE | LR_SHARED));
}

CPhoneBookDlg::~CPhoneBookDlg() = default;

void CPhoneBookDlg::SetStartupOptions(const std::wstring& phonebookPath, const std::wstring& personalPath,
                                      bool fixedFile, bool sharedFile) {
    currentPath_ = phonebookPath;
    personalPath_ = personalPath;
    fixedFile_ = fixedFile;
    sharedFile_ = sharedFile;
}

INT_PTR CALLBACK CPhoneBookDlg::MainDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before the object is attached the main dialog answers 1.
    return Dispatch(hwnd, message, wParam, lParam, 1);
}

HWND CPhoneBookDlg::CreateModeless(HINSTANCE instance, UINT templateId, HWND owner) {
    return ::CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), owner, &CPhoneBookDlg::MainDialogProc,
                                reinterpret_cast<LPARAM>(this));
}

INT_PTR CPhoneBookDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog();
            return TRUE;
        case WM_COMMAND:
            // Enter and Escape neither act nor close the window.
            return FALSE;
        case WM_GETMINMAXINFO:
            return FALSE;
        case WM_CLOSE:
            OnClose();
            return FALSE;
        default:
            (void)wParam;
            return FALSE;
    }
}

void CPhoneBookDlg::OnInitDialog() {
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ::SetWindowPos(hwnd_, nullptr, 0, 0, kStartWidth, kStartHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    locationKind_ = currentPath_.empty() ? 0 : 1;
    UpdateTitle();
}

void CPhoneBookDlg::UpdateTitle() {
    // Nothing is open yet, which counts as read-only.
    ::SetWindowTextW(hwnd_, app::Text(txt::CaptionReadOnly).c_str());
}

void CPhoneBookDlg::OnClose() {
    WriteWindowSizeSetting(hwnd_);
    ::PostMessageW(::GetWindow(hwnd_, GW_OWNER), WM_CLOSE, 0, 0);
    ::EndDialog(hwnd_, 1);
}
