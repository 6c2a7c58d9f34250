#include "controls/ResultDialog.h"

#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"

CResultDialog::CResultDialog(std::wstring title, std::wstring text, std::wstring button, Closing closing)
    : title_(std::move(title)), text_(std::move(text)), button_(std::move(button)), closing_(closing) {}

bool CResultDialog::Run(HWND owner) {
    endedWith = RunModal(app::Instance(), app::Template(IDD_RESULT, IDD_RESULT_RTL), owner);
    return endedWith != -1;
}

INT_PTR CResultDialog::OnInit() {
    ::SendDlgItemMessageW(hwnd_, IDC_RESULT_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_WARNING)), 0);
    ::SetWindowTextW(hwnd_, title_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_RESULT_TEXT, text_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_RESULT_BUTTON, button_.c_str());
    // The store's window has always left the focus to the dialog manager.
    return closing_ == Closing::kButtonOnly ? TRUE : FALSE;
}

void CResultDialog::OnCommand(int id, int code) {
    if (id == IDC_RESULT_BUTTON) End(closing_ == Closing::kAnyWay ? 1 : 0);
    else DialogBase::OnCommand(id, code);
}

void CResultDialog::OnCancel() {
    if (closing_ == Closing::kAnyWay) End(1);
}
