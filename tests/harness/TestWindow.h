#pragma once
// A modeless dialog made from a test template, destroyed with the object.
#include <windows.h>
#include <functional>

namespace testing_support {

class TestWindow {
public:
    // `onNotify` sees every WM_NOTIFY and WM_COMMAND the dialog receives.
    explicit TestWindow(UINT templateId,
                        std::function<void(UINT message, WPARAM, LPARAM)> onMessage = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND hwnd() const { return hwnd_; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

private:
    static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage_;
};

}  // namespace testing_support
