/*
 * Feeds windows input through the system's input queue, by posted characters, or by the clipboard.
 * Apart from SendKey, the functions that send input also pump messages for a short while, so that
 * windows of this thread have handled it before the caller looks at the result. Key and TypeText
 * build the keyboard events; ClickWindowCenter goes through ClickAt, which moves the cursor before
 * it presses the button.
 */
#include "tests/harness/Input.h"

#include <cstring>
#include <vector>

#include "tests/harness/Windows.h"

namespace testing_support {

bool BringToFront(HWND hwnd) {
    // A child window cannot be the foreground window, so its top-level window is raised instead.
    HWND top = ::GetAncestor(hwnd, GA_ROOT);
    ::ShowWindow(top, SW_SHOW);
    ::SetForegroundWindow(top);
    PumpMessages(30);
    // Windows may refuse to change the foreground window, so the outcome is read back rather than
    // assumed.
    return ::GetForegroundWindow() == top;
}

namespace {
INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}
}  // namespace

void PressKey(WORD vk, bool ctrl, bool shift, bool alt) {
    SendKey(vk, ctrl, shift, alt);
    PumpMessages(30);
}

void SendKey(WORD vk, bool ctrl, bool shift, bool alt) {
    std::vector<INPUT> seq;
    if (ctrl) seq.push_back(Key(VK_CONTROL, false));
    if (shift) seq.push_back(Key(VK_SHIFT, false));
    if (alt) seq.push_back(Key(VK_MENU, false));
    seq.push_back(Key(vk, false));
    seq.push_back(Key(vk, true));
    // Modifiers come up in the reverse of the order they went down: Ctrl+Shift+A is Ctrl, Shift, A
    // down, then A, Shift, Ctrl up. The whole sequence goes in one SendInput call, so no other
    // input gets in between.
    if (alt) seq.push_back(Key(VK_MENU, true));
    if (shift) seq.push_back(Key(VK_SHIFT, true));
    if (ctrl) seq.push_back(Key(VK_CONTROL, true));
    ::SendInput(static_cast<UINT>(seq.size()), seq.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT in[2]{};
        in[0].type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the character travels in wScan and wVk stays 0, so the text does
        // not depend on the keyboard layout. A character outside the BMP goes as its two UTF-16
        // units, one after the other.
        in[0].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1] = in[0];
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        PumpMessages(5);
    }
    PumpMessages(20);
}

void PostChars(HWND hwnd, const std::wstring& text) {
    for (wchar_t c : text) ::PostMessageW(hwnd, WM_CHAR, c, 1);
    PumpMessages(20);
}

void PasteInto(HWND edit, const std::wstring& text) {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        // Counts the terminating null, which CF_UNICODETEXT requires: "abc" takes 8 bytes.
        size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
            ::GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory; it is freed here just
            // when the call fails.
            if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
        }
        ::CloseClipboard();
    }
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_PASTE, 0, 0);
    PumpMessages(20);
}

void ClickAt(POINT screen, bool doubleClick) {
    ::SetCursorPos(screen.x, screen.y);
    PumpMessages(20);
    int clicks = doubleClick ? 2 : 1;
    // A double click is two full clicks at the same point, with a pump of 30 between them to stay
    // inside the double-click time.
    for (int i = 0; i < clicks; ++i) {
        INPUT in[2]{};
        in[0].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].type = INPUT_MOUSE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof(INPUT));
        PumpMessages(30);
    }
}

void ClickWindowCenter(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace testing_support
