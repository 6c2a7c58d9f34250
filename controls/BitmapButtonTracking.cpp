/*
 * Asks Windows for one WM_MOUSELEAVE through _TrackMouseEvent, looked up in comctl32.dll at run
 * time.
 */
#include "controls/BitmapButtonTracking.h"

#include <commctrl.h>

#include "shell/services/ActivationContext.h"
#include "shell/util/OperatingSystem.h"

namespace {

using TrackFn = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);

TrackFn TrackFunction() {
    // Looked up on the first call only; a failure is remembered as well and not tried again.
    static const TrackFn fn = []() -> TrackFn {
        HMODULE comctl;
        {
            // Has to live across the load, because the activation context decides which comctl32
            // version is found.
            ActivationContext::Scope scope;
            comctl = cvn::LoadSystemLibrary(L"comctl32.dll");
        }
        if (comctl == nullptr) return nullptr;
        // Kept loaded for the rest of the run, with the function.
        return reinterpret_cast<TrackFn>(::GetProcAddress(comctl, "_TrackMouseEvent"));
    }();
    return fn;
}

}  // namespace

// False when the function is missing or refuses the request.
bool TrackMouseLeave(HWND hwnd) {
    TrackFn track = TrackFunction();
    if (track == nullptr) return false;
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = hwnd;
    return track(&request) != FALSE;
}
