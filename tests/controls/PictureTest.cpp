// Transparent pictures painted over a dialog at an anchor control.
#include <gtest/gtest.h>

#include <vector>

#include "controls/TransparentPicture.h"
#include "resources/BitmapRes.h"
#include "shell/services/AppState.h"
#include "tests/controls/HostDialog.h"
#include "tests/controls/PixelCanvas.h"
#include "tests/harness/Input.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

TEST(TransparentPicture, LoadsAndReplacesItsBitmap) {
    TransparentPicture picture;
    EXPECT_EQ(picture.transparentColour(), RGB(0, 0x80, 0));
    ASSERT_TRUE(picture.LoadPicture(app::Instance(), IDB_CONVERT));
    HBITMAP first = picture.bitmap();
    ASSERT_TRUE(picture.LoadPicture(app::Instance(), IDB_HEADER_IMPORT));
    EXPECT_EQ(::GetObjectType(first), 0u) << "the replaced bitmap is deleted";
    EXPECT_FALSE(picture.LoadPicture(app::Instance(), 9999));
    EXPECT_EQ(picture.bitmap(), nullptr);
}

TEST(TransparentPicture, PaintsAtTheAnchorLeavingOutTheTransparentColour) {
    ts::HostDialog host;
    ASSERT_TRUE(ts::BringToFront(host.hwnd()));
    ts::PumpMessages(100);
    TransparentPicture picture;
    ASSERT_TRUE(picture.LoadPicture(app::Instance(), IDB_CONVERT));
    const SIZE size = picture.size();

    // Where it lands, as the dialog's client area sees it.
    RECT client{}, window{}, anchor{};
    ::GetClientRect(host.hwnd(), &client);
    ::GetWindowRect(host.hwnd(), &window);
    ::GetWindowRect(::GetDlgItem(host.hwnd(), IDC_HOST_ANCHOR), &anchor);
    const int x = anchor.left - window.left;
    const int y = anchor.top - (window.bottom - client.bottom);

    // The picture on its own: transparent pixels show the page behind it.
    const COLORREF page = RGB(0x12, 0x34, 0x56);
    ts::PixelCanvas alone(size.cx, size.cy, page);
    picture.DrawMasked(alone.dc(), 0, 0, size.cx, size.cy, RGB(0xFF, 0xFF, 0xFF));

    picture.PaintPicture(host.hwnd(), 4242);  // no such control: nothing
    picture.PaintPicture(host.hwnd(), IDC_HOST_ANCHOR);
    HDC dc = ::GetDC(host.hwnd());
    int transparent = 0, opaque = 0;
    for (int py = 0; py < size.cy; ++py) {
        for (int px = 0; px < size.cx; ++px) {
            if (x + px >= client.right || y + py >= client.bottom) continue;
            const COLORREF own = alone.At(px, py);
            const COLORREF shown = ::GetPixel(dc, x + px, y + py);
            EXPECT_NE(shown, RGB(0, 0x80, 0));
            if (own == page) {
                ++transparent;
            } else {
                ++opaque;
                EXPECT_EQ(shown, own) << px << "," << py;
            }
        }
    }
    ::ReleaseDC(host.hwnd(), dc);
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

}  // namespace

namespace {

std::vector<UINT> StandardBitmapIds() {
    std::vector<UINT> ids;
    ::EnumResourceNamesW(
        app::Instance(), RT_BITMAP,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
            if (IS_INTRESOURCE(name) && id < IDB_OFFSET_150) reinterpret_cast<std::vector<UINT>*>(found)->push_back(id);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

}  // namespace

// Every picture has a drawing of its own for larger displays, at the scale
// of the display, and keeps its transparent corners there.
TEST(TransparentPicture, EveryPictureIsDrawnForLargerDisplays) {
    const std::vector<UINT> ids = StandardBitmapIds();
    ASSERT_GT(ids.size(), 30u);
    struct Display {
        UINT dpi;
        double scale;
    };
    for (const Display display : {Display{96, 1.0}, Display{120, 1.5}, Display{144, 1.5}, Display{192, 2.0}}) {
        for (UINT id : ids) {
            SCOPED_TRACE(testing::Message() << "bitmap " << id << " at " << display.dpi << " dpi");
            TransparentPicture standard, scaled;
            ASSERT_TRUE(standard.LoadPicture(app::Instance(), id));
            ASSERT_TRUE(scaled.LoadPicture(app::Instance(), id, display.dpi));
            EXPECT_NEAR(scaled.size().cx, standard.size().cx * display.scale, 2.0);
            EXPECT_NEAR(scaled.size().cy, standard.size().cy * display.scale, 2.0);

            HDC dc = ::CreateCompatibleDC(nullptr);
            HGDIOBJ old = ::SelectObject(dc, standard.bitmap());
            const bool cornerClear = ::GetPixel(dc, 0, 0) == kTransparentColour;
            ::SelectObject(dc, scaled.bitmap());
            EXPECT_EQ(::GetPixel(dc, 0, 0) == kTransparentColour, cornerClear);
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
        }
    }
}
