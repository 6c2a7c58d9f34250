// The window follows the book: when another program (another window, the
// fax client, the storage tool) changes the open book, the list shows it
// within about a second, with the search, the selection, the top row and the
// sort as the user left them. The folder's change notification, waited for
// by the message loop, makes it prompt; a look at the open file every second
// covers folders that notify late or never (network shares). While a dialog
// of the window or a command is under way the list is left alone, and it
// catches up when the window is free again.
#include "mainwindow/PhoneBookDlg.h"
#include "shell/services/AppState.h"

namespace {

constexpr UINT_PTR kFollowTimer = 0x0B00C;
constexpr UINT kFollowInterval = 1000;
constexpr UINT kCatchUp = WM_APP + 0x22;

}  // namespace

void CPhoneBookDlg::StartFollowing() {
    ::SetTimer(hwnd_, kFollowTimer, kFollowInterval, nullptr);
}

void CPhoneBookDlg::StopFollowing() {
    ::KillTimer(hwnd_, kFollowTimer);
    watch_.Watch(L"");
    PublishNotification();
}

void CPhoneBookDlg::PublishNotification() {
    app::State& state = app::Current();
    if (state.mainWindow == hwnd_ || state.mainWindow == nullptr) state.bookFolderChange = watch_.notification();
}

void CPhoneBookDlg::OnBookFolderChanged() {
    watch_.Rearm();
    PublishNotification();
    FollowBook();
}

void CPhoneBookDlg::FollowBook() {
    if (!model_) return;
    const std::wstring path = model_->store().IsFileOpen() ? currentPath_ : std::wstring();
    if (watch_.path() != path) {
        watch_.Watch(path);
        PublishNotification();
    }
    if (path.empty()) return;
    if (busy_ > 0 || !::IsWindowEnabled(hwnd_)) {
        followPending_ = true;
        return;
    }
    followPending_ = false;
    if (!model_->ListIsStale() || BookGone()) return;
    Busy busy(busy_);
    model_->RefreshList();
    if (model_->store().lost()) LetGoOfBook();
    else UpdateTitle();
}

bool CPhoneBookDlg::OnFollowMessage(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kFollowTimer) return false;
            FollowBook();
            return true;
        case app::kBookFolderChanged:
            OnBookFolderChanged();
            return true;
        case WM_ENABLE:
            // A dialog of the window closed: catch up once it has gone.
            if (wParam && followPending_) ::PostMessageW(hwnd_, kCatchUp, 0, 0);
            return false;
        case kCatchUp:
            FollowBook();
            return true;
        default:
            return false;
    }
}
