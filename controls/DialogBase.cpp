#include "controls/DialogBase.h"

#include "controls/BitmapButton.h"
#include "shell/util/CaughtFailures.h"
#include "shell/util/UiSeams.h"

DialogBase::~DialogBase() {
    Detach();
}

void DialogBase::Detach() {
    HWND window = hwnd_;
    if (window == nullptr) return;
    // The link is cut before DestroyWindow, whose messages would otherwise call hooks of an object
    // whose derived part is already destroyed.
    hwnd_ = nullptr;
    if (::GetWindowLongPtrW(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    if (modeless_) ::DestroyWindow(window);
}

INT_PTR DialogBase::RunModal(HINSTANCE instance, UINT templateId, HWND owner) {
    // While the program ends no dialog opens: it counts as cancelled.
    if (ui::Ending()) return IDCANCEL;
    return ShowModal(instance, templateId, owner);
}

INT_PTR DialogBase::ShowModal(HINSTANCE instance, UINT templateId, HWND owner) {
    // Set before the window exists, since End and Detach choose by it how to close.
    modeless_ = false;
    return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, &DialogBase::ModalProc,
                             reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateModeless(HINSTANCE instance, UINT templateId, HWND owner) {
    modeless_ = true;
    return ::CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), owner, &DialogBase::ModelessProc,
                                reinterpret_cast<LPARAM>(this));
}

void DialogBase::End(INT_PTR result) {
    // DestroyWindow sends its messages before it returns, while EndDialog only marks the dialog to
    // end once the current message is done.
    if (modeless_) ::DestroyWindow(hwnd_);
    else ::EndDialog(hwnd_, result);
}

void DialogBase::AddPictureButton(int controlId, BitmapButton& button, std::function<bool()> drawn) {
    for (PictureButton& known : pictureButtons_) {
        if (known.controlId == controlId) {
            // A second call for the same control replaces the entry, so each id has one button.
            known = {controlId, &button, std::move(drawn)};
            return;
        }
    }
    pictureButtons_.push_back({controlId, &button, std::move(drawn)});
}

void DialogBase::OnCommand(int id, int) {
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

bool DialogBase::OnNotify(const NMHDR&) {
    return false;
}

bool DialogBase::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) {
    return false;
}

bool DialogBase::DrawPictureButton(const DRAWITEMSTRUCT& item) {
    for (const PictureButton& known : pictureButtons_) {
        if (static_cast<UINT>(known.controlId) != item.CtlID) continue;
        // When `drawn` says no, the request still counts as handled and nothing is painted.
        if (!known.drawn || known.drawn()) known.button->DrawButton(item);
        return true;
    }
    return false;
}

INT_PTR DialogBase::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInit();
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
        case WM_CLOSE:
            OnCancel();
            return TRUE;
        case WM_DRAWITEM:
            if (DrawPictureButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam));
            // FALSE leaves the message to the dialog manager, which does the scaling after the
            // hook has run.
            return FALSE;
        default:
            break;
    }
    INT_PTR result = FALSE;
    // The value in `result` counts only when OnMessage says that it handled the message.
    return OnMessage(message, wParam, lParam, result) ? result : FALSE;
}

INT_PTR CALLBACK DialogBase::ModalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Procedure(hwnd, message, wParam, lParam, FALSE);
}

INT_PTR CALLBACK DialogBase::ModelessProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Procedure(hwnd, message, wParam, lParam, TRUE);
}

INT_PTR DialogBase::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR unattached) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
        reinterpret_cast<DialogBase*>(lParam)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<DialogBase*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return unattached;
    INT_PTR result = FALSE;
    // Nothing may unwind into user32; what a hook threw fails the tests.
    try {
        result = self->Handle(message, wParam, lParam);
    } catch (...) {
        cvn::ReportThrownAtMessage(L"dialog hook", message);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}
