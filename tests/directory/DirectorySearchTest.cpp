// The search thread the window drives: each keystroke's search supersedes
// the one before, only the latest result reaches the window, and closing
// the window never waits for the directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <thread>

#include "directory/DirectorySearch.h"
#include "tests/directory/TestDirectory.h"

namespace td = test_directory;

namespace {

constexpr UINT kFound = WM_APP + 7;

// A message-only window that keeps the numbers posted to it.
class ResultWindow {
public:
    ResultWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    ~ResultWindow() { ::DestroyWindow(window_); }
    HWND get() const { return window_; }

    // The numbers posted until `count` came or the time is up.
    std::vector<unsigned> Wait(size_t count, DWORD timeoutMs) {
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        for (;;) {
            MSG msg;
            while (::PeekMessageW(&msg, window_, kFound, kFound, PM_REMOVE)) {
                posted_.push_back(static_cast<unsigned>(msg.wParam));
            }
            const ULONGLONG now = ::GetTickCount64();
            if (posted_.size() >= count || now >= end) return posted_;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_POSTMESSAGE);
        }
    }

private:
    HWND window_;
    std::vector<unsigned> posted_;
};

}  // namespace

TEST(DirectorySearch, OnlyTheLatestOfSearchesInARowReachesTheWindow) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    ResultWindow window;
    ASSERT_NE(window.get(), nullptr);
    DirectorySearch search(window.get(), kFound, td::Settings());
    EXPECT_EQ(search.Latest(), 0u);
    // Each search is under way when the next comes: reading every person
    // takes the directory far longer than the pause.
    const unsigned first = search.Start(L"Person", 20000);
    ::Sleep(50);
    const unsigned second = search.Start(L"Person 1", 20000);
    ::Sleep(50);
    const unsigned third = search.Start(L"Dana Levi", 100);
    EXPECT_EQ(search.Latest(), third);

    std::vector<unsigned> posted = window.Wait(1, 20000);
    posted = window.Wait(2, 1000);  // and nothing after it
    ASSERT_EQ(posted, std::vector<unsigned>{third});
    EXPECT_FALSE(search.Take(first).has_value());
    EXPECT_FALSE(search.Take(second).has_value());
    std::optional<DirectoryResult> result = search.Take(third);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, DirectoryOutcome::kOk);
    ASSERT_EQ(result->recipients.size(), 1u);
    EXPECT_EQ(result->recipients[0].fields.name, L"Dana Levi");
    EXPECT_FALSE(search.Take(third).has_value()) << "a result is given once";
}

TEST(DirectorySearch, ClosingDoesNotWaitForADirectoryThatNeverAnswers) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    ResultWindow window;
    DirectorySettings silent = td::Settings(L"PB_LDAP_SILENT_PORT");
    silent.timeoutSeconds = 120;  // a destructor that waited would take this long
    auto search = std::make_unique<DirectorySearch>(window.get(), kFound, silent);
    search->Start(L"Dana", 100);
    ::Sleep(200);  // by then the search waits on the directory

    HANDLE destroyed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread closer([&] {
        search.reset();
        ::SetEvent(destroyed);
    });
    const bool returned = ::WaitForSingleObject(destroyed, 20000) == WAIT_OBJECT_0;
    if (returned) {
        closer.join();
    } else {
        closer.detach();
    }
    ::CloseHandle(destroyed);
    EXPECT_TRUE(returned) << "the destructor waited for the directory";
    EXPECT_TRUE(window.Wait(1, 500).empty()) << "a closed search posted its result";
}
