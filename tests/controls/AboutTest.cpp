// The About box: its texts and picture, the name line that grows upwards, its
// fonts, and that nothing of it is left behind when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/AboutRes.h"
#include "resources/BitmapRes.h"
#include "shell/About.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "tests/controls/LanguageScope.h"
#include "tests/harness/Bidi.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// A control's place in the dialog's client coordinates. Passing both corners in one call lets
// Windows treat them as a rectangle, so left stays less than right in a mirrored box too.
RECT ControlRect(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Turns template units into pixels by the dialog's own font, so the expected places hold at
// whatever scale the test runs.
RECT DialogUnits(HWND dialog, RECT units) {
    ::MapDialogRect(dialog, &units);
    return units;
}

// The font the box selects for a control's text.
HFONT FontFor(HWND dialog, int id) {
    // The box picks its font while answering WM_CTLCOLORSTATIC, so a memory DC is sent in the
    // message and then asked what was selected into it. No painting is needed.
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    HFONT font = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
    ::DeleteDC(dc);
    return font;
}

// What one run of the box showed, copied out while its window existed. The handles are kept as
// bare values: after the close they serve only for comparing and for checking that the objects are
// gone.
struct Observed {
    std::wstring caption, name, version, copyright, notice;
    RECT nameRect{}, nameTemplate{}, client{}, clientTemplate{};
    // Size of the picture control; `bitmap` is the size of the image in it, and the two are
    // compared later.
    SIZE picture{};
    SIZE bitmap{};
    bool mirrored = false;
    HGDIOBJ objects[4] = {};  // picture, name font, version font, other font
    LOGFONTW fonts[3] = {};
};

// Runs the box once and returns what was seen. Run blocks until the box closes, so the step that
// looks at it is queued beforehand and must close it itself.
Observed RunBox(const std::wstring& name, bool rightToLeft) {
    Observed seen;
    ts::DialogDriver driver;
    driver.Then([&](HWND box) {
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The font each line's control draws with, as painting left it: a
        // static control draws with the font it was given.
        HGDIOBJ drawn[4] = {};
        // Same order as the checks on `drawn` below; the first three also match the order of
        // `ids`.
        const int lines[] = {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_COPYRIGHT, IDC_ABOUT_NOTICE};
        for (int i = 0; i < 4; ++i) drawn[i] = reinterpret_cast<HGDIOBJ>(::SendDlgItemMessageW(box, lines[i], WM_GETFONT, 0, 0));
        seen.caption = ts::TextOf(box);
        seen.name = ts::ItemText(box, IDC_ABOUT_NAME);
        seen.version = ts::ItemText(box, IDC_ABOUT_VERSION);
        seen.copyright = ts::ItemText(box, IDC_ABOUT_COPYRIGHT);
        seen.notice = ts::ItemText(box, IDC_ABOUT_NOTICE);
        seen.nameRect = ControlRect(box, IDC_ABOUT_NAME);
        // Where the template puts the name line, before the box moves its top edge for a longer
        // name.
        seen.nameTemplate = DialogUnits(box, {15, 81, 315, 110});
        ::GetClientRect(box, &seen.client);
        // The expected height depends on the reading direction: 188 units right to left, 196
        // otherwise.
        seen.clientTemplate = DialogUnits(box, {0, 0, 330, rightToLeft ? 188 : 196});
        RECT picture = ControlRect(box, IDC_ABOUT_PICTURE);
        seen.picture = {picture.right - picture.left, picture.bottom - picture.top};
        seen.mirrored = (::GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        seen.objects[0] = reinterpret_cast<HGDIOBJ>(
            ::SendDlgItemMessageW(box, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bitmap{};
        if (::GetObjectW(seen.objects[0], sizeof(bitmap), &bitmap)) seen.bitmap = {bitmap.bmWidth, bitmap.bmHeight};
        const int ids[] = {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_COPYRIGHT};
        for (int i = 0; i < 3; ++i) {
            // Index 0 belongs to the picture, so the three fonts go to 1, 2 and 3 while their
            // descriptions go to 0, 1 and 2.
            seen.objects[i + 1] = FontFor(box, ids[i]);
            ::GetObjectW(seen.objects[i + 1], sizeof(LOGFONTW), &seen.fonts[i]);
        }
        // The notice shares the font of the copyright line.
        EXPECT_EQ(FontFor(box, IDC_ABOUT_NOTICE), seen.objects[3]);
        EXPECT_EQ(drawn[0], seen.objects[1]);
        EXPECT_EQ(drawn[1], seen.objects[2]);
        EXPECT_EQ(drawn[2], seen.objects[3]);
        EXPECT_EQ(drawn[3], seen.objects[3]) << "the notice draws in the font of the other lines";
        // Without this Run would not return and the test would hang.
        ts::CloseWithCaption(box);
    });
    CAboutDlg box(name);
    EXPECT_EQ(box.Run(nullptr, rightToLeft), 1);
    // Nothing may be left in the queue; a step still pending would mean that `seen` was never
    // filled.
    EXPECT_EQ(driver.pending(), 0u);
    return seen;
}

class AboutTest : public testing::Test {
protected:
    // The tests compare with English texts, so none goes on when the language could not be bound.
    void SetUp() override { ASSERT_TRUE(language.bound()); }
    ts::LanguageScope language{L"en-US"};
};

TEST_F(AboutTest, ShowsTheNameVersionAndNoticesOverThePicture) {
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        Observed seen = RunBox(app::Text(txt::ProgramName), rightToLeft);
        EXPECT_EQ(seen.mirrored, rightToLeft);
        EXPECT_EQ(seen.client.bottom, seen.clientTemplate.bottom);
        EXPECT_EQ(seen.caption, app::Text(txt::AboutTitle));
        EXPECT_EQ(seen.name, L"Corvane Fax Phonebook");
        // In the mirrored box the version sits between U+202A and U+202C, a left-to-right
        // embedding and its end, which keep its digits and dots in order beside a right-to-left
        // label.
        EXPECT_EQ(seen.version, rightToLeft ? L"Version \u202A5.511.11.0N 2016.11.16\u202C" : L"Version 5.511.11.0N 2016.11.16");
        EXPECT_EQ(seen.copyright, L"Copyright \u00a9 2000-2026 Corvane. All rights reserved.");
        EXPECT_EQ(seen.notice, app::Text(txt::LegalNotice));
        ASSERT_NE(seen.objects[0], nullptr);
        EXPECT_EQ(seen.picture.cx, seen.bitmap.cx);  // the control grew to the picture
        EXPECT_EQ(seen.picture.cy, seen.bitmap.cy);
        EXPECT_GE(seen.bitmap.cx, seen.client.right) << "the picture covers the box";
        EXPECT_GE(seen.bitmap.cy, seen.client.bottom);
    }
}

// Whichever reading order draws the mirrored box's line (Windows reads a
// mirrored static right to left; this bench reads it left to right), the
// version shows whole, as written, with the label whole beside it.
TEST(AboutBidi, InARightToLeftBoxTheVersionStaysOneRunBesideItsLabel) {
    // The fixture binds English, so this test stands outside it and binds Hebrew itself.
    ts::LanguageScope hebrew(L"he-IL");
    ASSERT_TRUE(hebrew.bound());
    Observed seen = RunBox(app::Text(txt::ProgramName), true);
    const std::wstring label = app::Text(txt::VersionLabel);
    // Hebrew letters run from right to left, so on screen, read from the left, the label appears
    // with its characters reversed.
    const std::wstring labelShown(label.rbegin(), label.rend());
    for (bool rightToLeft : {true, false}) {
        std::wstring shown = ts::VisualOrder(seen.version, rightToLeft);
        // The embedding marks take no room on screen, so they are dropped before comparing.
        std::erase_if(shown, [](wchar_t c) { return c == L'\u202A' || c == L'\u202C'; });
        // Read right to left, the label comes first and so stands at the right end; read left to
        // right, it stands at the left. The version's own characters keep their order in both.
        EXPECT_EQ(shown, rightToLeft ? L"5.511.11.0N 2016.11.16 " + labelShown : labelShown + L" 5.511.11.0N 2016.11.16");
    }
}

// Compares a name that fits on one line with one that must wrap: bottom, left and right stay as in
// the template, and only the top may move.
TEST_F(AboutTest, TheNameLineGrowsUpwardsKeepingItsBottomEdge) {
    Observed shortName = RunBox(L"Fax", false);
    Observed longName = RunBox(L"Corvane Fax Phonebook for Workgroups, Branch Offices and Teams", false);
    for (const Observed* seen : {&shortName, &longName}) {
        EXPECT_EQ(seen->nameRect.bottom, seen->nameTemplate.bottom);
        EXPECT_EQ(seen->nameRect.left, seen->nameTemplate.left);
        EXPECT_EQ(seen->nameRect.right, seen->nameTemplate.right);
    }
    const int oneLine = shortName.nameRect.bottom - shortName.nameRect.top;
    const int tall = longName.nameRect.bottom - longName.nameRect.top;
    EXPECT_GT(oneLine, 0);
    // The short name gives the height of one line in this font, so twice that proves the long one
    // wrapped.
    EXPECT_GE(tall, 2 * oneLine);
    EXPECT_LT(longName.nameRect.top, longName.nameTemplate.top) << "grown above the template's place";
}

TEST_F(AboutTest, FontsAreMadeForTheirLinesAndEverythingIsDeletedAtClose) {
    // Wine counts nothing here (always 0); the handles below tell it there.
    const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    Observed seen = RunBox(app::Text(txt::ProgramName), false);
    const DWORD after = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // At most, not equal: the count is for the whole process and may also fall during the run.
    EXPECT_LE(after, before);

    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const struct {
        int points, weight;
    } expected[] = {{24, FW_BOLD}, {10, FW_BOLD}, {9, FW_NORMAL}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(seen.fonts[i].lfFaceName, L"Arial");
        // A negative height asks for the character height without internal leading. At 96 dpi, 24
        // points give -32, 10 give -13 (13.33 rounded) and 9 give -12.
        EXPECT_EQ(seen.fonts[i].lfHeight, -::MulDiv(expected[i].points, dpi, 72));
        EXPECT_EQ(seen.fonts[i].lfWeight, expected[i].weight);
    }
    for (HGDIOBJ object : seen.objects) {
        ASSERT_NE(object, nullptr);
        // GetObjectType returns 0 for a handle that no longer names a GDI object. This covers the
        // picture as well as the three fonts.
        EXPECT_EQ(::GetObjectType(object), 0u) << "still alive after the box closed";
    }
}

TEST_F(AboutTest, CreateAboutFontFollowsTheDevice) {
    HDC screen = ::GetDC(nullptr);
    const struct {
        int points, weight;
    } cases[] = {{24, 700}, {9, 400}, {1, 100}};
    // Tries sizes the box does not use as well: at 96 dpi, 1 point is 1.33 pixels, which rounds to
    // a height of -1.
    for (const auto& c : cases) {
        HFONT font = CreateAboutFont(screen, c.points, c.weight);
        ASSERT_NE(font, nullptr);
        LOGFONTW seen{};
        ::GetObjectW(font, sizeof(seen), &seen);
        EXPECT_EQ(seen.lfHeight, -::MulDiv(c.points, ::GetDeviceCaps(screen, LOGPIXELSY), 72));
        EXPECT_EQ(seen.lfWeight, c.weight);
        EXPECT_STREQ(seen.lfFaceName, L"Arial");
        ::DeleteObject(font);
    }
    ::ReleaseDC(nullptr, screen);
}

// Moved to a display of 200 %, the box shows the picture drawn for it (the
// dialog manager scales the box itself on Windows).
TEST_F(AboutTest, OnAnotherDisplayThePictureIsTheOneDrawnForIt) {
    // Stays 0 by 0 if the control has no bitmap, and the comparison at the end then fails.
    SIZE shown{};
    ts::DialogDriver driver;
    driver.Then([&](HWND box) {
        // The message carries a suggested window rectangle; giving the present one asks for no
        // move, so only the new scale of 192 dpi, twice the usual 96, is at work.
        RECT place{};
        ::GetWindowRect(box, &place);
        ::SendMessageW(box, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&place));
        BITMAP bitmap{};
        auto picture = reinterpret_cast<HGDIOBJ>(
            ::SendDlgItemMessageW(box, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (::GetObjectW(picture, sizeof(bitmap), &bitmap)) shown = {bitmap.bmWidth, bitmap.bmHeight};
        ts::CloseWithCaption(box);
    });
    CAboutDlg box(app::Text(txt::ProgramName));
    box.Run(nullptr, false);
    // A separate copy loaded from the resources, so sizes are compared and not handles.
    cvn::UniqueBitmap larger(::LoadBitmapW(app::Instance(), MAKEINTRESOURCEW(IDB_ABOUT + IDB_OFFSET_200)));
    BITMAP expected{};
    ASSERT_TRUE(::GetObjectW(larger.get(), sizeof(expected), &expected));
    EXPECT_EQ(shown.cx, expected.bmWidth);
    EXPECT_EQ(shown.cy, expected.bmHeight);
}

// Goes through the function the program calls rather than the class, and checks that it passes the
// program's name on to the box.
TEST_F(AboutTest, ShowAboutBoxRunsTheProgramsBox) {
    std::wstring name;
    ts::DialogDriver driver;
    driver.Then([&](HWND box) {
        // Read here because the control no longer exists once ShowAboutBox returns.
        name = ts::ItemText(box, IDC_ABOUT_NAME);
        // Escape does not close it: only the caption does.
        ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
        ts::CloseWithCaption(box);
    });
    ShowAboutBox(nullptr, false);
    EXPECT_EQ(name, app::Text(txt::ProgramName));
}

}  // namespace
