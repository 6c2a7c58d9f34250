// The one window subclass helper: which handler a message reaches and in
// what order, the procedure the window gets back, handlers that leave while
// a message is handled, a destroyed window, and what a handler throws.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "controls/WindowSubclass.h"
#include "shell/util/CaughtFailures.h"

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr LRESULT kFromWindow = 7;

// What reached whom, in order: handler names and "window".
std::vector<std::string> g_log;

LRESULT CALLBACK OwnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPing) {
        g_log.push_back("window");
        return kFromWindow;
    }
    if (message == WM_NCDESTROY) g_log.push_back("window destroyed");
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

WNDPROC g_outerNext = nullptr;
LRESULT CALLBACK OuterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPing) g_log.push_back("outer");
    return ::CallWindowProcW(g_outerNext, hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WindowSubclassTest";
        return ::RegisterClassW(&wc);
    }();
    return atom ? ::CreateWindowExW(0, L"WindowSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr)
                : nullptr;
}

// A handler that logs its name and answers `answer` when it is not negative.
WindowSubclass::Handler Logging(const char* name, LRESULT answer = -1) {
    return [name, answer](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_NCDESTROY) g_log.push_back(std::string(name) + " destroyed");
        if (message != kPing) return false;
        g_log.push_back(name);
        if (answer < 0) return false;
        result = answer;
        return true;
    };
}

class WindowSubclassTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
        own = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    }
    void TearDown() override {
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
    LRESULT Ping() {
        g_log.clear();
        return ::SendMessageW(window, kPing, 0, 0);
    }
    using Log = std::vector<std::string>;

    HWND window = nullptr;
    LONG_PTR own = 0;
};

TEST_F(WindowSubclassTest, TheNewestHandlerSeesAMessageFirstAndWhatNoneAnswersReachesTheWindow) {
    const struct {
        const char* name;
        LRESULT olderAnswer, newerAnswer;
        LRESULT result;
        std::vector<std::string> log;
    } cases[] = {
        {"nobody answers", -1, -1, kFromWindow, {"newer", "older", "window"}},
        {"the older answers", 21, -1, 21, {"newer", "older"}},
        {"the newer answers", 21, 22, 22, {"newer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSubclass older, newer;
        ASSERT_TRUE(older.Attach(window, Logging("older", c.olderAnswer)));
        ASSERT_TRUE(newer.Attach(window, Logging("newer", c.newerAnswer)));
        EXPECT_EQ(Ping(), c.result);
        EXPECT_EQ(g_log, c.log);
    }
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
}

TEST_F(WindowSubclassTest, AMemberFunctionServesAsTheHandler) {
    struct Counter {
        int pings = 0;
        bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != kPing) return false;
            result = ++pings;
            return true;
        }
    } counter;
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.Attach(window, &counter, &Counter::OnMessage));
    EXPECT_EQ(Ping(), 1);
    EXPECT_EQ(Ping(), 2);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(subclass.window(), window);
}

TEST_F(WindowSubclassTest, TheWindowGetsItsProcedureBackWhenTheLastHandlerLeaves) {
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older leaves first" : "newer leaves first");
        WindowSubclass older, newer;
        ASSERT_TRUE(older.Attach(window, Logging("older")));
        ASSERT_TRUE(newer.Attach(window, Logging("newer")));
        EXPECT_NE(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
        (olderFirst ? older : newer).Detach();
        EXPECT_FALSE((olderFirst ? older : newer).attached());
        EXPECT_NE(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
        Ping();
        EXPECT_EQ(g_log, Log({olderFirst ? "newer" : "older", "window"}));
        (olderFirst ? newer : older).Detach();
        EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
        EXPECT_EQ(Ping(), kFromWindow);
        EXPECT_EQ(g_log, Log({"window"}));
    }
    // Gone with its object.
    {
        WindowSubclass scoped;
        ASSERT_TRUE(scoped.Attach(window, Logging("scoped")));
    }
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
    // Attached again elsewhere: lets go of the first window.
    HWND other = MakeWindow();
    WindowSubclass moving;
    ASSERT_TRUE(moving.Attach(window, Logging("moving")));
    ASSERT_TRUE(moving.Attach(other, Logging("moving")));
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
    EXPECT_EQ(moving.window(), other);
    ::DestroyWindow(other);
}

TEST_F(WindowSubclassTest, AProcedurePutInFrontOfOursAfterwardsKeepsWorking) {
    WindowSubclass ours;
    ASSERT_TRUE(ours.Attach(window, Logging("ours")));
    g_outerNext = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
    Ping();
    EXPECT_EQ(g_log, Log({"outer", "ours", "window"}));
    ours.Detach();
    // Ours stays under the other one and passes messages through.
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OuterProc));
    EXPECT_EQ(Ping(), kFromWindow);
    EXPECT_EQ(g_log, Log({"outer", "window"}));
    // A handler attached again joins the one chain still in place.
    ASSERT_TRUE(ours.Attach(window, Logging("again")));
    Ping();
    EXPECT_EQ(g_log, Log({"outer", "again", "window"}));
    ours.Detach();
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_outerNext));
    EXPECT_EQ(Ping(), kFromWindow);
    EXPECT_EQ(g_log, Log({"window"}));
}

