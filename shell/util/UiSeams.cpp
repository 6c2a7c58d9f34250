#include "shell/util/UiSeams.h"

#include <cderr.h>
#include <shellapi.h>

#include "shell/util/OperatingSystem.h"
#include "shell/util/TestSeams.h"

namespace ui {

namespace {
MessageBoxHandler& MessageBoxSlot() {
    static MessageBoxHandler handler;
    return handler;
}
std::function<void(UINT)>& BeepSlot() {
    static std::function<void(UINT)> handler;
    return handler;
}
std::function<HINSTANCE(const ShellExecuteCall&)>& ShellSlot() {
    static std::function<HINSTANCE(const ShellExecuteCall&)> handler;
    return handler;
}
std::function<bool(OPENFILENAMEW*, bool, DWORD*)>& FileDialogSlot() {
    static std::function<bool(OPENFILENAMEW*, bool, DWORD*)> handler;
    return handler;
}
std::function<bool()>& InternetSlot() {
    static std::function<bool()> hook;
    return hook;
}
const wchar_t* OrNull(const std::wstring& s) {
    return s.empty() ? nullptr : s.c_str();
}
bool g_ending = false;  // user-interface thread only
}  // namespace

void SetEnding(bool ending) {
    g_ending = ending;
}

bool Ending() {
    return g_ending;
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (g_ending) return IDCANCEL;
    if (MessageBoxSlot()) return MessageBoxSlot()({owner, text, caption, flags});
    return ::MessageBoxW(owner, text.c_str(), OrNull(caption), flags);
}

void Beep(UINT type) {
    if (BeepSlot()) {
        BeepSlot()(type);
        return;
    }
    ::MessageBeep(type);
}

HINSTANCE ShellOpen(const ShellExecuteCall& call) {
    if (ShellSlot()) return ShellSlot()(call);
    return ::ShellExecuteW(call.owner, OrNull(call.verb), call.file.c_str(), OrNull(call.parameters),
                           OrNull(call.directory), call.show);
}

bool RunFileDialog(OPENFILENAMEW* record, bool save, DWORD* error) {
    if (g_ending) {
        if (error) *error = 0;  // as if cancelled
        return false;
    }
    if (FileDialogSlot()) return FileDialogSlot()(record, save, error);
    // comdlg32 is looked up at run time, from the system folder only; it stays
    // loaded for the rest of the run once used.
    static HMODULE comdlg = cvn::LoadSystemLibrary(L"comdlg32.dll");
    if (comdlg == nullptr) {
        if (error) *error = CDERR_INITIALIZATION;
        return false;
    }
    using DialogFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
    using ErrorFn = DWORD(WINAPI*)();
    auto run = reinterpret_cast<DialogFn>(::GetProcAddress(comdlg, save ? "GetSaveFileNameW" : "GetOpenFileNameW"));
    auto extended = reinterpret_cast<ErrorFn>(::GetProcAddress(comdlg, "CommDlgExtendedError"));
    if (run == nullptr) {
        if (error) *error = CDERR_INITIALIZATION;
        return false;
    }
    if (run(record)) return true;
    if (error) *error = extended ? extended() : 0;
    return false;
}

std::function<bool()> InternetAccessHook() {
    return InternetSlot();
}

}  // namespace ui

void test_seams::SetMessageBoxHandler(ui::MessageBoxHandler handler) {
    ui::MessageBoxSlot() = std::move(handler);
}

void test_seams::SetBeepHandler(std::function<void(UINT)> handler) {
    ui::BeepSlot() = std::move(handler);
}

void test_seams::SetShellExecuteHandler(std::function<HINSTANCE(const ui::ShellExecuteCall&)> handler) {
    ui::ShellSlot() = std::move(handler);
}

void test_seams::SetFileDialogHandler(std::function<bool(OPENFILENAMEW*, bool, DWORD*)> handler) {
    ui::FileDialogSlot() = std::move(handler);
}

void test_seams::SetInternetAccessHook(std::function<bool()> hook) {
    ui::InternetSlot() = std::move(hook);
}
