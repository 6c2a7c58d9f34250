#pragma once
// The system's change notification on the open book's folder: it says "look
// now" when anything in the folder changed; whether the book itself did is
// the model's question (CPhonebook::ListIsStale). Where the folder gives no
// notification (some network shares), or it comes late, the window looks on
// a timer.
#include <windows.h>
#include <string>

#include "shell/util/ScopedHandles.h"

class BookWatch {
public:
    BookWatch() = default;
    BookWatch(const BookWatch&) = delete;
    BookWatch& operator=(const BookWatch&) = delete;

    // Starts watching the folder of the book at `path`; an empty path stops.
    void Watch(const std::wstring& path);
    const std::wstring& path() const { return path_; }
    // Signalled on a change in the folder; null when nothing is watched or
    // the system gives no notification there.
    HANDLE notification() const { return notification_.get(); }
    // Asks for the next notification after this one was signalled.
    void Rearm();

private:
    std::wstring path_;
    cvn::UniqueChangeNotification notification_;
};
