#pragma once
// Sizes and pictures for the display a window is on. The program is
// per-monitor DPI aware, so Windows does not stretch its windows: every size
// the program gives in pixels is a size at 96 dpi scaled here, and pictures
// come from the artwork drawn for the nearest larger scale.
#include <windows.h>

namespace dpi {

inline constexpr UINT kStandard = 96;

// The DPI of the monitor `window` is on; the system's when Windows cannot say.
UINT OfWindow(HWND window);
// The system's DPI: for what outlives any one window.
UINT OfSystem();
// `pixels` at 96 dpi, at `dpi`.
int Scale(int pixels, UINT dpi);
// A system metric (GetSystemMetrics' SM_ index) as a window at `dpi` has it.
int SystemMetric(int index, UINT dpi);
// The artwork drawn for `dpi`, in per cent: 100, 150 or 200.
int ArtPercent(UINT dpi);
// Bitmap `id` of `module` as drawn for `dpi`; the 100 % drawing when there
// is no larger one. The caller owns the bitmap.
HBITMAP LoadBitmapFor(HINSTANCE module, UINT id, UINT dpi);

}  // namespace dpi
