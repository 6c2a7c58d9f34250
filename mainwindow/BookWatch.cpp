#include "mainwindow/BookWatch.h"

void BookWatch::Watch(const std::wstring& path) {
    notification_.reset();
    path_ = path;
    const size_t slash = path.find_last_of(L"\\/");
    if (path.empty() || slash == std::wstring::npos) return;
    const std::wstring folder = path.substr(0, slash + 1);
    HANDLE handle = ::FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    notification_.reset(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

void BookWatch::Rearm() {
    if (notification_ && !::FindNextChangeNotification(notification_.get())) notification_.reset();
}
