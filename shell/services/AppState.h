#pragma once
// Process-wide state, set once at start-up and read by the rest of the program.
#include <windows.h>
#include <string>

#include "shell/util/ResourceLoader.h"

namespace app {

struct State {
    HINSTANCE instance = nullptr;
    std::wstring helpPath;           // template with one %s for the topic
    cvn::ResourceLoader language;    // the language text library
    std::wstring windowClassName;    // text 3182
    HWND hiddenWindow = nullptr;
    HWND mainWindow = nullptr;
    // Signalled when something in the open book's folder changed; the
    // message loop waits for it beside the messages and then sends the main
    // window kBookFolderChanged. Null while nothing is watched.
    HANDLE bookFolderChange = nullptr;
};

inline constexpr UINT kBookFolderChanged = WM_APP + 0x21;

State& Current();

// The program's module: source of dialogs, icons, bitmaps and accelerators.
// The executable's own module until start-up sets it.
HINSTANCE Instance();

// Text by id from the language text library.
std::wstring Text(UINT id);

// The template to use: the mirrored copy for a right-to-left language.
UINT Template(UINT leftToRight, UINT rightToLeft);
bool RightToLeft();

// Flags to add to every message box (MB_RTLREADING for right to left).
UINT MessageBoxReading();

}  // namespace app