TEST_F(WindowSubclassTest, HandlersMayLeaveOrComeWhileAMessageIsHandled) {
    // At the ping, a handler takes itself out, or the older one below it.
    for (bool itself : {true, false}) {
        SCOPED_TRACE(itself ? "a handler leaves during its own call" : "a handler takes out the one below it");
        WindowSubclass below, leaving;
        ASSERT_TRUE(below.Attach(window, Logging("below")));
        ASSERT_TRUE(leaving.Attach(window, [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message == kPing) {
                g_log.push_back("leaving");
                (itself ? leaving : below).Detach();
            }
            return false;
        }));
        EXPECT_EQ(Ping(), kFromWindow);
        EXPECT_EQ(g_log, itself ? Log({"leaving", "below", "window"}) : Log({"leaving", "window"}));
    }
    {
        SCOPED_TRACE("the last handler leaves during its own call and answers");
        WindowSubclass self;
        ASSERT_TRUE(self.Attach(window, [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != kPing) return false;
            self.Detach();
            result = 5;
            return true;
        }));
        EXPECT_EQ(Ping(), 5);
        EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
    }
    {
        SCOPED_TRACE("a handler brings another one in: it serves from the next message on");
        WindowSubclass first, later;
        ASSERT_TRUE(first.Attach(window, [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != kPing) return false;
            g_log.push_back("first");
            if (!later.attached()) later.Attach(window, Logging("later"));
            return false;
        }));
        Ping();
        EXPECT_EQ(g_log, Log({"first", "window"}));
        Ping();
        EXPECT_EQ(g_log, Log({"later", "first", "window"}));
    }
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), own);
}

TEST_F(WindowSubclassTest, ADestroyedWindowLetsGoOfEveryHandler) {
    WindowSubclass older, newer;
    ASSERT_TRUE(older.Attach(window, Logging("older")));
    ASSERT_TRUE(newer.Attach(window, [](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_NCDESTROY) g_log.push_back("newer destroyed");
        result = 0;
        return message == WM_NCDESTROY;  // answered, and still it goes on
    }));
    g_log.clear();
    ::DestroyWindow(window);
    EXPECT_EQ(g_log, Log({"newer destroyed", "older destroyed", "window destroyed"}));
    EXPECT_FALSE(older.attached());
    EXPECT_FALSE(newer.attached());
    older.Detach();  // nothing left to do
    EXPECT_FALSE(older.Attach(window, Logging("older"))) << "no such window";
}

TEST_F(WindowSubclassTest, WhatAHandlerThrowsIsReportedAndTheMessageGoesOn) {
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.Attach(window, [](UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
        if (message == kPing) throw std::runtime_error("thrown at the ping");
        return false;
    }));
    const unsigned long before = cvn::CaughtFailureCount();
    testing::TestPartResultArray failures;
    LRESULT result = 0;
    {
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        result = Ping();
    }
    EXPECT_EQ(result, kFromWindow);
    EXPECT_EQ(cvn::CaughtFailureCount(), before + 1);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message())
                  .find("window subclass handler threw at message 0x8001: thrown at the ping"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_TRUE(subclass.attached());
}

TEST_F(WindowSubclassTest, RefusesWhatItCannotServe) {
    WindowSubclass subclass;
    EXPECT_FALSE(subclass.Attach(nullptr, Logging("none")));
    EXPECT_FALSE(subclass.Attach(window, nullptr));
    // Another thread's window is dispatched on that thread, where this
    // thread's handlers are not.
    HWND foreign = nullptr;
    HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        foreign = MakeWindow();
        ::SetEvent(made);
        ::WaitForSingleObject(done, 10000);
        ::DestroyWindow(foreign);
    });
    ::WaitForSingleObject(made, 10000);
    ASSERT_NE(foreign, nullptr);
    const LONG_PTR foreignOwn = ::GetWindowLongPtrW(foreign, GWLP_WNDPROC);
    EXPECT_FALSE(subclass.Attach(foreign, Logging("foreign")));
    EXPECT_EQ(::GetWindowLongPtrW(foreign, GWLP_WNDPROC), foreignOwn);
    EXPECT_FALSE(subclass.attached());
    ::SetEvent(done);
    owner.join();
    ::CloseHandle(made);
    ::CloseHandle(done);
}

}  // namespace
