#include "controls/DisplayScale.h"

#include "resources/BitmapRes.h"
#include "shell/util/ScopedHandles.h"

namespace dpi {

UINT OfSystem() {
    const cvn::WindowDc screen(nullptr);
    const int value = screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return value > 0 ? static_cast<UINT>(value) : kStandard;
}

UINT OfWindow(HWND window) {
    // Windows 10 1607 and later know each monitor's DPI; earlier systems
    // have one DPI for every monitor.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && window) {
        const UINT value = getDpiForWindow(window);
        if (value != 0) return value;
    }
    return OfSystem();
}

int Scale(int pixels, UINT dpi) {
    return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kStandard));
}

int SystemMetric(int index, UINT dpi) {
    // Windows 10 1607 and later; before, every window has the system's metrics.
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto forDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(index, dpi) : ::GetSystemMetrics(index);
}

int ArtPercent(UINT dpi) {
    // Between two drawings the larger one, shrunk, looks better than the
    // smaller one blown up.
    if (dpi >= 168) return 200;
    if (dpi >= 120) return 150;
    return 100;
}

HBITMAP LoadBitmapFor(HINSTANCE module, UINT id, UINT dpi) {
    const int percent = ArtPercent(dpi);
    const UINT offset = percent == 200 ? IDB_OFFSET_200 : percent == 150 ? IDB_OFFSET_150 : 0;
    if (offset != 0) {
        if (HBITMAP larger = ::LoadBitmapW(module, MAKEINTRESOURCEW(id + offset))) return larger;
    }
    return ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
}

}  // namespace dpi
