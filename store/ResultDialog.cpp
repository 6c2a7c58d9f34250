/*
 * Shows a modal warning with one button; the strings given at construction are kept until the
 * window exists and WM_INITDIALOG can put them into it.
 */
#include "store/ResultDialog.h"

#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"

CResultDialog::CResultDialog(std::wstring title, std::wstring text, std::wstring button)
    : title_(std::move(title)), text_(std::move(text)), button_(std::move(button)) {}

bool CResultDialog::Run(HWND owner) {
    // Each way of closing ends the dialog with 1, so a box the user has closed gives true.
    return RunModal(app::Instance(), app::Template(IDD_RESULT, IDD_RESULT_RTL), owner) != -1;
}

INT_PTR CResultDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        // The warning icon is a shared one of the system, so nothing here destroys it at close.
        case WM_INITDIALOG:
            ::SendDlgItemMessageW(hwnd_, IDC_RESULT_ICON, STM_SETICON,
                                  reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_WARNING)), 0);
            ::SetWindowTextW(hwnd_, title_.c_str());
            ::SetDlgItemTextW(hwnd_, IDC_RESULT_TEXT, text_.c_str());
            ::SetDlgItemTextW(hwnd_, IDC_RESULT_BUTTON, button_.c_str());
            return 0;
        case WM_CLOSE:
            ::EndDialog(hwnd_, 1);
            return 0;
        case WM_COMMAND:
            // Escape closes it as its button does.
            if (LOWORD(wParam) == IDC_RESULT_BUTTON || LOWORD(wParam) == IDCANCEL) ::EndDialog(hwnd_, 1);
            return 0;
        default:
            return 0;
    }
}
