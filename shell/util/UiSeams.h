#pragma once
// The few places where the program hands control to the system and waits for
// a person: message boxes, beeps, the shell, the common file dialogs, the
// internet check. Each goes through one function here, so that a test can
// record the call exactly (text, caption, owner, flags) and answer it
// (shell/util/TestSeams.h installs the handlers).
#include <windows.h>
#include <commdlg.h>
#include <functional>
#include <string>

namespace ui {

// While the program ends (closed from outside, the session ending), nothing
// may wait for a person: message boxes and file dialogs answer as cancelled
// at once, without showing.
void SetEnding(bool ending);
bool Ending();

struct MessageBoxCall {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT flags;
};
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// MessageBoxW, or the installed handler; IDCANCEL while the program ends.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);

// MessageBeep, or the installed handler.
void Beep(UINT type);

struct ShellExecuteCall {
    HWND owner;
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int show;
};
// ShellExecuteW, or the installed handler; returns ShellExecuteW's value.
HINSTANCE ShellOpen(const ShellExecuteCall& call);

// GetOpenFileNameW / GetSaveFileNameW from comdlg32 in the system folder, or
// the installed handler. `error` receives CommDlgExtendedError on failure.
bool RunFileDialog(OPENFILENAMEW* record, bool save, DWORD* error);

// The installed stand-in for the internet check; empty when none.
std::function<bool()> InternetAccessHook();

}  // namespace ui
