#pragma once
// A thin base for dialogs: one procedure keeps the object in the window's
// user data from WM_INITDIALOG until WM_NCDESTROY and turns messages into
// hooks, so a dialog overrides only what is its own and writes no message
// switch. The modal and the modeless form differ only in how they end.
#include <windows.h>

#include <functional>
#include <vector>

class BitmapButton;

class DialogBase {
public:
    DialogBase() = default;
    // A window still attached lets go of the object first; a modeless one is
    // destroyed.
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Runs the dialog modally from `templateId` of `instance`: what it ended
    // with, -1 when it could not be created. While the program ends no dialog
    // opens: it counts as cancelled (IDCANCEL).
    INT_PTR RunModal(HINSTANCE instance, UINT templateId, HWND owner);
    // Creates the dialog modeless, owned by `owner`; null when it could not
    // be created. It ends by being destroyed.
    HWND CreateModeless(HINSTANCE instance, UINT templateId, HWND owner);
    HWND hwnd() const { return hwnd_; }

protected:
    // WM_INITDIALOG; the answer is the message's (TRUE: the dialog manager
    // gives the first control the focus).
    virtual INT_PTR OnInit() { return TRUE; }
    // WM_COMMAND from a control, menu or accelerator. By default IDOK goes to
    // OnOK and IDCANCEL (also Escape) to OnCancel; other ids do nothing.
    virtual void OnCommand(int id, int code);
    // WM_NOTIFY; true when the dialog put its answer in DWLP_MSGRESULT.
    virtual bool OnNotify(const NMHDR& header);
    // OK ends the dialog with IDOK; Cancel, Escape and the close box
    // (WM_CLOSE) with IDCANCEL.
    virtual void OnOK() { End(IDOK); }
    virtual void OnCancel() { End(IDCANCEL); }
    // WM_DPICHANGED: the window is now on a display of `dpi`. The dialog
    // manager then moves and scales the window and its controls; a dialog
    // loads what it draws itself for the new display.
    virtual void OnDpiChanged(UINT /*dpi*/) {}
    // Every other message: true when handled, with the procedure's answer in
    // `result` (FALSE unless set).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

    // RunModal whatever the program's state: for a dialog on a thread of its
    // own, which must not read the interface thread's ending flag.
    INT_PTR ShowModal(HINSTANCE instance, UINT templateId, HWND owner);
    // EndDialog for the modal form; DestroyWindow for the modeless one.
    void End(INT_PTR result);
    // The base draws `button` for control `controlId`'s WM_DRAWITEM; `drawn`,
    // when given, decides at each request whether it is drawn at all. The
    // button lives as long as the dialog (a member).
    void AddPictureButton(int controlId, BitmapButton& button, std::function<bool()> drawn = {});

    HWND hwnd_ = nullptr;

private:
    // The one procedure; the two forms enter it with what it answers before
    // WM_INITDIALOG has attached the object: TRUE for the modeless form (the
    // main window), FALSE for the modal one.
    static INT_PTR CALLBACK ModalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK ModelessProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR unattached);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool DrawPictureButton(const DRAWITEMSTRUCT& item);
    void Detach();

    struct PictureButton {
        int controlId;
        BitmapButton* button;
        std::function<bool()> drawn;
    };
    std::vector<PictureButton> pictureButtons_;
    bool modeless_ = false;
};
