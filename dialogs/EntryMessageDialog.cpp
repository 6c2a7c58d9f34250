/*
 * Puts the caller's texts and icon into a one-button window before it appears; a text id or icon
 * of zero leaves what the template has.
 */
#include "dialogs/EntryMessageDialog.h"

#include "resources/EntryDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/util/CorvaneString.h"

INT_PTR CEntryMessageDlg::Run(HWND owner) {
    return RunModal(app::Instance(), app::Template(IDD_ENTRY_MESSAGE, IDD_ENTRY_MESSAGE_RTL), owner);
}

INT_PTR CEntryMessageDlg::OnInit() {
    if (params_.button) ::SetDlgItemTextW(hwnd_, IDCANCEL, app::Text(params_.button).c_str());
    // The control only borrows the icon and this dialog never destroys it, so the caller's handle
    // must outlive the window.
    if (params_.icon) {
        ::SendDlgItemMessageW(hwnd_, IDC_ENTRY_MESSAGE_ICON, STM_SETICON, reinterpret_cast<WPARAM>(params_.icon), 0);
    }
    if (params_.message) {
        // The edit breaks lines only at CR LF.
        std::wstring text = cvn::Replace(app::Text(params_.message), L"\n", L"\r\n");
        ::SetDlgItemTextW(hwnd_, IDC_ENTRY_MESSAGE_TEXT, text.c_str());
    }
    if (params_.title) ::SetWindowTextW(hwnd_, app::Text(params_.title).c_str());
    return TRUE;
}
