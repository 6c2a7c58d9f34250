// The test harness on the real thing: a real message box driven from inside
// its modal loop, the seams that record what would be shown, and real keys
// reaching the program's own window in this process.
#include <gtest/gtest.h>

#include "shell/Startup.h"
#include "shell/services/TextIds.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "shell/util/UiSeams.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/Seams.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

TEST(Harness, DrivesARealMessageBoxFromInsideItsLoop) {
    ts::DialogDriver driver;
    std::wstring seen;
    std::vector<int> buttons;
    driver.Then([&](HWND box) {
        seen = ts::MessageBoxText(box);
        buttons = ts::VisibleButtons(box);
        ts::PressButton(box, IDCANCEL);
    });
    int answer = ui::ShowMessageBox(nullptr, L"Delete 3 items?", L"Delete", MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(seen, L"Delete 3 items?");
    EXPECT_EQ(buttons.size(), 2u);
    EXPECT_EQ(driver.captions(), std::vector<std::wstring>{L"Delete"});
    EXPECT_EQ(driver.pending(), 0u);
}

TEST(Harness, SeamsRecordAndAnswer) {
    ts::SeamRecorder seams;
    seams.Answer(IDNO);
    EXPECT_EQ(ui::ShowMessageBox(nullptr, L"Keep it?", L"Check", MB_YESNO | MB_RTLREADING), IDNO);
    EXPECT_EQ(ui::ShowMessageBox(nullptr, L"Again?", L"Check", MB_YESNO), IDYES);
    ui::Beep(MB_ICONWARNING);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_RTLREADING));
    EXPECT_EQ(seams.beeps, std::vector<UINT>{MB_ICONWARNING});
}

TEST(Harness, RealKeysReachTheProgramsWindowAndEscapeDoesNotCloseIt) {
    Application application;
    ASSERT_TRUE(application.Start(::GetModuleHandleW(nullptr), L""));
    HWND main = application.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ts::TextOf(main), TextResourceLoader::LoadStringW(txt::CaptionReadOnly));
    ASSERT_TRUE(ts::BringToFront(main));

    // The keys arrive while the program's own loop runs.
    static HWND s_main;
    static bool s_openAfterKeys;
    s_main = main;
    s_openAfterKeys = false;
    ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        ts::SendKey(VK_ESCAPE);
        ts::SendKey(VK_RETURN);
        // Looked at once the program's loop has handled the keys.
        ::SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            s_openAfterKeys = ::IsWindowVisible(s_main) != FALSE;
            ::PostMessageW(s_main, WM_CLOSE, 0, 0);
        });
    });
    EXPECT_EQ(application.RunMessageLoop(), 0);
    EXPECT_TRUE(s_openAfterKeys);
    application.Finish();
    EXPECT_EQ(application.mainWindow(), nullptr);
    test_seams::DropTextLibrary();
}

}  // namespace
