#include "controls/CheckList.h"

#include <windowsx.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <memory>
#include <string>

#include "controls/DisplayScale.h"
#include "controls/ThemeLibrary.h"
#include "resources/BitmapRes.h"
#include "shell/services/AppState.h"
#include "shell/util/ScopedHandles.h"

namespace {

// One per item whose state was ever set; lives in the item's data.
struct ItemRecord {
    int state = 0;
};

// Null stands both for a failed request and for an item that has no record yet, so callers treat
// the two alike.
ItemRecord* RecordOf(HWND list, int index) {
    LRESULT data = ::SendMessageW(list, LB_GETITEMDATA, index, 0);
    if (data == LB_ERR || data == 0) return nullptr;
    return reinterpret_cast<ItemRecord*>(data);
}

}  // namespace

HBITMAP CheckBoxStrip() {
    // Kept for the whole run, so drawn for the system's DPI.
    static const cvn::UniqueBitmap strip(dpi::LoadBitmapFor(app::Instance(), IDB_CHECK_STRIP, dpi::OfSystem()));
    return strip.get();
}

SIZE CheckBoxFrameSize() {
    static const SIZE frame = [] {
        BITMAP info{};
        if (CheckBoxStrip() == nullptr || !::GetObjectW(CheckBoxStrip(), sizeof(info), &info)) return SIZE{0, 0};
        // The strip holds three frames side by side: a bitmap of 39 by 13 gives frames of 13 by
        // 13. Without a bitmap the size is 0 by 0, and this result too is kept for the whole run.
        return SIZE{info.bmWidth / 3, info.bmHeight};
    }();
    return frame;
}

CheckList::~CheckList() {
    Remove();
}

bool CheckList::Install(HWND list) {
    Remove();
    if (list == nullptr) return false;
    list_ = list;
    ::SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return subclass_.Attach(list_, this, &CheckList::OnListMessage);
}

void CheckList::Remove() {
    if (list_ && ::IsWindow(list_)) {
        ReleaseAllRecords();
        if (subclass_.attached()) ::SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
    }
    subclass_.Detach();
    list_ = nullptr;
}

int CheckList::SetItemCheck(int index, int state) {
    if (list_ == nullptr || index < 0) return -1;
    const LRESULT count = ::SendMessageW(list_, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR || index >= count) return -1;
    ItemRecord* record = RecordOf(list_, index);
    if (record == nullptr) {
        // The record belongs to the unique_ptr until the list has accepted the pointer, so a
        // refused LB_SETITEMDATA frees it; after release the item owns it.
        auto created = std::make_unique<ItemRecord>();
        if (::SendMessageW(list_, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(created.get())) == LB_ERR) return -1;
        record = created.release();
    }
    record->state = state;
    // Only the box is redrawn, not the text. In the event that follows, child ids count from 1, as
    // 0 means the list itself: item 0 is reported as child 1.
    InvalidateCheckBox(index);
    ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, list_, OBJID_CLIENT, index + 1);
    return 0;
}

int CheckList::GetItemCheck(int index) const {
    if (list_ == nullptr || index < 0) return 0;
    const ItemRecord* record = RecordOf(list_, index);
    return record ? record->state : 0;
}

void CheckList::OnDeleteItem(const DELETEITEMSTRUCT& item) {
    // Item data of 0 means that no record was made or that ReleaseRecord has already taken it
    // back.
    if (item.hwndItem != list_ || item.itemData == 0) return;
    delete reinterpret_cast<ItemRecord*>(item.itemData);
}

void CheckList::ReleaseRecord(int index) {
    ItemRecord* record = RecordOf(list_, index);
    if (record == nullptr) return;
    // Cleared first, so that the owner's WM_DELETEITEM finds nothing to free.
    ::SendMessageW(list_, LB_SETITEMDATA, index, 0);
    delete record;
}

void CheckList::ReleaseAllRecords() {
    const LRESULT count = ::SendMessageW(list_, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && count != LB_ERR; ++i) ReleaseRecord(static_cast<int>(i));
}

void CheckList::InvalidateCheckBox(int index) {
    RECT rect{};
    if (::SendMessageW(list_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)) == LB_ERR) return;
    // The same width as the click test in OnListMessage: the frame and two pixels of margin.
    rect.right = rect.left + CheckBoxFrameSize().cx + 2;
    ::InvalidateRect(list_, &rect, TRUE);
}

void CheckList::ToggleByUser(int index) {
    // Any state but 0 turns to 0. The parent is told only when the state was really set, and a
    // call of SetItemCheck from outside sends it nothing.
    if (SetItemCheck(index, GetItemCheck(index) == 0 ? 1 : 0) != 0) return;
    ::SendMessageW(::GetParent(list_), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list_), kCheckChanged),
                   reinterpret_cast<LPARAM>(list_));
}

