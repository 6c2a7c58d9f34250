#pragma once
// Finding, reading and waiting for windows, in this process or another.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

std::wstring ClassOf(HWND hwnd);
std::wstring TextOf(HWND hwnd);
std::string Narrow(const std::wstring& s);

// Top-level windows of a process (visible or not).
std::vector<HWND> TopLevelWindows(DWORD processId);
// The window's client area in screen coordinates, left edge first also when
// the window is mirrored.
RECT ClientAreaOnScreen(HWND window);
// Control ids of the visible children of `window` that reach past its
// client area (mirrored windows too).
std::vector<int> ControlsOutsideClientArea(HWND window);
// One line per visible top-level window: class, caption, process.
std::string DescribeVisibleWindows();

// Processes this thread's messages for `ms` milliseconds (at least once).
void PumpMessages(DWORD ms);
// Pumps messages until `done` is true or the time is up; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Waits (without pumping) until `done` is true or the time is up.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

}  // namespace testing_support
