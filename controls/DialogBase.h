#pragma once
// A thin base for dialogs: one static procedure keeps the object in the
// window's user data from WM_INITDIALOG on and hands it every message.
#include <windows.h>

class DialogBase {
public:
    DialogBase() = default;
    virtual ~DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Runs the dialog modally from `templateId` of `instance`.
    INT_PTR RunModal(HINSTANCE instance, UINT templateId, HWND owner);
    HWND hwnd() const { return hwnd_; }

protected:
    // Called for every message once the object is attached; the result is
    // the dialog procedure's.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure's answer before WM_INITDIALOG has attached the object.
    static INT_PTR Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR unattached);

    HWND hwnd_ = nullptr;
};
