// GoogleTest main for every test executable: a crash fails the run with the
// test's name, a test that hangs is ended with a list of the windows that
// were visible, so a forgotten dialog shows up as a finding, and whatever a
// window procedure caught fails the test it happened in.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "shell/util/CaughtFailures.h"
#include "shell/util/TestSeams.h"
#include "tests/harness/DisplayDpi.h"
#include "tests/harness/Windows.h"

namespace {

std::atomic<DWORD> g_testStarted{0};
std::string g_currentTest;
CRITICAL_SECTION g_nameLock;

void PrintCurrentTest(const char* what) {
    ::EnterCriticalSection(&g_nameLock);
    std::fprintf(stderr, "\n*** %s in %s\n", what, g_currentTest.empty() ? "(no test)" : g_currentTest.c_str());
    ::LeaveCriticalSection(&g_nameLock);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    PrintCurrentTest("crash");
    std::fprintf(stderr, "exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 4);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD TimeoutMs() {
    char value[32] = {};
    if (::GetEnvironmentVariableA("PB_TEST_TIMEOUT", value, sizeof(value)) > 0) return std::strtoul(value, nullptr, 10) * 1000;
    return 60 * 1000;
}

DWORD WINAPI Watchdog(void*) {
    const DWORD limit = TimeoutMs();
    for (;;) {
        ::Sleep(500);
        DWORD started = g_testStarted.load();
        // Signed: the start is marked with its lowest bit set, so it can lie a
        // millisecond after the clock as read here; unsigned that is a hang.
        if (started != 0 && static_cast<int32_t>(::GetTickCount() - started) > static_cast<int32_t>(limit)) {
            PrintCurrentTest("hang");
            std::fprintf(stderr, "visible windows:\n%s", testing_support::DescribeVisibleWindows().c_str());
            std::fflush(stderr);
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
    }
}

// Any thread; GoogleTest gives the failure to the test that is running.
void FailOnCaught(const std::wstring& description) {
    std::string text(description.size() * 3 + 1, '\0');
    int length = ::WideCharToMultiByte(CP_UTF8, 0, description.c_str(), static_cast<int>(description.size()),
                                       text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    ADD_FAILURE() << "caught where nothing may pass: " << text;
}

class Listener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        ::EnterCriticalSection(&g_nameLock);
        g_currentTest = std::string(info.test_suite_name()) + "." + info.name();
        ::LeaveCriticalSection(&g_nameLock);
        g_testStarted = ::GetTickCount() | 1;
    }
    void OnTestEnd(const testing::TestInfo&) override { g_testStarted = 0; }
};

}  // namespace

int main(int argc, char** argv) {
    const int childResult = testing_support::RunAgainAtAskedDpi();
    if (childResult >= 0) return childResult;
    ::InitializeCriticalSection(&g_nameLock);
    ::SetUnhandledExceptionFilter(OnCrash);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    test_seams::SetCaughtFailureHandler(FailOnCaught);
    ::CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    return RUN_ALL_TESTS();
}
