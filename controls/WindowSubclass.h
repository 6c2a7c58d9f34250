#pragma once
// Puts a handler in front of a window's own procedure, for as long as the
// object lives and the window does: the handler sees each message first and
// what it does not answer goes on to the procedure it was put in front of.
//
// Built on a plain procedure swap (GWLP_WNDPROC) with the windows looked up
// in a short list of this thread, not on comctl32's SetWindowSubclass: that
// finds its chain with GetProp on every message, and a list view sends its
// dialog a notification for every cell it paints; where the window layer
// keeps properties in another process (Wine's server), that lookup costs
// more than the painting. Several handlers may stand in front of one window,
// the newest first, and any of them may leave in any order; a window that
// someone else subclassed after us keeps our procedure, passing messages
// through, until it is destroyed.
//
// Attach, Detach and the destruction run on the window's thread.
#include <windows.h>

#include <cstdint>
#include <functional>

class WindowSubclass {
public:
    // True when the handler answered the message; `result` is then what the
    // window returns. False hands the message on. WM_NCDESTROY always goes
    // on, whatever the handler returns, and then the handler is detached.
    // What a handler throws is reported (cvn::ReportCaughtFailure) and the
    // message goes on.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    WindowSubclass() = default;
    ~WindowSubclass() { Detach(); }
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    // Detaches from any earlier window, then puts `handler` in front of what
    // `window` runs now. False, and nothing attached, when there is no window
    // or it cannot be subclassed (another process's).
    bool Attach(HWND window, Handler handler);
    // The same for a member function of `object`, which must outlive the
    // attachment.
    template <typename T>
    bool Attach(HWND window, T* object, bool (T::*member)(UINT, WPARAM, LPARAM, LRESULT&)) {
        return Attach(window, [object, member](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return (object->*member)(message, wParam, lParam, result);
        });
    }
    // Takes the handler out; the window gets back the procedure it had when
    // the first handler came, unless someone subclassed it since. Safe from
    // within the handler and when nothing is attached.
    void Detach();

    HWND window() const { return window_; }
    bool attached() const { return window_ != nullptr; }

private:
    friend struct WindowSubclassAccess;

    HWND window_ = nullptr;
    uint64_t serial_ = 0;  // this attachment's place in its window's chain
};
