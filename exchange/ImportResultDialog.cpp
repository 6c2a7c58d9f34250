#include "exchange/ImportResultDialog.h"

#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"

INT_PTR CImportResultDlg::Run(HWND owner) {
    return RunModal(app::Instance(), app::Template(IDD_RESULT, IDD_RESULT_RTL), owner);
}

INT_PTR CImportResultDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            ::SendDlgItemMessageW(hwnd_, IDC_RESULT_ICON, STM_SETICON,
                                  reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_EXCLAMATION)), 0);
            ::SetWindowTextW(hwnd_, title_.c_str());
            ::SetDlgItemTextW(hwnd_, IDC_RESULT_TEXT, message_.c_str());
            ::SetDlgItemTextW(hwnd_, IDC_RESULT_BUTTON, button_.c_str());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_RESULT_BUTTON) {
                ::EndDialog(hwnd_, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}
