#pragma once
// Leave notifications for hot buttons, through _TrackMouseEvent of the
// common controls.
#include <windows.h>

// Asks for WM_MOUSELEAVE when the mouse leaves `hwnd`. Comctl32 is loaded
// from the system folder inside the program's activation context on first
// use and kept; false when the function cannot be found.
bool TrackMouseLeave(HWND hwnd);
