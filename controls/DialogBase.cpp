#include "controls/DialogBase.h"

#include "shell/util/UiSeams.h"

INT_PTR DialogBase::RunModal(HINSTANCE instance, UINT templateId, HWND owner) {
    // While the program ends no dialog opens: it counts as cancelled.
    if (ui::Ending()) return IDCANCEL;
    return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, &DialogBase::DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DialogBase::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(hwnd, message, wParam, lParam, 0);
}

INT_PTR DialogBase::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR unattached) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    }
    auto* self = reinterpret_cast<DialogBase*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return unattached;
    self->hwnd_ = hwnd;
    INT_PTR result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into user32.
        result = 0;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}
