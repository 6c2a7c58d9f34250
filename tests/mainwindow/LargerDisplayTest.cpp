// The main window and the entry dialog on a display of 144 dpi (150 %), in
// English and in Hebrew: the sizes the program gives in pixels grow with the
// display, every control stays inside its window, and the button pictures
// are those drawn for 150 %, not the standard ones blown up. Runs only when
// the run asks for a display DPI (mainwindow_tests_144dpi).
#include <gtest/gtest.h>

#include "controls/BitmapButton.h"
#include "controls/DisplayScale.h"
#include "resources/BitmapRes.h"
#include "resources/EntryDialogRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/util/ScopedHandles.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/DisplayDpi.h"
#include "tests/harness/Windows.h"
#include "tests/mainwindow/ListFit.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class LargerDisplay : public ListFitFixture {
protected:
    void SetUp() override {
        if (ts::AskedDpi() == 0) GTEST_SKIP() << "runs on a display of another DPI (PB_TEST_DPI)";
        ASSERT_EQ(dpi::OfSystem(), ts::AskedDpi()) << "the display did not take the DPI asked for";
    }
};

SIZE BitmapSize(UINT id) {
    cvn::UniqueBitmap bitmap(::LoadBitmapW(app::Instance(), MAKEINTRESOURCEW(id)));
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap.get(), sizeof(info), &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

struct PictureButton {
    int control;
    UINT picture;
    SIZE window;  // expected at 144 dpi
};

// Each button: its window at the size for the display, and its picture the
// one drawn for 150 % (a size of its own: the standard one is smaller).
void ExpectButtons(HWND dialog, std::initializer_list<PictureButton> buttons) {
    for (const PictureButton& b : buttons) {
        SCOPED_TRACE(b.control);
        HWND window = ::GetDlgItem(dialog, b.control);
        auto* button = reinterpret_cast<const BitmapButton*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        ASSERT_NE(button, nullptr);
        RECT r{};
        ::GetWindowRect(window, &r);
        EXPECT_EQ(r.right - r.left, b.window.cx);
        EXPECT_EQ(r.bottom - r.top, b.window.cy);

        const SIZE standard = BitmapSize(b.picture);
        const SIZE larger = BitmapSize(b.picture + IDB_OFFSET_150);
        ASSERT_GT(larger.cx, standard.cx);
        const SIZE shown = button->normalPicture().size();
        EXPECT_EQ(shown.cx, larger.cx);
        EXPECT_EQ(shown.cy, larger.cy);
        // The picture area grew with the dialog's font, near the drawing's size.
        EXPECT_NEAR(button->pictureSize().cx, larger.cx, 2);
        EXPECT_NEAR(button->pictureSize().cy, larger.cy, 2);
    }
}

TEST_F(LargerDisplay, TheMainWindowGrowsAndHoldsItsControls) {
    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", {"entry;Anna;030 1;;;;", "entry;Bert;030 2;;;;"});
    ASSERT_NE(Start(Book(path)), nullptr);
    RECT outer{};
    ::GetWindowRect(Main(), &outer);
    EXPECT_EQ(outer.right - outer.left, 546);  // 364 x 268 at 96 dpi
    EXPECT_EQ(outer.bottom - outer.top, 402);
    EXPECT_EQ(ts::ControlsOutsideClientArea(Main()), std::vector<int>{});
    ExpectButtons(Main(), {{IDC_MAIN_NEW_ENTRY, IDB_NEW_ENTRY, {32, 33}},
                           {IDC_MAIN_DELETE, IDB_DELETE, {32, 33}},
                           {IDC_MAIN_FILE_MENU, IDB_FILE_MENU, {32, 33}},
                           {IDC_MAIN_HELP, IDB_HELP, {32, 33}}});
}

TEST_F(LargerDisplay, TheListNeedsNoHorizontalBarAtAnySizeForAnyNumberOfRows) {
    ExpectTheMainListFitsItsColumns();
}

TEST_F(LargerDisplay, TheEntryDialogHoldsItsControlsWithLargerPictures) {
    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", {"entry;Anna;030 1;;;;"});
    ASSERT_NE(Start(Book(path)), nullptr);
    bool seen = false;
    driver.Then([&](HWND d) {
        seen = true;
        EXPECT_EQ(ts::ControlsOutsideClientArea(d), std::vector<int>{});
        ExpectButtons(d, {{IDC_ENTRY_PREVIOUS, IDB_PREVIOUS_ENTRY, {36, 35}},
                          {IDC_ENTRY_NEXT, IDB_NEXT_ENTRY, {36, 35}},
                          {IDC_ENTRY_HELP, IDB_HELP, {32, 33}}});
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    Key('R', true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
