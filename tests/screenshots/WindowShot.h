#pragma once
// A picture of a top-level window as it stands on the screen, its caption
// and frame included, written as a 24-bit BMP.
#include <windows.h>
#include <string>

namespace testing_support {

// Copies the window's outer rectangle from the screen into `path`; false
// when the window has no area or the file could not be written.
bool SaveWindowShot(HWND window, const std::wstring& path);

}  // namespace testing_support
