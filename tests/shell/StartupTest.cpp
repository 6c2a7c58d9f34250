// The program started as the fax client starts it: its windows, its language
// and its exit code.
#include <gtest/gtest.h>

#include "shell/services/TextIds.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "tests/harness/Language.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

std::wstring LanguageText(const wchar_t* language, UINT id) {
    cvn::ResourceLoader loader;
    EXPECT_TRUE(loader.LoadDll(cvn::BuildTextLibraryPath(ts::BinFolder(), language)));
    return loader.LoadStringW(id);
}

HWND HiddenWindowOf(const ts::ChildProcess& child, const std::wstring& className) {
    for (HWND w : ts::TopLevelWindows(child.id())) {
        if (ts::ClassOf(w) == className) return w;
    }
    return nullptr;
}

struct StartCase {
    const char* name;
    std::wstring arguments;
    UINT caption;
};

// In the interface language of the run (see PB_EXPECT_LANGUAGE): English, and
// English again for a language without a text library, and Hebrew mirrored.
TEST(Startup, CreatesItsWindowsAndExitsWithZeroWhenClosed) {
    ts::TempFolder folder;
    std::wstring book = folder.File(L"book.cpb2");
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + book + L"\" 5 1 cpb2"), 0u);
    // A folder whose name holds an option's letters.
    const std::wstring optionFolder = folder.File(L"a-^b -t x");
    ASSERT_TRUE(::CreateDirectoryW(optionFolder.c_str(), nullptr));
    const std::wstring optionBook = optionFolder + L"\\book.cpb2";
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + optionBook + L"\" 5 1 cpb2"), 0u);
    const StartCase cases[] = {
        {"no options", L"", txt::CaptionReadOnly},
        {"fax client options", L"-f \"" + book + L"\" -p \"" + folder.File(L"mine.cpb2") + L"\" -t \"1\"",
         txt::CaptionWritable},
        {"shared file", L"-f \"" + book + L"\" -^ \"1\"", txt::CaptionReadOnly},
        // a printer that cannot be opened: the interface language serves
        {"unknown printer", L"-f \"" + book + L"\" -n \"No Such Printer\"", txt::CaptionWritable},
        // neither shared nor fixed: the folder's name is no option
        {"options' letters in the path", L"-f \"" + optionBook + L"\" -p \"" + folder.File(L"mine.cpb2") + L"\"",
         txt::CaptionWritable},
    };
    const std::wstring language = ts::ExpectedLanguage();
    const std::wstring className = LanguageText(L"en-US", txt::WindowClassName);
    ASSERT_FALSE(className.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::ChildProcess child(L"phonebook.exe", c.arguments);
        ASSERT_TRUE(child.started());
        HWND main = child.WaitForWindow(L"#32770");
        ASSERT_NE(main, nullptr) << ts::DescribeVisibleWindows();

        EXPECT_EQ(ts::TextOf(main), LanguageText(language.c_str(), c.caption));
        bool mirrored = (::GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        EXPECT_EQ(mirrored, ts::ExpectRightToLeft());

        HWND hidden = HiddenWindowOf(child, className);
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(::IsWindowVisible(hidden));
        EXPECT_EQ(::GetWindow(main, GW_OWNER), hidden);
        RECT r{};
        ::GetWindowRect(main, &r);
        EXPECT_EQ(r.right - r.left, 364);
        EXPECT_EQ(r.bottom - r.top, 268);

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(child.WaitForExit(), 0u);
    }
}

TEST(Startup, ClosingTheHiddenWindowAlsoEndsTheProgram) {
    ts::ChildProcess child(L"phonebook.exe", L"");
    HWND main = child.WaitForWindow(L"#32770");
    ASSERT_NE(main, nullptr);
    ::PostMessageW(::GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
    EXPECT_EQ(child.WaitForExit(), 0u);
}

}  // namespace
