#include "controls/ResultDialog.h"

#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/util/ScopedHandles.h"

namespace {

// A control's rectangle in its dialog's client coordinates (mirrored ones too).
RECT PlaceIn(HWND dialog, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

CResultDialog::CResultDialog(std::wstring title, std::wstring text, std::wstring button, Closing closing)
    : title_(std::move(title)), text_(std::move(text)), button_(std::move(button)), closing_(closing) {}

bool CResultDialog::Run(HWND owner) {
    endedWith = RunModal(app::Instance(), app::Template(IDD_RESULT, IDD_RESULT_RTL), owner);
    return endedWith != -1;
}

INT_PTR CResultDialog::OnInit() {
    ::SendDlgItemMessageW(hwnd_, IDC_RESULT_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_WARNING)), 0);
    ::SetWindowTextW(hwnd_, title_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_RESULT_TEXT, text_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_RESULT_BUTTON, button_.c_str());
    GrowToMessage();
    // TRUE: the dialog manager gives the button the focus. The store's
    // report sets none here; it gets what its activation gives.
    return closing_ == Closing::kButtonOnly ? TRUE : FALSE;
}

void CResultDialog::GrowToMessage() {
    HWND text = ::GetDlgItem(hwnd_, IDC_RESULT_TEXT);
    HWND button = ::GetDlgItem(hwnd_, IDC_RESULT_BUTTON);
    if (text == nullptr || button == nullptr) return;
    RECT box{};
    ::GetClientRect(text, &box);
    RECT needed{0, 0, box.right, 0};
    {
        cvn::WindowDc dc(text);
        cvn::SelectObjectScope font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
        ::DrawTextW(dc.get(), text_.c_str(), static_cast<int>(text_.size()), &needed,
                    DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    }
    int extra = needed.bottom - box.bottom;
    if (extra <= 0) return;

    // No taller than the screen's work area; the window stays centred where
    // the template centred it.
    RECT window{};
    ::GetWindowRect(hwnd_, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    const bool onMonitor = ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor) != FALSE;
    if (onMonitor) {
        const LONG room = (monitor.rcWork.bottom - monitor.rcWork.top) - (window.bottom - window.top);
        if (extra > room) extra = room > 0 ? static_cast<int>(room) : 0;
    }
    if (extra <= 0) return;
    const RECT textPlace = PlaceIn(hwnd_, text);
    const RECT buttonPlace = PlaceIn(hwnd_, button);
    ::SetWindowPos(text, nullptr, 0, 0, textPlace.right - textPlace.left, textPlace.bottom - textPlace.top + extra,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(button, nullptr, buttonPlace.left, buttonPlace.top + extra, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    LONG top = window.top - extra / 2;
    if (onMonitor && top < monitor.rcWork.top) top = monitor.rcWork.top;
    ::SetWindowPos(hwnd_, nullptr, window.left, top, window.right - window.left, window.bottom - window.top + extra,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CResultDialog::OnCommand(int id, int code) {
    if (id == IDC_RESULT_BUTTON) End(closing_ == Closing::kAnyWay ? 1 : 0);
    else DialogBase::OnCommand(id, code);
}

void CResultDialog::OnCancel() {
    if (closing_ == Closing::kAnyWay) End(1);
}
