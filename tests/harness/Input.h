#pragma once
// Real keyboard and mouse input (SendInput) and typed characters, the way a
// user produces them. Key and mouse input needs the target foreground.
#include <windows.h>
#include <string>

namespace testing_support {

bool BringToFront(HWND hwnd);
// Presses and releases a key, with Ctrl, Shift or Alt held when asked, and
// handles the messages with a plain loop.
void PressKey(WORD vk, bool ctrl = false, bool shift = false, bool alt = false);
// The same key press, its messages left for the caller's own loop, so that a
// program's loop (accelerators, dialog keys) handles them.
void SendKey(WORD vk, bool ctrl = false, bool shift = false, bool alt = false);
// Types text as Unicode key input into the window with the focus.
void TypeText(const std::wstring& text);
// Posts WM_CHAR for each character to one window (an edit), as typing does.
void PostChars(HWND hwnd, const std::wstring& text);
// Replaces an edit's text by a paste from the clipboard, as the edit's
// context menu and Shift+Insert do: the edit counts it as the user's change.
void PasteInto(HWND edit, const std::wstring& text);
// Moves the cursor to a screen point and clicks there.
void ClickAt(POINT screen, bool doubleClick = false);
void ClickWindowCenter(HWND hwnd);

}  // namespace testing_support
