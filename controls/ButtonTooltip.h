#pragma once
// The tooltip of a small picture button: a tooltip window of its own, owned
// by the button, with one tool over the button that follows the mouse.
#include <windows.h>
#include <string>

// Returns the tooltip window (destroyed with its owner button).
HWND AddButtonTooltip(HWND button, const std::wstring& text);
