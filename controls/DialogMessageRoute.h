#pragma once
// Lets an object that serves a control of a dialog see the dialog's
// messages before its own procedure does (a list wrapper answering its list
// view's requests for texts, one per cell painted). One window subclass per
// dialog (controls/WindowSubclass) serves every such object of it.
// Dialogs and their objects live on one thread; so does the route.
#include <windows.h>

class DialogMessageSink {
public:
    // True when the message is handled; `result` is then what the dialog
    // returns. WM_NCDESTROY reaches every sink, whatever it returns.
    virtual bool OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

protected:
    ~DialogMessageSink() = default;
};

namespace dialog_route {

void Add(HWND dialog, DialogMessageSink* sink);
// Safe from within OnDialogMessage.
void Remove(HWND dialog, DialogMessageSink* sink);

}  // namespace dialog_route
