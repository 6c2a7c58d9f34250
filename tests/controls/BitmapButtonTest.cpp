// Bitmap buttons: the picture area, the drawing in every state (plain and
// themed) into a memory bitmap, and the hover procedure under real mouse
// input.
#include <gtest/gtest.h>

#include <optional>

#include "controls/BitmapButton.h"
#include "controls/ThemeLibrary.h"
#include "resources/BitmapRes.h"
#include "shell/services/AppState.h"
#include "tests/controls/HostDialog.h"
#include "tests/controls/PixelCanvas.h"
#include "tests/controls/PlainDrawing.h"
#include "tests/harness/Input.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// The colour the pictures use for their see-through parts. A rendered button must not contain it
// anywhere.
constexpr COLORREF kKey = RGB(0x00, 0x80, 0x00);
constexpr COLORREF kUntouched = RGB(0xFF, 0x00, 0xFF);  // what the canvas holds before drawing
// Fills the canvas on which a Picture is drawn alone. A pixel that still has this colour
// afterwards counts as transparent, so the value has to be one that no picture uses.
constexpr COLORREF kNoPicture = RGB(0x01, 0x02, 0x03);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// A picture as drawn on its own: colour per pixel, nullopt where it is
// transparent.
class Picture {
public:
    // Draws at the size of the button's picture area, so that pixels can be compared one to one
    // with a render. The white mask keeps all bits of the canvas where the picture is transparent,
    // which leaves kNoPicture intact there for At to recognise.
    Picture(UINT id, SIZE size) : canvas_(size.cx, size.cy, kNoPicture) {
        TransparentPicture picture;
        loaded_ = picture.LoadPicture(app::Instance(), id);
        picture.DrawMasked(canvas_.dc(), 0, 0, size.cx, size.cy, kWhite);
    }
    bool loaded() const { return loaded_; }
    int width() const { return canvas_.width(); }
    int height() const { return canvas_.height(); }
    std::optional<COLORREF> At(int x, int y) const {
        COLORREF c = canvas_.At(x, y);
        if (c == kNoPicture) return std::nullopt;
        return c;
    }

private:
    ts::PixelCanvas canvas_;
    bool loaded_ = false;
};

// Calls DrawButton directly with a made-up draw request. The state is only what the caller passes
// in: the window need not have the focus, be pressed or be disabled.
std::unique_ptr<ts::PixelCanvas> Render(BitmapButton& button, HWND window, UINT state) {
    RECT r{};
    ::GetClientRect(window, &r);
    // The canvas starts in a colour the button should not use, so tests can tell painted pixels
    // from skipped ones.
    auto canvas = std::make_unique<ts::PixelCanvas>(r.right, r.bottom, kUntouched);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(::GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = window;
    item.hDC = canvas->dc();
    item.rcItem = r;
    button.DrawButton(item);
    return canvas;
}

// Compares the inner pixels of the picture (the focus rectangle may run
// over its outermost ones) with the render at the offset; returns the count
// of picture pixels that differ.
int PictureDifferences(const ts::PixelCanvas& render, const Picture& picture, POINT at) {
    int differences = 0;
    // Leaves out the outermost row and column on each side: of a picture 20 pixels wide, columns 1
    // to 18 are compared.
    for (int y = 1; y < picture.height() - 1; ++y) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            auto expected = picture.At(x, y);
            // Transparent pixels have no expected colour and are passed over here;
            // BackgroundDifferences looks at those.
            if (expected && render.At(at.x + x, at.y + y) != *expected) ++differences;
        }
    }
    return differences;
}

// Where the picture is transparent, the render shows this colour.
int BackgroundDifferences(const ts::PixelCanvas& render, const Picture& picture, POINT at, COLORREF face) {
    int differences = 0;
    for (int y = 1; y < picture.height() - 1; ++y) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            // The margin is measured on the button, not on the picture, so the position has to be
            // converted before it is tested.
            int rx = at.x + x, ry = at.y + y;
            // the frame's lines run along the four outermost pixels
            if (rx < 4 || ry < 4 || rx >= render.width() - 4 || ry >= render.height() - 4) continue;
            // The opposite choice to PictureDifferences: only pixels where the picture is
            // transparent are compared.
            if (!picture.At(x, y) && render.At(rx, ry) != face) ++differences;
        }
    }
    return differences;
}

// Each test makes its own BitmapButton as a local, so it is destroyed and detached while the
// fixture's host window still exists.
class ButtonDrawing : public testing::Test {
protected:
    void Attach(BitmapButton& button, UINT normal, UINT disabled) {
        ASSERT_TRUE(button.LoadBitmaps(normal, disabled));
        ASSERT_TRUE(button.AttachButton(host.hwnd(), host.button()));
        host.UsePictureButton(button);
    }
    ts::HostDialog host;
};

