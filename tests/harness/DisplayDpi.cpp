/*
 * Runs the test program a second time when the environment asks for a DPI the display does not
 * have. RunAgainAtAskedDpi writes the registry value through a scoped object, starts its own
 * command line as a child, waits, and hands back the child's exit code. The value has to be
 * written before the child starts and must stay until it has ended. A variable put into the
 * environment for the child stops it from starting a child in turn.
 */
#include "tests/harness/DisplayDpi.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace testing_support {

namespace {

const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
const wchar_t kLogPixels[] = L"LogPixels";

UINT DisplayDpi() {
    HDC screen = ::GetDC(nullptr);
    const int value = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(value);
}

// The setting as it was, put back when the child has ended.
class LogPixelsSetting {
public:
    explicit LogPixelsSetting(UINT dpi) {
        DWORD size = sizeof(previous_);
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &previous_,
                              &size) == ERROR_SUCCESS;
        DWORD value = dpi;
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &value, sizeof(value));
    }
    ~LogPixelsSetting() {
        // Without an earlier value the entry is deleted, so the key does not keep one it never
        // had.
        if (had_) {
            ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &previous_, sizeof(previous_));
        } else {
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
        }
    }
    LogPixelsSetting(const LogPixelsSetting&) = delete;
    LogPixelsSetting& operator=(const LogPixelsSetting&) = delete;

private:
    DWORD previous_ = 0;
    bool had_ = false;
};

}  // namespace

UINT AskedDpi() {
    wchar_t value[16] = {};
    if (::GetEnvironmentVariableW(L"PB_TEST_DPI", value, 16) == 0) return 0;
    // Text that does not begin with a number gives 0, the same as an unset variable; "144" gives
    // 144.
    return static_cast<UINT>(std::wcstoul(value, nullptr, 10));
}

int RunAgainAtAskedDpi() {
    const UINT asked = AskedDpi();
    // The child runs the tests whatever it got; they say when the DPI is not the one asked for.
    if (asked == 0 || DisplayDpi() == asked || ::GetEnvironmentVariableW(L"PB_TEST_DPI_CHILD", nullptr, 0) != 0)
        return -1;
    // Lives to the end of the function, so the old setting returns both after the wait and when
    // the child could not be started.
    LogPixelsSetting setting(asked);
    ::SetEnvironmentVariableW(L"PB_TEST_DPI_CHILD", L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
    wchar_t* commandLine = ::_wcsdup(::GetCommandLineW());
    const BOOL started =
        ::CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    std::free(commandLine);
    if (!started) {
        std::fprintf(stderr, "could not run the tests again at %u dpi\n", asked);
        return 5;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    // Stays 6 if the exit code cannot be read, which tells that case from the 5 of a child that
    // did not start.
    DWORD code = 6;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace testing_support
