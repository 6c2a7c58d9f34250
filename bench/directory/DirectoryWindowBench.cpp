#include "bench/directory/DirectoryWindowBench.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "controls/ThemeLibrary.h"
#include "directory/DirectorySearchDlg.h"
#include "resources/DirectorySearchRes.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

constexpr int kRounds = 15;
constexpr DWORD kLongestWaitMs = 10000;

struct Run {
    std::wstring typed;
    double directMs = 0;
    std::vector<double> keystrokes;  // the last character typed
    std::vector<double> backspaces;  // and taken back
    std::vector<double> paints;      // the list painted again, unchanged
    int rowsTyped = -1;
    int rowsBack = -1;
    bool timedOut = false;
    std::wstring lastStatus;  // the status line when a wait ran out
};
Run* g_run = nullptr;

int Rows(HWND list) {
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Sends the character as the keyboard's message would arrive, then lets the
// window's messages run until the list shows `rows` and the status line has
// changed, and paints it: the time it took.
double Keystroke(HWND edit, HWND list, HWND status, wchar_t key, int rows) {
    wchar_t before[256] = {};
    ::GetWindowTextW(status, before, 256);
    const double start = bench::NowMs();
    ::SendMessageW(edit, WM_CHAR, key, 1);
    const ULONGLONG deadline = ::GetTickCount64() + kLongestWaitMs;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        wchar_t now[256] = {};
        ::GetWindowTextW(status, now, 256);
        if (Rows(list) == rows && wcscmp(now, before) != 0) break;
        if (::GetTickCount64() > deadline) {
            g_run->timedOut = true;
            g_run->lastStatus = now;
            break;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    ::UpdateWindow(list);
    return bench::NowMs() - start;
}

// Lets the window's messages run for a while: a search of the test
// directory ends well within it.
void Settle(DWORD ms) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (::GetTickCount64() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void CALLBACK Drive(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    // A modal dialog shows itself once its loop first runs dry: measured
    // before that, nothing would be painted.
    if (!::IsWindowVisible(dialog)) {
        ::SetTimer(dialog, 1, 50, Drive);
        return;
    }
    ::UpdateWindow(dialog);
    Run& run = *g_run;
    HWND edit = ::GetDlgItem(dialog, IDC_DS_SEARCH);
    HWND list = ::GetDlgItem(dialog, IDC_DS_LIST);
    HWND status = ::GetDlgItem(dialog, IDC_DS_STATUS);
    const std::wstring first = run.typed.substr(0, run.typed.size() - 1);
    const wchar_t last = run.typed.back();
    // The text less its last character, and its result, first.
    for (wchar_t c : first) ::SendMessageW(edit, WM_CHAR, c, 1);
    ::SendMessageW(edit, WM_CHAR, last, 1);
    Settle(1500);
    run.rowsTyped = Rows(list);
    ::SendMessageW(edit, WM_CHAR, L'\b', 1);
    Settle(1500);
    run.rowsBack = Rows(list);
    for (int i = 0; i < kRounds && !run.timedOut; ++i) {
        run.keystrokes.push_back(Keystroke(edit, list, status, last, run.rowsTyped));
        run.backspaces.push_back(Keystroke(edit, list, status, L'\b', run.rowsBack));
        const double start = bench::NowMs();
        ::InvalidateRect(list, nullptr, TRUE);
        ::UpdateWindow(list);
        run.paints.push_back(bench::NowMs() - start);
    }
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The timer that drives the window starts once the dialog is up.
LRESULT CALLBACK WhenActive(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        wchar_t name[16] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
        if (wcscmp(name, L"#32770") == 0) ::SetTimer(reinterpret_cast<HWND>(wParam), 1, 0, Drive);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void RunDirectoryWindowBench(const DirectorySettings& settings, const std::wstring& typed, double directMs) {
    if (typed.size() < 2) return;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(cvn::GetModuleFolder(nullptr), L"en-US"), false);
    // The window reads its settings from the user's registry: this run's
    // own key stands in for HKEY_CURRENT_USER.
    HKEY sandbox = nullptr;
    const wchar_t* sandboxPath = L"Software\\CorvaneBench\\DirectoryWindow";
    ::RegCreateKeyExW(HKEY_CURRENT_USER, sandboxPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sandbox, nullptr);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, sandbox);
    SaveDirectorySettings(settings);

    Run run;
    run.typed = typed;
    run.directMs = directMs;
    g_run = &run;
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, WhenActive, nullptr, ::GetCurrentThreadId());
    {
        CDirectorySearchDlg dialog(DirectorySearchInputs{});
        dialog.Run(nullptr);
    }
    ::UnhookWindowsHookEx(hook);
    g_run = nullptr;

    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegCloseKey(sandbox);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\CorvaneBench");

    if (run.keystrokes.empty() || run.timedOut) {
        std::printf("the search window did not show its result within %lu s (%d rows typed, %d taken back, %ls): "
                    "nothing measured\n",
                    static_cast<unsigned long>(kLongestWaitMs / 1000), run.rowsTyped, run.rowsBack,
                    run.lastStatus.c_str());
        return;
    }
    const double key = bench::MedianOf(run.keystrokes);
    const double back = bench::MedianOf(run.backspaces);
    const double paint = bench::MedianOf(run.paints);
    std::printf("a keystroke in the search window, from the key to the list painted, median of %d, visual styles %s\n",
                kRounds, theme::IsAppThemed() ? "on" : "off (the classic look)");
    std::printf("  \"%ls\" typed (%d rows)                                  %8.2f ms\n", typed.c_str(), run.rowsTyped, key);
    std::printf("  its last character taken back (%d rows)                      %8.2f ms\n", run.rowsBack, back);
    std::printf("  floor: the direct search %.2f ms; the list's own painting (unchanged rows) %.2f ms\n", directMs,
                paint);
    std::printf("  aim: 2 x the direct search + the painting = %.2f ms; the keystroke is %.2f x the direct search "
                "+ the painting\n", 2 * directMs + paint, key / (directMs + paint));
}
