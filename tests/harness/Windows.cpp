#include "tests/harness/Windows.h"

#include <cstdio>
#include <utility>

#include "shell/util/WindowEnumeration.h"

namespace testing_support {

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    int n = ::GetWindowTextLengthW(hwnd);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = ::GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(n > 0 ? n : 0);
    return s;
}

std::string Narrow(const std::wstring& s) {
    if (s.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

RECT ClientAreaOnScreen(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (client.left > client.right) std::swap(client.left, client.right);  // mirrored
    return client;
}

std::vector<int> ControlsOutsideClientArea(HWND window) {
    const RECT client = ClientAreaOnScreen(window);
    std::vector<int> outside;
    for (HWND w = ::GetWindow(window, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(w)) continue;
        RECT r{};
        ::GetWindowRect(w, &r);
        if (r.left < client.left || r.right > client.right || r.top < client.top || r.bottom > client.bottom)
            outside.push_back(::GetDlgCtrlID(w));
    }
    return outside;
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
    std::vector<HWND> windows;
    cvn::ForEachTopLevelWindow([&](HWND hwnd) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (pid == processId) windows.push_back(hwnd);
    });
    return windows;
}

std::string DescribeVisibleWindows() {
    std::string out;
    cvn::ForEachTopLevelWindow([&](HWND hwnd) {
        if (!::IsWindowVisible(hwnd)) return;
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        char line[1024];
        std::snprintf(line, sizeof(line), "  [%s] \"%s\" pid %lu\n", Narrow(ClassOf(hwnd)).c_str(),
                      Narrow(TextOf(hwnd)).c_str(), pid);
        out.append(line);
    });
    return out;
}

void PumpMessages(DWORD ms) {
    DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (ms > 0) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return done();
        PumpMessages(10);
    }
    return true;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return done();
        ::Sleep(20);
    }
    return true;
}

}  // namespace testing_support
