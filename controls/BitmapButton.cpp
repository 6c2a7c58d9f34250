#include "controls/BitmapButton.h"

#include <uxtheme.h>
#include <vsstyle.h>

#include "controls/BitmapButtonTracking.h"
#include "controls/DisplayScale.h"
#include "controls/ThemeLibrary.h"
#include "shell/services/AppState.h"
#include "shell/util/ScopedHandles.h"

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// A one-pixel line from `from` up to, not including, `to`.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

BitmapButton::BitmapButton() : themed_(theme::ThemesEnabled()) {}

BitmapButton::~BitmapButton() {
    Detach();
}

void BitmapButton::SetButtonSize(int width, int height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
}

void BitmapButton::SetPictureBox(int width, int height) {
    boxWidth_ = width;
    boxHeight_ = height;
}

// The ids are kept so that FitToDpi can load the pictures again for another display.
bool BitmapButton::LoadBitmaps(UINT normalId, UINT disabledId) {
    normalId_ = normalId;
    disabledId_ = disabledId;
    const bool loaded = LoadPictures();
    // Before the button is attached there is nothing to repaint.
    if (button_) ::InvalidateRect(button_, nullptr, TRUE);
    return loaded;
}

bool BitmapButton::LoadPictures() {
    HINSTANCE module = app::Instance();
    bool loaded = normal_.LoadPicture(module, normalId_, dpi_);
    if (disabledId_ != 0) {
        // The load stands before "&& loaded", so the disabled picture is still tried when the
        // normal one has failed.
        loaded = disabled_.LoadPicture(module, disabledId_, dpi_) && loaded;
    } else {
        // Drops a disabled picture left from an earlier call with another id.
        disabled_ = TransparentPicture();
    }
    return loaded;
}

bool BitmapButton::AttachButton(HWND parent, HWND button) {
    Detach();
    if (button == nullptr) return false;
    parent_ = parent;
    button_ = button;
    hot_ = false;
    ::SetWindowLongPtrW(button_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const bool attached = subclass_.Attach(button_, this, &BitmapButton::OnHoverMessage);

    FitToDpi(dpi::OfWindow(parent_));
    return attached;
}

// Pictures drawn for the display, the picture area in the dialog's units
// (its font follows the display) and the button's pixels scaled to it.
void BitmapButton::FitToDpi(UINT dpi) {
    // Compared before dpi_ is overwritten. Two DPI values that use the same art need no reload,
    // only new sizes.
    const bool otherArt = dpi::ArtPercent(dpi) != dpi::ArtPercent(dpi_);
    dpi_ = dpi;
    if (otherArt && normalId_ != 0) LoadPictures();

    const int width = dpi::Scale(buttonWidth_, dpi_);
    const int height = dpi::Scale(buttonHeight_, dpi_);
    // MapDialogRect turns dialog units into pixels by the dialog's font. For the default box of 10
    // x 9 units and base units of 8 x 16 pixels, this gives 10 * 8 / 4 = 20 by 9 * 16 / 8 = 18
    // pixels.
    RECT box{0, 0, boxWidth_ - 4, boxHeight_ - 4};
    ::MapDialogRect(parent_, &box);
    pictureWidth_ = box.right;
    pictureHeight_ = box.bottom;
    // Centres the picture. In a button of 21 x 22 pixels, a picture of 20 x 18 gets the offsets 0
    // and 2, the half pixel being dropped.
    offsetX_ = (width - pictureWidth_) / 2;
    offsetY_ = (height - pictureHeight_) / 2;
    ::SetWindowPos(button_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
}

void BitmapButton::Detach() {
    if (subclass_.attached()) ::SetWindowLongPtrW(button_, GWLP_USERDATA, 0);
    subclass_.Detach();
    button_ = nullptr;
}

bool BitmapButton::OnHoverMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    const HWND hwnd = button_;
    switch (message) {
        case WM_KILLFOCUS:
        case WM_MOUSELEAVE:
            hot_ = false;
            InvalidateAround();
            break;
        case WM_ENABLE:
            InvalidateAround();
            break;
        case WM_DPICHANGED_AFTERPARENT:
            // The dialog has taken its new size and font.
            FitToDpi(dpi::OfWindow(hwnd));
            ::InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_MOUSEMOVE:
            if (!themed_) break;
            if (::GetActiveWindow() != nullptr) {
                if ((wParam & MK_LBUTTON) || hot_) break;
                hot_ = true;
                InvalidateAround();
                TrackMouseLeave(hwnd);
                result = 0;
                return true;
            }
            if (hot_) {
                hot_ = false;
                InvalidateAround();
                result = 0;
                return true;
            }
            break;
        case WM_NCDESTROY:
            // The window goes before the object.
            Detach();
            break;
        default:
            break;
    }
    return false;
}

void BitmapButton::InvalidateAround() {
    RECT rect{};
    ::GetClientRect(button_, &rect);
    ::InflateRect(&rect, 1, 1);
    ::InvalidateRect(button_, &rect, TRUE);
}

// Paints from back to front: background or frame, picture, focus rectangle. Disabled is tested
// before selected, so a button with both states shows the disabled picture.
void BitmapButton::DrawButton(const DRAWITEMSTRUCT& item) {
    const UINT state = item.itemState;
    const HDC dc = item.hDC;
    const RECT rect = item.rcItem;
    // The picture area without its margins: for 21 x 22 pixels and offsets 0 and 2 it runs from
    // (0, 2) to (21, 20).
    const RECT focus{rect.left + offsetX_, rect.top + offsetY_, rect.right - offsetX_, rect.bottom - offsetY_};

    if (themed_) {
        DrawThemedBackground(dc, rect, state);
    } else {
        DrawPlainFrame(dc, rect, state);
    }

    if (state & ODS_DISABLED) {
        disabled_.DrawMasked(dc, offsetX_, offsetY_, pictureWidth_, pictureHeight_, kWhite);
    } else if (state & ODS_SELECTED) {
        // One pixel lower than at rest, so the picture seems to move with the press.
        normal_.DrawMasked(dc, offsetX_, offsetY_ + 1, pictureWidth_, pictureHeight_,
                           ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        normal_.DrawMasked(dc, offsetX_, offsetY_, pictureWidth_, pictureHeight_, kWhite);
    }

    if (state & ODS_FOCUS) ::DrawFocusRect(dc, &focus);
}

void BitmapButton::DrawThemedBackground(HDC dc, const RECT& rect, UINT state) {
    const theme::UniqueThemeData data(theme::OpenThemeData(button_, L"BUTTON"));
    if (!data) return;

    int look = PBS_NORMAL;
    if (state & ODS_FOCUS) {
        look = hot_ ? PBS_HOT : PBS_DEFAULTED;
    } else if (hot_) {
        look = PBS_HOT;
    } else if (state & ODS_SELECTED) {
        look = PBS_PRESSED;
    } else if (state & ODS_DISABLED) {
        look = PBS_DISABLED;
    }
    theme::DrawThemeBackground(data.get(), dc, BP_PUSHBUTTON, look, &rect, nullptr);
}

void BitmapButton::DrawPlainFrame(HDC dc, RECT r, UINT state) {
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    // Declared ahead of the scopes that select them, so each pen is out of the context again
    // before it is deleted.
    cvn::UniquePen shadow(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
    cvn::UniquePen highlight(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)));

    if (state & ODS_SELECTED) {
        cvn::SelectObjectScope brush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
        cvn::SelectObjectScope black(dc, ::GetStockObject(BLACK_PEN));
        ::RoundRect(dc, r.left, r.top, r.right, r.bottom, 2, 2);
        cvn::SelectObjectScope pen(dc, shadow.get());
        // Shadow along the top and left edges only, just inside the black outline, makes the
        // button look sunken.
        Line(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
        Line(dc, r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
        return;
    }
    if (state & ODS_DISABLED) {
        ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        return;
    }
    {
        // Raised, with the context's current brush.
        cvn::SelectObjectScope black(dc, ::GetStockObject(BLACK_PEN));
        ::RoundRect(dc, r.left, r.top, r.right, r.bottom, 2, 2);
        // The second black outline gives a focused button a double border. It also shrinks r
        // itself, so the highlight and shadow lines below move in by one pixel with it.
        if (state & ODS_FOCUS) {
            ::InflateRect(&r, -1, -1);
            ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        }
    }
    {
        cvn::SelectObjectScope pen(dc, highlight.get());
        // Two highlight lines each at the top and left. LineTo leaves out the end point: for r
        // from (0, 0) to (21, 22) the first line covers x 1 to 18 and the second 1 to 17.
        Line(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 1);
        Line(dc, r.left + 1, r.top + 2, r.right - 3, r.top + 2);
        Line(dc, r.left + 1, r.top + 1, r.left + 1, r.bottom - 2);
        Line(dc, r.left + 2, r.top + 1, r.left + 2, r.bottom - 3);
    }
    {
        cvn::SelectObjectScope pen(dc, shadow.get());
        // Two shadow lines each at the bottom and right. For the same r the columns are x 19, from
        // y 1, and x 18, from y 2, so they begin where the highlight rows stop and the corners
        // come out stepped.
        Line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
        Line(dc, r.left + 2, r.bottom - 3, r.right - 1, r.bottom - 3);
        Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1);
        Line(dc, r.right - 3, r.top + 2, r.right - 3, r.bottom - 1);
    }
}

// Pictures that fail to load do not stop the attaching, as AttachButton stands first in the
// result; true needs both. Before the first attach the pictures are loaded for 96 dpi, and
// AttachButton loads them again if the display needs other art.
bool BitmapButton::AttachToControl(HWND dialog, int controlId, UINT normalId, UINT disabledId) {
    bool loaded = LoadBitmaps(normalId, disabledId);
    return AttachButton(dialog, ::GetDlgItem(dialog, controlId)) && loaded;
}