bool CheckList::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    const HWND list = list_;
    switch (message) {
        case WM_DRAWITEM:
            if (lParam) DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            break;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
                if (selected != LB_ERR) ToggleByUser(static_cast<int>(selected));
            }
            break;
        case WM_LBUTTONDOWN: {
            ::SetFocus(list);
            const int x = GET_X_LPARAM(lParam);
            const int y = GET_Y_LPARAM(lParam);
            const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
            const LRESULT height = ::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
            if (count != LB_ERR && height > 0 && y >= 0 && y < count * height) {
                const int index = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0) + y / height);
                if (x < CheckBoxFrameSize().cx + 2) ToggleByUser(index);
            }
            break;
        }
        case LB_DELETESTRING:
            ReleaseRecord(static_cast<int>(wParam));
            break;
        case LB_RESETCONTENT:
        case WM_DESTROY:
            ReleaseAllRecords();
            break;
        case WM_NCDESTROY:
            Remove();
            break;
        default:
            break;
    }
    return false;
}

void CheckList::DrawItem(const DRAWITEMSTRUCT& item) {
    // An item id of -1 comes from an empty list, which has nothing to draw. A request for a focus
    // change alone is passed over as well.
    if (static_cast<int>(item.itemID) < 0 || !(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF background = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const int state = GetItemCheck(static_cast<int>(item.itemID));

    RECT rest = item.rcItem;
    // Each of the two moves the left edge of `rest` past the box. The themed one leaves it alone
    // when it fails, so the strip starts from the full item.
    if (!DrawThemedBox(item, state, background, &rest)) DrawStripBox(item, state, background, &rest);

    if (textHeight_ < 0) {
        TEXTMETRICW metrics{};
        textHeight_ = ::GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 0;
    }
    const int itemHeight = item.rcItem.bottom - item.rcItem.top;
    // Centres the text: a height of 13 in an item of 20 starts 3 pixels down, and text taller than
    // the item starts at its top.
    const int y = item.rcItem.top + (textHeight_ > itemHeight ? 0 : (itemHeight - textHeight_) / 2);

    std::wstring text;
    const LRESULT length = ::SendMessageW(list_, LB_GETTEXTLEN, item.itemID, 0);
    if (length > 0) {
        // One more place for the zero that LB_GETTEXT writes; the second resize cuts it off again.
        text.resize(static_cast<size_t>(length) + 1);
        const LRESULT got = ::SendMessageW(list_, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // ETO_OPAQUE below fills all of `rest` with this colour, so an item with an empty text is
    // painted too.
    const COLORREF oldBack = ::SetBkColor(dc, background);
    ::ExtTextOutW(dc, rest.left, y, ETO_OPAQUE, &rest, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);

    if (item.itemAction & ODA_FOCUS) ::DrawFocusRect(dc, &rest);
}

bool CheckList::DrawThemedBox(const DRAWITEMSTRUCT& item, int state, COLORREF background, RECT* rest) {
    if (!theme::IsAppThemed()) return false;
    const theme::UniqueThemeData data(theme::OpenThemeData(list_, L"Button"));
    if (!data) return false;
    const int look = state == 1 ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
    bool drawn = false;
    SIZE box{};
    if (theme::GetThemePartSize(data.get(), item.hDC, BP_CHECKBOX, look, nullptr, TS_DRAW, &box) == S_OK) {
        const int itemHeight = item.rcItem.bottom - item.rcItem.top;
        RECT place{};
        place.left = item.rcItem.left + 1;
        place.top = item.rcItem.top + std::max(0, static_cast<int>((itemHeight - box.cy) / 2)) + 1;
        place.right = place.left + box.cx;
        place.bottom = place.top + box.cy;
        // The list does not erase an item before it draws it: the box's
        // margins would keep the highlight of a selection that has gone.
        RECT column{item.rcItem.left, item.rcItem.top, item.rcItem.left + box.cx + 3, item.rcItem.bottom};
        cvn::UniqueBrush brush(::CreateSolidBrush(background));
        ::FillRect(item.hDC, &column, brush.get());
        if (theme::DrawThemeBackground(data.get(), item.hDC, BP_CHECKBOX, look, &place, nullptr) == S_OK) {
            rest->left += box.cx + 3;
            drawn = true;
        }
    }
    return drawn;
}

void CheckList::DrawStripBox(const DRAWITEMSTRUCT& item, int state, COLORREF background, RECT* rest) {
    const SIZE frame = CheckBoxFrameSize();
    const HDC dc = item.hDC;
    RECT box{item.rcItem.left, item.rcItem.top, item.rcItem.left + frame.cx + 2, item.rcItem.bottom};
    cvn::UniqueBrush brush(::CreateSolidBrush(background));
    ::FillRect(dc, &box, brush.get());

    if (CheckBoxStrip() != nullptr) {
        cvn::UniqueMemoryDc memory(::CreateCompatibleDC(dc));
        if (memory) {
            cvn::SelectObjectScope select(memory.get(), CheckBoxStrip());
            ::SetLayout(memory.get(), 0);
            // In a right-to-left list the box keeps its own orientation.
            const DWORD layout = ::GetLayout(dc);
            ::SetLayout(dc, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
            // The state picks the frame: with frames 13 wide, state 1 copies from x = 13 of the
            // strip.
            const int itemHeight = item.rcItem.bottom - item.rcItem.top;
            ::BitBlt(dc, item.rcItem.left + 1,
                     item.rcItem.top + std::max(0, static_cast<int>((itemHeight - frame.cy) / 2)) + 1, frame.cx,
                     frame.cy, memory.get(), state * frame.cx, 0, SRCCOPY);
            ::SetLayout(dc, layout);
        }
    }
    // The text moves over even when no picture was drawn, as the column has been filled.
    rest->left += frame.cx + 2;
}
