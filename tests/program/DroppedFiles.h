#pragma once
// Dropping files on a window the way the shell does it.
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// Posts WM_DROPFILES to `target` with a DROPFILES block (wide, double-NUL
// list) in movable global memory, as a file manager sends it; the receiver
// reads it with DragQueryFileW and frees it with DragFinish. False when the
// block could not be made or posted.
bool DropFiles(HWND target, const std::vector<std::wstring>& paths);

}  // namespace testing_support
