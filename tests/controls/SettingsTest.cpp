// Settings in the registry: the writer, the window size at close, and the
// real main window writing its size when it closes.
#include <gtest/gtest.h>

#include "shell/services/Settings.h"
#include "shell/services/TextIds.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "tests/controls/HostDialog.h"
#include "tests/controls/LanguageScope.h"
#include "tests/harness/Process.h"

namespace ts = testing_support;

namespace {

// HKEY_CURRENT_USER redirected to a scratch key for the test.
class UserRegistrySandbox {
public:
    // The scratch tree is deleted first, so values left by a run that ended early cannot satisfy a
    // check. Both this and the create call come before the redirection, while HKEY_CURRENT_USER
    // still means the user's own hive.
    UserRegistrySandbox() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, key_);
    }
    // The redirection is lifted first; with it in place the delete below would look for kScratch
    // inside the scratch key itself.
    ~UserRegistrySandbox() {
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    }
    HKEY root() const { return key_; }

private:
    static constexpr const wchar_t* kScratch = L"Software\\CorvaneTests\\User";
    HKEY key_ = nullptr;
};

// The DWORD value, or -1 when it is missing or not a DWORD.
long long ReadDword(HKEY root, const std::wstring& path, const wchar_t* name) {
    DWORD value = 0, size = sizeof(value), type = 0;
    // RRF_RT_ANY lets every type through, so the type is checked below. Data longer than four
    // bytes does not fit `value`, fails with ERROR_MORE_DATA and also gives -1.
    if (::RegGetValueW(root, path.c_str(), name, RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS) return -1;
    // The wider type keeps the largest DWORD apart from the failure result: 0xFFFFFFFF comes back
    // as 4294967295, not as -1.
    return type == REG_DWORD ? static_cast<long long>(value) : -1;
}

bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

TEST(Settings, TheWriterCreatesItsKeyOnceAndOverwritesValues) {
    UserRegistrySandbox sandbox;
    const std::wstring path = L"Software\\Corvane\\Test Settings";
    // The key must be absent here, or the next write would not show that the writer creates it.
    EXPECT_FALSE(KeyExists(sandbox.root(), path));
    EXPECT_EQ(WriteDwordSetting(L"Test Settings", L"Count", 7), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(sandbox.root(), path, L"Count"), 7);
    EXPECT_EQ(WriteDwordSetting(L"Test Settings", L"Count", 0xFFFFFFFF), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(sandbox.root(), path, L"Count"), 0xFFFFFFFF);
    // A second value in the same key must leave Count as it was, so the key is reused and not made
    // anew.
    EXPECT_EQ(WriteDwordSetting(L"Test Settings", L"Other", 1), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(sandbox.root(), path, L"Count"), 0xFFFFFFFF);
}

TEST(Settings, AWriteThatFailsReturnsTheRegistryResult) {
    UserRegistrySandbox sandbox;
    // Key names are at most 255 characters long.
    const std::wstring tooLong(300, L'k');
    EXPECT_NE(WriteDwordSetting(tooLong, L"Count", 7), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(sandbox.root(), L"Software\\Corvane\\" + tooLong));
}

TEST(Settings, TheWindowSizeGoesUnderTheWindowClassText) {
    ts::LanguageScope language(L"en-US");
    UserRegistrySandbox sandbox;
    cvn::ResourceLoader texts;
    ASSERT_TRUE(texts.LoadDll(cvn::BuildTextLibraryPath(ts::BinFolder(), L"en-US")));
    const std::wstring path = L"Software\\Corvane\\" + texts.LoadStringW(txt::WindowClassName);

    ts::HostDialog window;
    const struct {
        const char* name;
        int show;
    } cases[] = {{"normal", SW_SHOWNORMAL}, {"maximized", SW_MAXIMIZE}};
    // Both passes write the same two values, so the maximized pass also shows that the size from
    // the normal pass is overwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.show == SW_SHOWNORMAL) {
            ::SetWindowPos(window.hwnd(), nullptr, 30, 30, 364, 268, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            ::ShowWindow(window.hwnd(), c.show);
        }
        // The expected size is measured rather than taken from the 364 by 268 asked for, so one
        // check serves both cases.
        RECT outer{};
        ::GetWindowRect(window.hwnd(), &outer);
        WriteWindowSizeSetting(window.hwnd());
        EXPECT_EQ(ReadDword(sandbox.root(), path, L"InitSize_X"), outer.right - outer.left);
        EXPECT_EQ(ReadDword(sandbox.root(), path, L"InitSize_Y"), outer.bottom - outer.top);
    }
}

// The real program on its first close: under this process's real
// HKEY_CURRENT_USER, which the test prefix keeps to itself.
TEST(Settings, ClosingTheMainWindowWritesItsSize) {
    cvn::ResourceLoader texts;
    ASSERT_TRUE(texts.LoadDll(cvn::BuildTextLibraryPath(ts::BinFolder(), L"en-US")));
    // The key is emptied before the program starts, so a size from an earlier run cannot pass for
    // the one written at this close.
    const std::wstring path = L"Software\\Corvane\\" + texts.LoadStringW(txt::WindowClassName);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());

    ts::ChildProcess child(L"phonebook.exe", L"");
    // #32770 is the window class of standard Windows dialogs; the main window is found by it.
    HWND main = child.WaitForWindow(L"#32770");
    ASSERT_NE(main, nullptr);
    // The size has to be read before WM_CLOSE is posted, because the window is gone afterwards.
    RECT outer{};
    ::GetWindowRect(main, &outer);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    // A posted message returns at once. Waiting for the process to end makes sure that its
    // registry writes are done before they are read.
    EXPECT_EQ(child.WaitForExit(), 0u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, path, L"InitSize_X"), outer.right - outer.left);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, path, L"InitSize_Y"), outer.bottom - outer.top);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace
