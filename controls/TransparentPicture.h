#pragma once
// A bitmap painted with one colour left out: dialog header pictures and the
// pictures of bitmap buttons.
#include <windows.h>

#include "shell/util/ScopedHandles.h"

// The colour that the program's pictures leave out: dark green.
inline constexpr COLORREF kTransparentColour = RGB(0x00, 0x80, 0x00);

class TransparentPicture {
public:
    explicit TransparentPicture(COLORREF transparent = kTransparentColour) : transparent_(transparent) {}

    // Replaces the bitmap with resource `id` of `module`, as drawn for a
    // display of `dpi`; false (and no bitmap) when it does not load.
    bool LoadPicture(HINSTANCE module, UINT id, UINT dpi = 96);
    // Paints the whole bitmap, at its own size, over `dialog` where its
    // control `anchorId` is; nothing when there is no such control.
    void PaintPicture(HWND dialog, int anchorId) const;
    // Draws the bitmap stretched to (x, y, width, height) of `target` through
    // a mask: where the picture has the transparent colour the target keeps
    // its pixels (mask colour white) or only their bits of `maskColour`.
    void DrawMasked(HDC target, int x, int y, int width, int height, COLORREF maskColour) const;

    HBITMAP bitmap() const { return bitmap_.get(); }
    COLORREF transparentColour() const { return transparent_; }
    SIZE size() const;

private:
    cvn::UniqueBitmap bitmap_;
    COLORREF transparent_;
};
