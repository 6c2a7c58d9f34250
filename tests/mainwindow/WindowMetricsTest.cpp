// The main window as a Windows user sees it: dialog units of Windows' own
// dialog font, every control inside the window, and Hebrew drawn as Hebrew.
// Runs in English and again in Hebrew.
#include <gtest/gtest.h>

#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"
#include "tests/mainwindow/ListFit.h"
#include "tests/program/ProgramFixture.h"

namespace {

class WindowMetrics : public ListFitFixture {};

// The pixels `text` leaves on a white bitmap in `font`.
std::vector<COLORREF> Drawn(HFONT font, const std::wstring& text) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 24);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, 40, 24};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

TEST_F(WindowMetrics, DialogUnitsAreThoseOfWindows) {
    ASSERT_NE(Start(L""), nullptr);
    EXPECT_EQ(app::RightToLeft(), testing_support::ExpectRightToLeft());
    // 8-point MS Shell Dlg at 96 dpi: 4 horizontal units are 6 pixels, 8 vertical units 13.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(::MapDialogRect(Main(), &units));
    EXPECT_EQ(units.right, 6);
    EXPECT_EQ(units.bottom, 13);
}

TEST_F(WindowMetrics, EveryControlLiesInsideTheMainWindow) {
    ASSERT_NE(Start(L""), nullptr);
    EXPECT_EQ(testing_support::ControlsOutsideClientArea(Main()), std::vector<int>{});
}

// The hint in the empty search box is read whole, in either language.
TEST_F(WindowMetrics, TheSearchHintFitsTheSearchBox) {
    ASSERT_NE(Start(L""), nullptr);
    HWND search = Item(IDC_MAIN_SEARCH);
    const std::wstring hint = app::Text(txt::MainSearchHint);
    ASSERT_FALSE(hint.empty());
    HDC dc = ::GetDC(search);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(search, WM_GETFONT, 0, 0)));
    SIZE needed{};
    ::GetTextExtentPoint32W(dc, hint.c_str(), static_cast<int>(hint.size()), &needed);
    ::SelectObject(dc, old);
    ::ReleaseDC(search, dc);
    RECT room{};
    ::SendMessageW(search, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    EXPECT_LE(needed.cx, room.right - room.left) << testing_support::Narrow(hint);
}

TEST_F(WindowMetrics, TheListNeedsNoHorizontalBarAtAnySizeForAnyNumberOfRows) {
    ExpectTheMainListFitsItsColumns();
}

TEST_F(WindowMetrics, TheDialogFontDrawsHebrewLetters) {
    ASSERT_NE(Start(L""), nullptr);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(Item(IDC_MAIN_SEARCH), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // A face without the letters draws the same empty box for each of them.
    std::vector<COLORREF> alef = Drawn(font, L"\x05D0");
    std::vector<COLORREF> shin = Drawn(font, L"\x05E9");
    EXPECT_NE(alef, shin);
    std::vector<COLORREF> blank = Drawn(font, L" ");
    EXPECT_NE(alef, blank);
}

}  // namespace