TEST_F(ButtonDrawing, AttachingSizesTheButtonAndCentresThePictureArea) {
    struct Case {
        const char* name;
        // Button sizes are in pixels, box sizes in dialog units. The rows expect an area 4 units
        // smaller than the box each way: a box of 14 by 11 gives 10 by 7.
        int buttonWidth, buttonHeight, boxWidth, boxHeight;  // 0: the defaults
        SIZE button;
        RECT area;  // picture area in dialog units
    } cases[] = {
        {"toolbar defaults", 0, 0, 0, 0, {21, 22}, {0, 0, 10, 9}},
        {"entry dialog arrows", 24, 23, 14, 11, {24, 23}, {0, 0, 10, 7}},
        {"import dialog", 24, 25, 14, 13, {24, 25}, {0, 0, 10, 9}},
    };
    // Every pass attaches a new BitmapButton to the same window, after the one from the pass
    // before has been destroyed. The window keeps the size it was last given, so each row also
    // checks a resize from another size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT area = c.area;
        ::MapDialogRect(host.hwnd(), &area);
        BitmapButton button;
        if (c.buttonWidth) button.SetButtonSize(c.buttonWidth, c.buttonHeight);
        if (c.boxWidth) button.SetPictureBox(c.boxWidth, c.boxHeight);
        RECT before{};
        ::GetWindowRect(host.button(), &before);
        ASSERT_TRUE(button.AttachButton(host.hwnd(), host.button()));
        RECT after{};
        ::GetWindowRect(host.button(), &after);
        EXPECT_EQ(after.right - after.left, c.button.cx);
        EXPECT_EQ(after.bottom - after.top, c.button.cy);
        EXPECT_EQ(after.left, before.left);  // not moved
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(button.pictureSize().cx, area.right);
        EXPECT_EQ(button.pictureSize().cy, area.bottom);
        // Whole-number division, so an odd remainder puts the extra pixel on the right or at the
        // bottom: a 21 pixel button with a 16 pixel area has an offset of 2, leaving 3 on the far
        // side.
        EXPECT_EQ(button.pictureOffset().x, (c.button.cx - area.right) / 2);
        EXPECT_EQ(button.pictureOffset().y, (c.button.cy - area.bottom) / 2);
    }
}

TEST_F(ButtonDrawing, GivesTheButtonItsOwnProcedureBackWhenDestroyed) {
    const LONG_PTR own = ::GetWindowLongPtrW(host.button(), GWLP_WNDPROC);
    {
        // The inner block ends the button's life while the window lives on, so the checks after it
        // see what the destructor put back.
        BitmapButton button;
        button.AttachButton(host.hwnd(), host.button());
        EXPECT_NE(::GetWindowLongPtrW(host.button(), GWLP_WNDPROC), own);
        // The window holds a plain pointer to the object, so a BitmapButton must stay at its
        // address while attached.
        EXPECT_EQ(::GetWindowLongPtrW(host.button(), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&button));
    }
    EXPECT_EQ(::GetWindowLongPtrW(host.button(), GWLP_WNDPROC), own);
    EXPECT_EQ(::GetWindowLongPtrW(host.button(), GWLP_USERDATA), 0);
}

TEST_F(ButtonDrawing, ReportsPicturesThatDoNotLoad) {
    // A disabled id of 0 asks for no picture and is no failure. An id that is not among the
    // resources, here 9999, makes the whole call report false, whichever of the two it is.
    const struct {
        UINT normal, disabled;
        bool loaded;
    } cases[] = {
        {IDB_HELP, 0, true},
        {IDB_NEW_ENTRY, IDB_NEW_ENTRY_DISABLED, true},
        {IDB_HELP, 9999, false},
        {9999, IDB_NEW_ENTRY_DISABLED, false},
    };
    for (const auto& c : cases) {
        BitmapButton button;
        EXPECT_EQ(button.LoadBitmaps(c.normal, c.disabled), c.loaded) << c.normal << "/" << c.disabled;
    }
}

