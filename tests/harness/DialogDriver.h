#pragma once
// Drives modal dialogs and real message boxes from inside their own modal
// loops. Each queued handler runs in the next dialog window (class #32770)
// that becomes active on this thread, from a zero-delay timer, so after
// WM_INITDIALOG and while the dialog's loop runs. Nested boxes work: a
// handler may press a button that opens another dialog, which takes the
// next handler.
#include <windows.h>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/util/ScopedHandles.h"

namespace testing_support {

class DialogDriver {
public:
    using Handler = std::function<void(HWND dialog)>;

    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    DialogDriver& Then(Handler handler);
    size_t pending() const { return handlers_.size(); }
    // Captions of the dialogs handled so far, in order.
    const std::vector<std::wstring>& captions() const { return captions_; }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD);

    cvn::UniqueHook hook_;
    std::deque<Handler> handlers_;
    std::set<HWND> seen_;
    std::vector<std::pair<HWND, Handler>> armed_;
    std::vector<std::wstring> captions_;
};

// What a user does with a button: a click notification to its dialog.
void PressButton(HWND dialog, int id);
// A click handled at once: the button's command runs before this returns.
void ClickNow(HWND dialog, int id);
// Replaces an edit's text by typing (WM_CHAR), as a user does.
void TypeInto(HWND dialog, int id, const std::wstring& text);
// Closes a dialog with its caption's close box (WM_CLOSE).
void CloseWithCaption(HWND dialog);
std::wstring ItemText(HWND dialog, int id);
// The message of a real message box (its static control 0xFFFF).
std::wstring MessageBoxText(HWND box);
// Ids of the visible push buttons of a dialog, in z-order.
std::vector<int> VisibleButtons(HWND dialog);

}  // namespace testing_support
