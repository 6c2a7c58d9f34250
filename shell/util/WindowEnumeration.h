#pragma once
// The system's window enumerations with a callable instead of a callback and
// a context cast through LPARAM. `visit(HWND)` returns false to stop, or
// nothing to see every window. The system calls it: it must not throw.
#include <windows.h>

#include <type_traits>

namespace cvn {

namespace detail {
template <typename Visit>
BOOL CALLBACK VisitWindow(HWND window, LPARAM visit) {
    auto& call = *reinterpret_cast<Visit*>(visit);
    if constexpr (std::is_void_v<decltype(call(window))>) {
        call(window);
        return TRUE;
    } else {
        return call(window) ? TRUE : FALSE;
    }
}
}  // namespace detail

// The top-level windows of `thread`.
template <typename Visit>
void ForEachThreadWindow(DWORD thread, Visit visit) {
    ::EnumThreadWindows(thread, &detail::VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
}

// Every top-level window of the desktop.
template <typename Visit>
void ForEachTopLevelWindow(Visit visit) {
    ::EnumWindows(&detail::VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
}

}  // namespace cvn
