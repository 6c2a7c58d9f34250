#include "tests/controls/HostDialog.h"

#include "tests/controls/TestDialogsRes.h"

namespace testing_support {

HostDialog::HostDialog(bool rightToLeft) {
    CreateModeless(::GetModuleHandleW(nullptr), rightToLeft ? IDD_TEST_HOST_RTL : IDD_TEST_HOST, nullptr);
    if (hwnd_) {
        ::ShowWindow(hwnd_, SW_SHOW);
        ::UpdateWindow(hwnd_);
    }
}

HostDialog::~HostDialog() = default;  // the base destroys the window

bool HostDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID != IDC_HOST_LIST || !checkList) return false;
            ::SendMessageW(item->hwndItem, WM_DRAWITEM, wParam, lParam);
            result = TRUE;
            return true;
        }
        case WM_DELETEITEM:
            if (checkList) checkList->OnDeleteItem(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        default:
            return false;
    }
}

void AddItems(HWND list, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace testing_support
