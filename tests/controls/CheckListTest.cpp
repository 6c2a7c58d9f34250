// The check list: item records, toggling by mouse and keyboard with its
// notification, and the drawing of the check boxes in both directions.
#include <gtest/gtest.h>

#include <vsstyle.h>

#include <algorithm>
#include <memory>

#include "controls/CheckList.h"
#include "controls/ThemeLibrary.h"
#include "tests/controls/HostDialog.h"
#include "tests/controls/PixelCanvas.h"
#include "tests/controls/PlainDrawing.h"
#include "tests/harness/Input.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// Control id and notification code, in the form in which the host records its commands, so
// Notifications can count exact matches.
constexpr std::pair<int, int> kCheckChanged{IDC_HOST_LIST, CheckList::kCheckChanged};

class CheckListTest : public testing::Test {
protected:
    // Runs before each test. A failed ASSERT here keeps the test body from running on a list
    // without its check boxes.
    void SetUp() override {
        ASSERT_NE(host.hwnd(), nullptr);
        ASSERT_TRUE(checks.Install(host.list()));
        host.checkList = &checks;
        // Gives every test valid indexes 0 to 3, all unchecked. Several tests depend on this order
        // and on 4 being the first unknown index.
        ts::AddItems(host.list(), {L"Name", L"Fax number", L"Organization", L"Phone number"});
    }
    // Counts since the host was made, so the numbers expected within a test add up from step to
    // step.
    int Notifications() const { return static_cast<int>(std::count(host.commands.begin(), host.commands.end(), kCheckChanged)); }
    POINT ItemPoint(int index, int x) const {
        RECT r{};
        ::SendMessageW(host.list(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        // x counts from the item's left edge, and the point is halfway down the item. Converted to
        // screen coordinates because ClickAt works with real mouse input.
        POINT p{r.left + x, (r.top + r.bottom) / 2};
        ::ClientToScreen(host.list(), &p);
        return p;
    }
    // Gives -1 (LB_ERR) when no item is selected.
    int Selected() const { return static_cast<int>(::SendMessageW(host.list(), LB_GETCURSEL, 0, 0)); }

    ts::HostDialog host;
    // Declared after host and therefore destroyed before it, so the list window still exists when
    // its procedure is given back.
    CheckList checks;
};

TEST_F(CheckListTest, ItemsReadAsOffUntilSetAndUnknownItemsChangeNothing) {
    EXPECT_EQ(checks.GetItemCheck(0), 0);
    // SetItemCheck answers 0 when it has stored the state and -1 for an item that does not exist.
    // GetItemCheck has no such signal: unknown items simply read as off.
    EXPECT_EQ(checks.SetItemCheck(1, 1), 0);
    EXPECT_EQ(checks.GetItemCheck(1), 1);
    EXPECT_EQ(checks.GetItemCheck(2), 0);
    // Covers the value the list uses for "no item", the first index past the end, and one far
    // beyond it.
    for (int index : {-1, 4, 100}) {
        EXPECT_EQ(checks.SetItemCheck(index, 1), -1) << index;
        EXPECT_EQ(checks.GetItemCheck(index), 0) << index;
    }
    EXPECT_EQ(Notifications(), 0) << "setting a state is not a toggle by the user";
}

TEST_F(CheckListTest, StatesFollowTheirItemsWhenItemsAreDeletedAndMoved) {
    checks.SetItemCheck(0, 1);
    // The state belongs to the item and goes when the item is deleted, so the move below reads it
    // first.
    checks.SetItemCheck(2, 1);
    // Move "Organization" up one place, as the import dialog does.
    const int state = checks.GetItemCheck(2);
    ::SendMessageW(host.list(), LB_DELETESTRING, 2, 0);
    ::SendMessageW(host.list(), LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"Organization"));
    // An inserted item starts as off, whatever stood at that index before, so whoever moves an
    // item has to set its state again.
    checks.SetItemCheck(1, state);
    // The order is now Name, Organization, Fax number, Phone number, with the first two checked.
    EXPECT_EQ(checks.GetItemCheck(0), 1);
    EXPECT_EQ(checks.GetItemCheck(1), 1);
    EXPECT_EQ(checks.GetItemCheck(2), 0);
    EXPECT_EQ(checks.GetItemCheck(3), 0);
    ::SendMessageW(host.list(), LB_DELETESTRING, 0, 0);
    // Organization has moved up to index 0 and is still checked, which shows that states are tied
    // to items and not to positions.
    EXPECT_EQ(checks.GetItemCheck(0), 1);
    ::SendMessageW(host.list(), LB_RESETCONTENT, 0, 0);
    ts::AddItems(host.list(), {L"Name"});
    // Index 0 was checked before the list was emptied. The new item there must not inherit that.
    EXPECT_EQ(checks.GetItemCheck(0), 0);
}

TEST_F(CheckListTest, ClickingTheBoxTogglesAndNotifiesClickingTheTextOnlySelects) {
    ASSERT_TRUE(ts::BringToFront(host.hwnd()));
    // Pixels from the item's left edge: 5 falls on the box and 60 is well inside the text.
    const int box = 5;
    const int text = 60;
    // Steps build on each other. The state is that of the clicked item after the click, while the
    // notifications are the total so far: the second click on the box of item 1 turns it off again
    // and raises the total to 2.
    const struct {
        const char* name;
        int item, x;
        int expectedState, expectedNotifications;
    } steps[] = {
        {"box of item 1", 1, box, 1, 1},
        {"text of item 2", 2, text, 0, 1},
        {"box of item 1 again", 1, box, 0, 2},
        {"text of item 1", 1, text, 0, 2},
        {"box of item 3", 3, box, 1, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ts::ClickAt(ItemPoint(s.item, s.x));
        // A click on the box and one on the text both select the item, so the selection can serve
        // as the sign that the click has arrived.
        ts::PumpUntil([&] { return Selected() == s.item; }, 3000);
        EXPECT_EQ(Selected(), s.item);
        EXPECT_EQ(checks.GetItemCheck(s.item), s.expectedState);
        EXPECT_EQ(Notifications(), s.expectedNotifications);
        ts::PumpMessages(600);  // keep the next click from being a double click
    }
    EXPECT_EQ(::GetFocus(), host.list());
}

TEST_F(CheckListTest, SpaceTogglesTheSelectedItem) {
    ASSERT_TRUE(ts::BringToFront(host.hwnd()));
    ::SetFocus(host.list());
    // Sent while the list has the focus but no selection, so there is no item for the key to act
    // on.
    ts::PressKey(VK_SPACE);
    ts::PumpMessages(100);
    EXPECT_EQ(Notifications(), 0) << "nothing selected, nothing toggled";

    ::SendMessageW(host.list(), LB_SETCURSEL, 2, 0);
    ts::PressKey(VK_SPACE);
    // Key presses travel through the message queue, so the state changes only once messages are
    // pumped.
    EXPECT_TRUE(ts::PumpUntil([&] { return checks.GetItemCheck(2) == 1; }, 3000));
    EXPECT_EQ(Notifications(), 1);
    ts::PressKey(VK_SPACE);
    EXPECT_TRUE(ts::PumpUntil([&] { return checks.GetItemCheck(2) == 0; }, 3000));
    EXPECT_EQ(Notifications(), 2);
}

TEST_F(CheckListTest, GivesTheListItsOwnProcedureBack) {
    // SetUp has already installed the check list, so this is its procedure and not the list's own.
    const LONG_PTR checking = ::GetWindowLongPtrW(host.list(), GWLP_WNDPROC);
    // Creates a record for item 0. Without one the item data would be 0 anyway and the last check
    // would prove nothing.
    checks.SetItemCheck(0, 1);
    checks.Remove();
    EXPECT_NE(::GetWindowLongPtrW(host.list(), GWLP_WNDPROC), checking);
    EXPECT_EQ(::GetWindowLongPtrW(host.list(), GWLP_USERDATA), 0);
    // The records hang on the items' data. After Remove the list must not hold pointers to them
    // any more.
    EXPECT_EQ(::SendMessageW(host.list(), LB_GETITEMDATA, 0, 0), 0) << "records released";
}

// --- drawing ---------------------------------------------------------------

constexpr COLORREF kUntouched = RGB(0xFF, 0x00, 0xFF);

// Draws one item of the list into a canvas with the given layout.
std::unique_ptr<ts::PixelCanvas> DrawItem(HWND list, int index, UINT state, DWORD layout) {
    RECT r{};
    ::SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // The canvas is exactly as large as the item, and the item is drawn at its origin, so every
    // canvas pixel belongs to it.
    const int width = r.right - r.left, height = r.bottom - r.top;
    auto canvas = std::make_unique<ts::PixelCanvas>(width, height, kUntouched, layout);
    // When the list paints itself, its font is already in the context. This context is a new one,
    // so the font has to be selected by hand, and taken out again before the canvas goes.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(canvas->dc(), font);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(::GetDlgCtrlID(list));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = list;
    // The request is sent to the list itself and not to its parent, because the installed
    // procedure does the drawing.
    item.hDC = canvas->dc();
    item.rcItem = {0, 0, width, height};
    ::SendMessageW(list, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    ::SelectObject(canvas->dc(), old);
    return canvas;
}

// One frame of the strip, pixel by pixel.
std::vector<COLORREF> StripFrame(int frame) {
    const SIZE size = CheckBoxFrameSize();
    ts::PixelCanvas canvas(size.cx, size.cy, kUntouched);
    HDC memory = ::CreateCompatibleDC(canvas.dc());
    // Frames stand side by side in the strip: with frames 13 pixels wide, frame 1 begins at x =
    // 13. The strip is only borrowed, so it is deselected before the context goes.
    HGDIOBJ old = ::SelectObject(memory, CheckBoxStrip());
    ::BitBlt(canvas.dc(), 0, 0, size.cx, size.cy, memory, frame * size.cx, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    std::vector<COLORREF> pixels;
    // Stored row by row, so pixel (x, y) is at y * cx + x. Mirrored and Shows rely on this order.
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) pixels.push_back(canvas.At(x, y));
    }
    return pixels;
}

std::vector<COLORREF> Mirrored(const std::vector<COLORREF>& frame) {
    const SIZE size = CheckBoxFrameSize();
    std::vector<COLORREF> out(frame.size());
    for (int y = 0; y < size.cy; ++y) {
        // Swaps columns within each row and leaves the rows in place: a row a b c d becomes d c b
        // a.
        for (int x = 0; x < size.cx; ++x) out[y * size.cx + x] = frame[y * size.cx + size.cx - 1 - x];
    }
    return out;
}

// Whether the frame (of the strip's size unless given) appears, pixel for
// pixel, somewhere in the canvas (in the canvas's own pixel order, whatever
// its layout).
bool Shows(const ts::PixelCanvas& canvas, const std::vector<COLORREF>& frame, SIZE size = CheckBoxFrameSize()) {
    // Tries every position at which the frame fits entirely. A frame larger than the canvas fits
    // nowhere, so the answer is then false.
    for (int top = 0; top + size.cy <= canvas.height(); ++top) {
        for (int left = 0; left + size.cx <= canvas.width(); ++left) {
            bool same = true;
            // Stops at the first pixel that differs. With a frame 13 wide, i = 15 stands for
            // column 2 of row 1.
            for (int i = 0; same && i < size.cx * size.cy; ++i) {
                same = canvas.At(left + i % size.cx, top + i / size.cx) == frame[i];
            }
            if (same) return true;
        }
    }
    return false;
}

TEST_F(CheckListTest, PlainBoxesComeFromTheStripUnmirroredInBothDirections) {
    ts::PlainDrawing plain;
    ASSERT_NE(CheckBoxStrip(), nullptr);
    const SIZE frame = CheckBoxFrameSize();
    ASSERT_GT(frame.cx, 0);
    checks.SetItemCheck(1, 1);
    const int height = static_cast<int>(::SendMessageW(host.list(), LB_GETITEMHEIGHT, 0, 0));
    // The box needs its full height and one pixel more. In a lower item it would be cut off and
    // Shows could not find it.
    if (height < frame.cy + 1) GTEST_SKIP() << "items lower than the box";

    const auto unchecked = StripFrame(0), checked = StripFrame(1);
    // If both frames were alike, the cases below could not tell on from off.
    ASSERT_NE(unchecked, checked);
    const struct {
        const char* name;
        DWORD layout;
        int item;
        const std::vector<COLORREF>* expected;
    } cases[] = {
        {"left to right, off", 0, 0, &unchecked},
        {"left to right, on", 0, 1, &checked},
        {"right to left, off", LAYOUT_RTL, 0, &unchecked},
        {"right to left, on", LAYOUT_RTL, 1, &checked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = DrawItem(host.list(), c.item, 0, c.layout);
        EXPECT_TRUE(Shows(*canvas, *c.expected));
        // A mirrored copy would show the tick leaning the other way.
        if (c.expected == &checked) {
            EXPECT_FALSE(Shows(*canvas, Mirrored(checked)));
        }
        // Only the left-to-right cases also require that the whole item is painted.
        if (c.layout == 0) {
            EXPECT_FALSE(canvas->Contains(kUntouched));
        }
    }
}

TEST_F(CheckListTest, SelectedItemsUseTheHighlightColours) {
    ts::PlainDrawing plain;
    const SIZE frame = CheckBoxFrameSize();
    const struct {
        UINT state;
        COLORREF background;
    } cases[] = {{0, ::GetSysColor(COLOR_WINDOW)}, {ODS_SELECTED, ::GetSysColor(COLOR_HIGHLIGHT)}};
    for (const auto& c : cases) {
        auto canvas = DrawItem(host.list(), 0, c.state, 0);
        // Item 0 is unchecked, and the three points lie beside the box, just right of it and in
        // the far corner, so the background has to reach across the whole item.
        EXPECT_EQ(canvas->At(0, 0), c.background);                     // beside the box
        EXPECT_EQ(canvas->At(frame.cx + 3, 0), c.background);          // the text's opaque background
        EXPECT_EQ(canvas->At(canvas->width() - 1, canvas->height() - 1), c.background);
    }
}

// The theme's own check box in one state, drawn on the window's background.
std::vector<COLORREF> ThemeBox(HTHEME data, int look, SIZE* size) {
    // The theme wants a device context even when only asked for a size, so a single pixel is
    // enough.
    ts::PixelCanvas probe(1, 1, kUntouched);
    *size = SIZE{};
    // Any failure gives an empty vector, which the caller tests for before comparing. The size
    // found is handed back too, since it need not be that of the strip's frames.
    if (theme::GetThemePartSize(data, probe.dc(), BP_CHECKBOX, look, nullptr, TS_DRAW, size) != S_OK) return {};
    // Starts from the window colour, the background of an unselected item, so that partly
    // transparent edges of the theme's box blend to the same pixels as in the list.
    ts::PixelCanvas canvas(size->cx, size->cy, ::GetSysColor(COLOR_WINDOW));
    const RECT all{0, 0, size->cx, size->cy};
    if (theme::DrawThemeBackground(data, canvas.dc(), BP_CHECKBOX, look, &all, nullptr) != S_OK) return {};
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size->cy; ++y) {
        for (int x = 0; x < size->cx; ++x) pixels.push_back(canvas.At(x, y));
    }
    return pixels;
}

TEST_F(CheckListTest, ThemedBoxesWhenTheThemeAnswers) {
    if (!theme::IsAppThemed()) GTEST_SKIP() << "themes are off";
    HTHEME data = theme::OpenThemeData(host.list(), L"Button");
    // Themes can be on without data for this class. There would be no box to compare with then.
    if (data == nullptr) GTEST_SKIP() << "the theme draws no buttons";
    checks.SetItemCheck(1, 1);
    const struct {
        const char* name;
        int item;
        int look;
        int frame;
    } cases[] = {{"off", 0, CBS_UNCHECKEDNORMAL, 0}, {"on", 1, CBS_CHECKEDNORMAL, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SIZE size{};
        const std::vector<COLORREF> themeBox = ThemeBox(data, c.look, &size);
        ASSERT_FALSE(themeBox.empty());
        auto themed = DrawItem(host.list(), c.item, 0, 0);
        std::unique_ptr<ts::PixelCanvas> plain;
        {
            // The inner block limits the plain look to this one drawing. The next pass needs the
            // theme again for its own box.
            ts::PlainDrawing without;
            plain = DrawItem(host.list(), c.item, 0, 0);
        }
        // The theme's box, not the strip's; without the theme, the strip's.
        EXPECT_TRUE(Shows(*themed, themeBox, size));
        // Checked both ways round, so a drawing that showed both boxes, or the wrong one, would
        // fail.
        EXPECT_FALSE(Shows(*themed, StripFrame(c.frame)));
        EXPECT_TRUE(Shows(*plain, StripFrame(c.frame)));
        EXPECT_FALSE(Shows(*plain, themeBox, size));
        // Around the box too, every pixel is the item's.
        EXPECT_FALSE(themed->Contains(kUntouched));
    }
    // Closed only after the loop, because ThemeBox uses the handle in every pass.
    theme::CloseThemeData(data);
}

}  // namespace
