#pragma once
// The visual theme library (UxTheme.dll), bound at run time from the system
// folder. When the library or one of its functions is missing, a fallback
// answers and the controls draw plainly.
#include <windows.h>
#include <uxtheme.h>

#include "shell/util/ScopedHandles.h"

namespace theme {

// The shared binding: the library is loaded on the first call that needs it,
// inside the program's activation context, and each function is looked up
// once; both are kept for the rest of the run.
BOOL IsAppThemed();                                      // fallback: FALSE
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);      // fallback: no theme
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                            const RECT* clip);           // fallback: E_FAIL
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE size,
                         SIZE* result);                  // fallback: E_FAIL
HRESULT CloseThemeData(HTHEME theme);                    // fallback: E_FAIL
// Here rather than with the other handle kinds: its closer is bound above.
using UniqueThemeData = cvn::UniqueResource<HTHEME, cvn::NullEmptyTraits<HTHEME, &CloseThemeData>>;

// Whether visual styles are on for this program (false while the library
// is made to count as missing).
bool ThemesEnabled();

}  // namespace theme
