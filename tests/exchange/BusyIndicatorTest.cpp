// The busy indicator on its own thread: up, down, and nothing left behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include "controls/BusyIndicator.h"
#include "resources/BusyIndicatorRes.h"
#include "shell/util/TestSeams.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

int ThreadsOfThisProcess() {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL ok = ::Thread32First(snapshot, &entry); ok; ok = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    ::CloseHandle(snapshot);
    return count;
}

class Busy : public testing::Test {
protected:
    ts::TestWindow owner{IDD_TEST_LISTS};
};

TEST_F(Busy, ShowsItsTitleAndMessageAndGoesAwayCompletely) {
    int threadsBefore = ThreadsOfThisProcess();
    BusyIndicator busy(owner.hwnd());
    busy.Stop();  // never started: nothing happens
    EXPECT_FALSE(busy.running());

    busy.Start(L"Converting", L"Please wait");
    ASSERT_TRUE(ts::WaitUntil([&] { return busy.window() != nullptr; }, 3000));
    HWND first = busy.window();
    EXPECT_EQ(ts::TextOf(first), L"Converting");
    EXPECT_EQ(ts::ItemText(first, IDC_BUSY_MESSAGE), L"Please wait");
    RECT a{}, b{};
    ::GetWindowRect(owner.hwnd(), &a);
    ::GetWindowRect(first, &b);
    EXPECT_NEAR((a.left + a.right) / 2, (b.left + b.right) / 2, 2);  // centred over its owner

    // Started again while up: the first one closes before the next opens.
    busy.Start(L"Again", L"");
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_TRUE(ts::WaitUntil([&] { return busy.window() != nullptr; }, 3000));
    EXPECT_EQ(::GetDlgItem(busy.window(), IDC_BUSY_MESSAGE), nullptr);  // the bar only
    HWND second = busy.window();
    busy.Stop();
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_FALSE(busy.running());
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
}

TEST_F(Busy, AStopThatComesBeforeTheIndicatorIsUpStillEndsIt) {
    test_seams::SetBusyIndicatorStartDelay(800);  // longer than Stop waits for it
    BusyIndicator busy(owner.hwnd());
    busy.Start(L"Slow", L"");
    DWORD start = ::GetTickCount();
    busy.Stop();
    test_seams::SetBusyIndicatorStartDelay(0);
    EXPECT_FALSE(busy.running());
    EXPECT_LT(::GetTickCount() - start, 5000u);
}

}  // namespace
