#include "tests/controls/HostDialog.h"

#include "tests/controls/TestDialogsRes.h"

namespace testing_support {

HostDialog::HostDialog(bool rightToLeft) {
    ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(rightToLeft ? IDD_TEST_HOST_RTL : IDD_TEST_HOST),
                         nullptr, &DialogBase::DialogProc, reinterpret_cast<LPARAM>(this));
    if (hwnd_) {
        ::ShowWindow(hwnd_, SW_SHOW);
        ::UpdateWindow(hwnd_);
    }
}

HostDialog::~HostDialog() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

INT_PTR HostDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == IDC_HOST_BUTTON && bitmapButton) {
                bitmapButton->DrawButton(*item);
                return TRUE;
            }
            if (item->CtlID == IDC_HOST_LIST && checkList) {
                ::SendMessageW(item->hwndItem, WM_DRAWITEM, wParam, lParam);
                return TRUE;
            }
            return FALSE;
        }
        case WM_DELETEITEM:
            if (checkList) checkList->OnDeleteItem(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

void AddItems(HWND list, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace testing_support