TEST_F(ButtonDrawing, PlainLookInEveryState) {
    // Has to exist before the button, which already answers themed() on the next line.
    ts::PlainDrawing plain;
    BitmapButton button;
    EXPECT_FALSE(button.themed());
    Attach(button, IDB_NEW_ENTRY, IDB_NEW_ENTRY_DISABLED);
    const SIZE size = button.pictureSize();
    const POINT at = button.pictureOffset();
    // Both are drawn at the button's own picture size, otherwise the pixel comparison below would
    // not line up.
    const Picture normal(IDB_NEW_ENTRY, size), disabled(IDB_NEW_ENTRY_DISABLED, size);
    ASSERT_TRUE(normal.loaded() && disabled.loaded());

    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const struct Case {
        const char* name;
        UINT state;
        const Picture* picture;
        // The two pressed rows expect the picture one pixel lower, which gives the impression of
        // the button going down.
        int dy;             // the picture's shift down
        COLORREF edge;      // top middle pixel: the outline
        // Tells the looks apart where the outline alone cannot: focus adds a second black line
        // inside the first, and pressing puts the shadow colour there, with or without focus.
        COLORREF inner;     // the pixel below it
        COLORREF under;     // what transparent picture pixels show
        COLORREF bottom;    // bottom middle pixel
    } cases[] = {
        // the raised look fills with the context's current brush: white in a fresh memory context
        {"normal", 0, &normal, 0, kBlack, light, kWhite, kBlack},
        {"focused", ODS_FOCUS, &normal, 0, kBlack, kBlack, kWhite, kBlack},
        {"pressed", ODS_SELECTED, &normal, 1, kBlack, shadow, face, kBlack},
        {"pressed with focus", ODS_SELECTED | ODS_FOCUS, &normal, 1, kBlack, shadow, face, kBlack},
        {"disabled", ODS_DISABLED, &disabled, 0, ::GetSysColor(COLOR_3DLIGHT), light, face,
         ::GetSysColor(COLOR_3DDKSHADOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto render = Render(button, host.button(), c.state);
        // Sampling the middle column keeps the edge checks away from the corners.
        const int mid = render->width() / 2;
        EXPECT_FALSE(render->Contains(kKey)) << "the transparent colour reached the button";
        EXPECT_FALSE(render->Contains(kUntouched)) << "the plain look paints the whole button";
        EXPECT_EQ(render->At(mid, 0), c.edge);
        EXPECT_EQ(render->At(mid, 1), c.inner);
        EXPECT_EQ(render->At(mid, render->height() - 1), c.bottom);
        EXPECT_EQ(PictureDifferences(*render, *c.picture, {at.x, at.y + c.dy}), 0);
        EXPECT_EQ(BackgroundDifferences(*render, *c.picture, {at.x, at.y + c.dy}, c.under), 0);
        // Makes sure the match above means something: if the picture also fitted at its normal
        // place, the comparison could not show that it had moved.
        if (c.dy) {
            EXPECT_GT(PictureDifferences(*render, *c.picture, at), 0) << "drawn one pixel lower";
        }
    }
}

TEST_F(ButtonDrawing, ADisabledButtonWithoutDisabledPictureShowsNone) {
    ts::PlainDrawing plain;
    BitmapButton button;
    // The button does have a normal picture, so this also shows that it is not used in place of
    // the missing disabled one.
    Attach(button, IDB_HELP, 0);
    auto render = Render(button, host.button(), ODS_DISABLED);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Stays 4 pixels away from the edges to keep clear of the frame. Inside that, a single pixel
    // in another colour means a picture was drawn.
    for (int y = 4; y < render->height() - 4; ++y) {
        for (int x = 4; x < render->width() - 4; ++x) ASSERT_EQ(render->At(x, y), face) << x << "," << y;
    }
}

TEST_F(ButtonDrawing, ThemedLookInEveryState) {
    BitmapButton button;
    // Asks the button itself, so the test is skipped under the same condition that would make it
    // draw plainly.
    if (!button.themed()) GTEST_SKIP() << "themes are off";
    Attach(button, IDB_NEW_ENTRY, IDB_NEW_ENTRY_DISABLED);
    const SIZE size = button.pictureSize();
    const POINT at = button.pictureOffset();
    const Picture normal(IDB_NEW_ENTRY, size), disabled(IDB_NEW_ENTRY_DISABLED, size);

    HTHEME data = theme::OpenThemeData(host.button(), L"BUTTON");
    // Themes can be on without having data for buttons, and then only the picture appears. The
    // check at the end of the loop compares this flag with one pixel 8 below the centre, which is
    // (10, 19) on the default 21 by 22 button. The handle was needed only for this answer, so it
    // is closed at once.
    const bool hasTheme = data != nullptr;
    if (data) theme::CloseThemeData(data);

    const struct {
        const char* name;
        UINT state;
        const Picture* picture;
        int dy;
    } cases[] = {
        {"normal", 0, &normal, 0},
        {"focused", ODS_FOCUS, &normal, 0},
        {"pressed", ODS_SELECTED, &normal, 1},
        {"disabled", ODS_DISABLED, &disabled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto render = Render(button, host.button(), c.state);
        EXPECT_FALSE(render->Contains(kKey));
        EXPECT_EQ(PictureDifferences(*render, *c.picture, {at.x, at.y + c.dy}), 0);
        // Without a theme for buttons nothing but the picture is drawn.
        EXPECT_EQ(render->At(render->width() / 2, render->height() / 2 + 8) != kUntouched, hasTheme);
    }
}

TEST_F(ButtonDrawing, ThePictureLeavesOutItsTransparentColourWhateverTheMaskColour) {
    // Where the picture is transparent the target keeps its pixels, or only
    // their bits of the mask colour.
    const COLORREF target = RGB(0xF0, 0x80, 0x3C);
    // Where the picture is transparent the result is the target ANDed with the mask. For the
    // second row F0 & 0F = 00, 80 & F0 = 80 and 3C & FF = 3C. White has all bits set and so
    // changes nothing.
    const struct {
        COLORREF mask;
        COLORREF expected;
    } cases[] = {
        {kWhite, target},
        {RGB(0x0F, 0xF0, 0xFF), RGB(0x00, 0x80, 0x3C)},
    };
    TransparentPicture picture;
    ASSERT_TRUE(picture.LoadPicture(app::Instance(), IDB_DELETE));
    const SIZE size = picture.size();
    const Picture alone(IDB_DELETE, size);
    for (const auto& c : cases) {
        ts::PixelCanvas canvas(size.cx, size.cy, target);
        picture.DrawMasked(canvas.dc(), 0, 0, size.cx, size.cy, c.mask);
        // Counted so that the test cannot pass with a picture that has no transparent pixels,
        // where the mask would never be put to the test.
        int transparent = 0;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                auto own = alone.At(x, y);
                if (!own) ++transparent;
                ASSERT_EQ(canvas.At(x, y), own ? *own : c.expected) << x << "," << y;
            }
        }
        EXPECT_GT(transparent, 0);
    }
}

// --- hovering --------------------------------------------------------------

void MoveMouseTo(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    // The cursor is already in place. Sending a move to the same point as input as well makes the
    // system treat it as coming from a mouse.
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input counts from 0 to 65535 across the primary screen. On a screen 1920 pixels
    // wide, x = 960 becomes 960 * 65535 / 1919 = 32784.
    input.mi.dx = screen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

// In screen coordinates, as MoveMouseTo expects.
POINT CentreOf(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ButtonDrawing, AThemedButtonLightsUpUnderTheMouseAndGoesOutWhenItLeaves) {
    BitmapButton button;
    if (!button.themed()) GTEST_SKIP() << "themes are off";
    Attach(button, IDB_HELP, 0);
    // A window covered by another would not receive the mouse moves.
    ASSERT_TRUE(ts::BringToFront(host.hwnd()));

    MoveMouseTo(CentreOf(host.button()));
    // The move arrives through the message queue, so messages have to be pumped before the button
    // can react. The wait ends as soon as it does, or after 3 seconds.
    EXPECT_TRUE(ts::PumpUntil([&] { return button.hot(); }, 3000));
    // The leave notification comes through _TrackMouseEvent.
    MoveMouseTo(CentreOf(host.list()));
    EXPECT_TRUE(ts::PumpUntil([&] { return !button.hot(); }, 3000));

    // With the left mouse button down the button stays dark.
    ::SendMessageW(host.button(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    // The mouse is over the list by now, so this and the next messages are sent to the button by
    // hand.
    EXPECT_FALSE(button.hot());
    ::SendMessageW(host.button(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // Checked without pumping in between: the pointer is really elsewhere, and a leave message
    // waiting in the queue could put the light out again.
    EXPECT_TRUE(button.hot());
    ::SendMessageW(host.button(), WM_KILLFOCUS, 0, 0);
    // Losing the focus also ends the highlight, with no leave message needed.
    EXPECT_FALSE(button.hot());
}

TEST_F(ButtonDrawing, APlainButtonNeverLightsUp) {
    ts::PlainDrawing plain;
    BitmapButton button;
    Attach(button, IDB_HELP, 0);
    ASSERT_TRUE(ts::BringToFront(host.hwnd()));
    MoveMouseTo(CentreOf(host.button()));
    // There is no event to wait for when nothing should happen, so the test gives the button a
    // fixed time in which it could wrongly light up.
    ts::PumpMessages(200);
    ::SendMessageW(host.button(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.hot());
    // Takes the pointer off the button again, so that it does not rest there when the next test
    // begins.
    MoveMouseTo(CentreOf(host.list()));
}

}  // namespace
