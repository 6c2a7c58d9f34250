#include "tests/harness/TestWindow.h"

#include "tests/harness/Windows.h"

namespace testing_support {

TestWindow::TestWindow(UINT templateId, std::function<void(UINT, WPARAM, LPARAM)> onMessage)
    : onMessage_(std::move(onMessage)) {
    hwnd_ = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr, &Proc,
                                 reinterpret_cast<LPARAM>(this));
    PumpMessages(20);
}

TestWindow::~TestWindow() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

INT_PTR CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && self->onMessage_ && (message == WM_NOTIFY || message == WM_COMMAND)) {
        self->onMessage_(message, wParam, lParam);
    }
    return message == WM_INITDIALOG;
}

}  // namespace testing_support
