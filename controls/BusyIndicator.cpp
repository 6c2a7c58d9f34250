#include "controls/BusyIndicator.h"

#include <commctrl.h>

#include "resources/BusyIndicatorRes.h"
#include "shell/services/AppState.h"
#include "shell/util/TestSeams.h"

namespace {
DWORD g_startDelay = 0;
constexpr UINT_PTR kTimerId = 7;
constexpr UINT kInterval = 100;
constexpr UINT kRange = 200;
}  // namespace

BusyIndicator::BusyIndicator(HWND owner)
    : owner_(owner),
      cursor_(static_cast<HCURSOR>(::LoadImageW(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0,
                                                LR_DEFAULTSIZE | LR_SHARED))),
      readyEvent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

BusyIndicator::~BusyIndicator() {
    Stop();
    // The cursor is the shared system one: nothing to destroy.
}

void BusyIndicator::Start(const std::wstring& title, const std::wstring& message) {
    Stop();
    title_ = title;
    message_ = message;
    interval_ = kInterval;
    range_ = kRange;
    tickCount_ = 0;
    lastPosition_ = 0;
    window_ = nullptr;
    up_ = false;
    closeRequested_ = false;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    thread_.reset(::CreateThread(nullptr, 0, &BusyIndicator::ThreadMain, this, 0, nullptr));
}

void BusyIndicator::Stop() {
    if (!readyEvent_ || !thread_) return;
    closeRequested_ = true;
    ::WaitForSingleObject(readyEvent_.get(), 500);
    if (HWND window = window_.load()) ::SendMessageW(window, WM_CLOSE, 0, 0);
    if (owner_) ::SetForegroundWindow(owner_);
    ::WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    window_ = nullptr;
}

void test_seams::SetBusyIndicatorStartDelay(DWORD ms) {
    g_startDelay = ms;
}

DWORD WINAPI BusyIndicator::ThreadMain(void* param) {
    auto* self = static_cast<BusyIndicator*>(param);
    if (g_startDelay) ::Sleep(g_startDelay);
    UINT id = self->message_.empty() ? app::Template(IDD_BUSY_BAR, IDD_BUSY_BAR_RTL)
                                     : app::Template(IDD_BUSY_MESSAGE, IDD_BUSY_MESSAGE_RTL);
    INT_PTR shown = self->ShowModal(app::Instance(), id, nullptr);
    // A window that never came up must not keep Stop waiting for it.
    if (shown == -1) ::SetEvent(self->readyEvent_.get());
    return 0;
}

void BusyIndicator::CentreOverOwner() const {
    RECT area{};
    ::GetWindowRect(owner_ ? owner_ : ::GetDesktopWindow(), &area);
    RECT own{};
    ::GetWindowRect(hwnd_, &own);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    int areaWidth = area.right - area.left;
    int areaHeight = area.bottom - area.top;
    // A window 300 wide over an owner from 100 to 900 goes to 100 + (800 - 300) / 2 = 350; one as
    // wide as the owner or wider starts at its left edge.
    int x = width < areaWidth ? area.left + (areaWidth - width) / 2 : area.left;
    int y = height < areaHeight ? area.top + (areaHeight - height) / 2 : area.top;
    ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR BusyIndicator::OnInit() {
    HWND bar = ::GetDlgItem(hwnd_, IDC_BUSY_PROGRESS);
    window_ = hwnd_;
    CentreOverOwner();
    ::SendMessageW(bar, PBM_SETRANGE32, 0, range_);
    ::SendMessageW(bar, PBM_SETPOS, 0, 0);
    if (interval_ != 0) ::SetTimer(hwnd_, kTimerId, interval_, nullptr);
    ::SetWindowTextW(hwnd_, title_.c_str());
    if (!message_.empty()) ::SetDlgItemTextW(hwnd_, IDC_BUSY_MESSAGE, message_.c_str());
    ::SetEvent(readyEvent_.get());
    up_ = true;
    if (closeRequested_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return TRUE;
}

void BusyIndicator::OnCancel() {
    if (interval_ != 0) ::KillTimer(hwnd_, kTimerId);
    End(0);
}

bool BusyIndicator::OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_TIMER: {
            HWND bar = ::GetDlgItem(hwnd_, IDC_BUSY_PROGRESS);
            UINT step = 1;
            // The step grows by one per tick, so the bar gains speed: from 0 it goes to 1, 3, 6,
            // 10.
            if (interval_ != 0) step = ++tickCount_;
            ::SendMessageW(bar, PBM_SETSTEP, step, 0);
            lastPosition_ = static_cast<UINT>(::SendMessageW(bar, PBM_STEPIT, 0, 0));
            if (lastPosition_ >= range_) {
                ::SendMessageW(bar, PBM_SETPOS, range_ - 1, 0);
                ::Sleep(100);
                ::SendMessageW(bar, PBM_SETPOS, 0, 0);
                tickCount_ = 0;
            }
            result = TRUE;
            return true;
        }
        // A dialog procedure hands its real answer over in DWLP_MSGRESULT; TRUE there ends the
        // cursor handling, so the wait cursor is not replaced by the default one.
        case WM_SETCURSOR:
            ::SetCursor(cursor_);
            ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
            result = TRUE;
            return true;
        case WM_WINDOWPOSCHANGING:
            // Once up, the indicator cannot be dragged away.
            if (up_) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
            return false;
        default:
            return false;
    }
}
