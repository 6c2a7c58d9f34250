#pragma once
// A small square owner-drawn button showing one picture. It follows the
// visual theme when themes are on and lights up while the mouse is over it.
// The owner dialog keeps the object, attaches it at WM_INITDIALOG and hands
// it to its dialog base (AddPictureButton), which draws it at WM_DRAWITEM.
#include <windows.h>

#include "controls/TransparentPicture.h"
#include "controls/WindowSubclass.h"

class BitmapButton {
public:
    BitmapButton();
    virtual ~BitmapButton();
    BitmapButton(const BitmapButton&) = delete;
    BitmapButton& operator=(const BitmapButton&) = delete;

    // Before AttachButton: the button window's size in pixels at 96 dpi
    // (default 21 x 22; scaled with the display's DPI) and the picture box in
    // dialog units plus 4 (default 14 x 13, a picture area of 10 x 9 units).
    void SetButtonSize(int width, int height);
    void SetPictureBox(int width, int height);

    // Loads the pictures from the program's module (disabled id 0: none),
    // as drawn for the button's display; true when every picture asked for
    // loaded.
    bool LoadBitmaps(UINT normalId, UINT disabledId = 0);
    // Takes over `button` of `parent`: subclasses it, works out the picture
    // area and gives the button its size, for the display it is on (and again
    // whenever the window moves to a display of another DPI). The button's
    // user data then holds this object (tests find a button's drawing from
    // its window).
    bool AttachButton(HWND parent, HWND button);
    // LoadBitmaps, then AttachButton for control `controlId` of `dialog`.
    bool AttachToControl(HWND dialog, int controlId, UINT normalId, UINT disabledId = 0);
    void DrawButton(const DRAWITEMSTRUCT& item);

    HWND button() const { return button_; }
    bool themed() const { return themed_; }
    bool hot() const { return hot_; }
    SIZE pictureSize() const { return {pictureWidth_, pictureHeight_}; }
    const TransparentPicture& normalPicture() const { return normal_; }
    POINT pictureOffset() const { return {offsetX_, offsetY_}; }

private:
    bool OnHoverMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void InvalidateAround();
    void FitToDpi(UINT dpi);
    bool LoadPictures();
    void Detach();
    void DrawThemedBackground(HDC dc, const RECT& rect, UINT state);
    static void DrawPlainFrame(HDC dc, RECT rect, UINT state);

    UINT normalId_ = 0;
    UINT disabledId_ = 0;
    UINT dpi_ = 96;  // the display's, once attached
    TransparentPicture normal_;
    TransparentPicture disabled_;
    HWND button_ = nullptr;
    HWND parent_ = nullptr;
    int buttonWidth_ = 21;
    int buttonHeight_ = 22;
    int boxWidth_ = 14;
    int boxHeight_ = 13;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    bool hot_ = false;
    bool themed_ = false;
    WindowSubclass subclass_;
};
