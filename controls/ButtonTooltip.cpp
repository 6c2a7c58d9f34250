/*
 * Creates a tooltip window for a button and registers one tool with it; the result is null without
 * a button or when the window cannot be created.
 */
#include "controls/ButtonTooltip.h"

#include <commctrl.h>

#include "shell/services/AppState.h"

HWND AddButtonTooltip(HWND button, const std::wstring& text) {
    if (button == nullptr) return nullptr;
    HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, button, nullptr,
                                 app::Instance(), nullptr);
    if (tip == nullptr) return nullptr;
    wchar_t buffer[260] = {};
    // Copies at most 259 characters, so the closing zero stays: a text of 300 is cut.
    text.copy(buffer, 259);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tooltip subclasses the button to see its mouse messages, so nobody has to relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = button;
    tool.uId = 1;
    tool.rect = {1, 1, 25, 25};
    tool.hinst = app::Instance();
    tool.lpszText = buffer;
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}
