#include "tests/harness/DialogDriver.h"

#include "tests/harness/Windows.h"

namespace testing_support {

namespace {
thread_local DialogDriver* t_driver = nullptr;
}

DialogDriver::DialogDriver() {
    t_driver = this;
    hook_.reset(::SetWindowsHookExW(WH_CBT, &DialogDriver::CbtProc, nullptr, ::GetCurrentThreadId()));
}

DialogDriver::~DialogDriver() {
    if (t_driver == this) t_driver = nullptr;
}

DialogDriver& DialogDriver::Then(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
}

LRESULT CALLBACK DialogDriver::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    DialogDriver* self = t_driver;
    if (self && code == HCBT_ACTIVATE) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (ClassOf(hwnd) == L"#32770" && !self->seen_.count(hwnd) && !self->handlers_.empty()) {
            self->seen_.insert(hwnd);
            self->armed_.emplace_back(hwnd, std::move(self->handlers_.front()));
            self->handlers_.pop_front();
            ::SetTimer(hwnd, 0x7E57, 0, &DialogDriver::TimerProc);
        }
    }
    return ::CallNextHookEx(self ? self->hook_.get() : nullptr, code, wParam, lParam);
}

void CALLBACK DialogDriver::TimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A modal dialog shows itself only once its loop first finds its queue
    // empty: wait for that, as a user would. The wait must be long enough for
    // the loop to get there first; on a loaded machine a short timer can come
    // due again before the loop looks, every time, and the dialog never shows.
    if (!::IsWindowVisible(hwnd)) {
        ::SetTimer(hwnd, id, 40, &DialogDriver::TimerProc);
        return;
    }
    ::KillTimer(hwnd, id);
    DialogDriver* self = t_driver;
    if (!self) return;
    for (auto it = self->armed_.begin(); it != self->armed_.end(); ++it) {
        if (it->first == hwnd) {
            Handler handler = std::move(it->second);
            self->armed_.erase(it);
            self->captions_.push_back(TextOf(hwnd));
            handler(hwnd);
            return;
        }
    }
}

void PressButton(HWND dialog, int id) {
    HWND button = ::GetDlgItem(dialog, id);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void ClickNow(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void TypeInto(HWND dialog, int id, const std::wstring& text) {
    HWND edit = ::GetDlgItem(dialog, id);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : text) ::PostMessageW(edit, WM_CHAR, c, 1);
    PumpMessages(20);
}

void CloseWithCaption(HWND dialog) {
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
}

std::wstring ItemText(HWND dialog, int id) {
    return TextOf(::GetDlgItem(dialog, id));
}

std::wstring MessageBoxText(HWND box) {
    return ItemText(box, 0xFFFF);
}

std::vector<int> VisibleButtons(HWND dialog) {
    std::vector<int> ids;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Button" && ::IsWindowVisible(child)) ids.push_back(::GetDlgCtrlID(child));
    }
    return ids;
}

}  // namespace testing_support
