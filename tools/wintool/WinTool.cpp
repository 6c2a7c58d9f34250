// wintool: small window chores for the run script, run under Wine.
//   wintool wait-main <timeout-ms>   waits until the editor's main window is up and
//                                    prints its place on the screen (WxH+X+Y)
//   wintool close-main               asks the editor's main window to close
//   wintool command <id>             sends the main window a command (menu or button id)
//   wintool enabled <id>             whether the main window's control <id> is enabled:
//                                    exit code 0 when it is, 3 when it is not
//   wintool run <program> <arguments>  runs a program with exactly that command
//                                    line (the editor's options need their quotes)
//                                    and waits for it; its exit code is ours
// The main window is the visible dialog owned by the editor's hidden window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <shellapi.h>
#include <string>

#include "shell/util/WindowEnumeration.h"

namespace {

const wchar_t kHiddenClass[] = L"Corvane Phonebook";

HWND FindMain() {
    HWND found = nullptr;
    cvn::ForEachTopLevelWindow([&](HWND hwnd) {
        wchar_t cls[64] = {};
        ::GetClassNameW(hwnd, cls, 64);
        HWND owner = ::GetWindow(hwnd, GW_OWNER);
        wchar_t ownerCls[64] = {};
        if (owner) ::GetClassNameW(owner, ownerCls, 64);
        if (::IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0 && wcscmp(ownerCls, kHiddenClass) == 0) found = hwnd;
        return found == nullptr;
    });
    return found;
}

}  // namespace

int RunExactly(const wchar_t* program, const wchar_t* arguments) {
    std::wstring command = std::wstring(L"\"") + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "wintool: cannot start %ls\n", program);
        return 1;
    }
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0) {
        int wargc = 0;
        wchar_t** wargv = ::CommandLineToArgvW(::GetCommandLineW(), &wargc);
        return RunExactly(wargv[2], wargc >= 4 ? wargv[3] : L"");
    }
    if (argc >= 2 && std::strcmp(argv[1], "wait-main") == 0) {
        DWORD timeout = argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 20000;
        DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < timeout) {
            if (HWND main = FindMain()) {
                ::Sleep(500);  // let it paint
                RECT r{};
                ::GetWindowRect(main, &r);
                // geometry for cropping a screenshot: WxH+X+Y
                std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
                return 0;
            }
            ::Sleep(100);
        }
        std::fprintf(stderr, "wintool: no main window within %lu ms\n", timeout);
        return 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "command") == 0) {
        HWND main = FindMain();
        if (!main) return 1;
        ::PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(std::strtoul(argv[2], nullptr, 10)), 0);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "enabled") == 0) {
        HWND main = FindMain();
        if (!main) return 1;
        HWND control = ::GetDlgItem(main, static_cast<int>(std::strtoul(argv[2], nullptr, 10)));
        return control && ::IsWindowEnabled(control) ? 0 : 3;
    }
    if (argc >= 2 && std::strcmp(argv[1], "close-main") == 0) {
        HWND main = FindMain();
        if (!main) return 1;
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
    }
    std::fprintf(stderr, "usage: wintool wait-main <timeout-ms> | close-main | command <id> | enabled <id> | run <program> <arguments>\n");
    return 2;
}
