#pragma once
// A small window with a moving bar, on a thread of its own, while the
// user-interface thread is busy with work that reports no progress.
#include <windows.h>
#include <atomic>
#include <string>

#include "controls/DialogBase.h"
#include "shell/util/ScopedHandles.h"

class BusyIndicator : private DialogBase {
public:
    // `owner`: the window it is centred over (null: the desktop).
    explicit BusyIndicator(HWND owner);
    // Stops it, closes the ready event and lets the cursor go.
    ~BusyIndicator() override;
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    // Stops a running indicator first, then shows a new one; an empty
    // message shows the bar only.
    void Start(const std::wstring& title, const std::wstring& message);
    // Closes it and waits for its thread; nothing when none runs.
    void Stop();

    bool running() const { return thread_.valid(); }
    HWND window() const { return window_.load(); }

private:
    static DWORD WINAPI ThreadMain(void* self);
    INT_PTR OnInit() override;
    void OnCommand(int, int) override {}  // no buttons: Enter and Escape do nothing
    void OnCancel() override;             // WM_CLOSE
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void CentreOverOwner() const;

    // Read by the indicator's thread only after Start has set them.
    std::wstring title_;
    std::wstring message_;
    UINT interval_ = 0;
    UINT range_ = 0;
    HWND owner_;
    HCURSOR cursor_;
    // Written by the indicator's thread.
    UINT tickCount_ = 0;
    UINT lastPosition_ = 0;
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> up_{false};
    // A close asked for before the window was up: it closes itself once up.
    std::atomic<bool> closeRequested_{false};
    cvn::UniqueHandle thread_;
    cvn::UniqueHandle readyEvent_;
};
