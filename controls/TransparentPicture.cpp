#include "controls/TransparentPicture.h"

#include "controls/DisplayScale.h"
#include "shell/services/AppState.h"
#include "shell/util/SystemLibrary.h"

namespace {

// msimg32 is no Known DLL: bound from the system folder on the first
// picture and kept for the rest of the run.
BOOL DrawTransparent(HDC target, int x, int y, int width, int height, HDC source, COLORREF transparent) {
    using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    static const cvn::SystemLibrary library(L"msimg32.dll");
    static const auto transparentBlt = library.Function<TransparentBltFn>("TransparentBlt");
    if (transparentBlt == nullptr) return FALSE;
    return transparentBlt(target, x, y, width, height, source, 0, 0, width, height, transparent);
}

}  // namespace

bool TransparentPicture::LoadPicture(HINSTANCE module, UINT id, UINT dpi) {
    bitmap_.reset();
    bitmap_.reset(dpi::LoadBitmapFor(module, id, dpi));
    return bitmap_.valid();
}

SIZE TransparentPicture::size() const {
    BITMAP info{};
    if (!bitmap_ || !::GetObjectW(bitmap_.get(), sizeof(info), &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

void TransparentPicture::PaintPicture(HWND dialog, int anchorId) const {
    HWND anchor = ::GetDlgItem(dialog, anchorId);
    if (anchor == nullptr || !bitmap_) return;
    cvn::WindowDc dc(dialog);
    if (dc.get() == nullptr) return;
    RECT client{}, window{}, anchorRect{};
    ::GetClientRect(dialog, &client);
    ::GetWindowRect(dialog, &window);
    ::GetWindowRect(anchor, &anchorRect);

    const int clientTop = window.bottom - client.bottom;
    const int y = anchorRect.top - clientTop;
    const int x = app::RightToLeft() ? anchorRect.right - window.right + dpi::Scale(20, dpi::OfWindow(dialog))
                                     : anchorRect.left - window.left;

    const SIZE picture = size();
    cvn::UniqueMemoryDc memory(::CreateCompatibleDC(dc.get()));
    if (!memory) return;
    cvn::SelectObjectScope select(memory.get(), bitmap_.get());
    DrawTransparent(dc.get(), x, y, picture.cx, picture.cy, memory.get(), transparent_);
}

void TransparentPicture::DrawMasked(HDC target, int x, int y, int width, int height, COLORREF maskColour) const {
    if (!bitmap_) return;
    const SIZE picture = size();
    cvn::UniqueMemoryDc image(::CreateCompatibleDC(target));
    cvn::UniqueMemoryDc maskDc(::CreateCompatibleDC(target));
    cvn::UniqueBitmap mask(::CreateBitmap(picture.cx, picture.cy, 1, 1, nullptr));
    if (!image || !maskDc || !mask) return;
    cvn::SelectObjectScope selectImage(image.get(), bitmap_.get());
    cvn::SelectObjectScope selectMask(maskDc.get(), mask.get());

    // Set bits of the mask mark the transparent pixels.
    ::SetBkColor(image.get(), transparent_);
    ::BitBlt(maskDc.get(), 0, 0, picture.cx, picture.cy, image.get(), 0, 0, SRCCOPY);

    // Picture xor target, and mask (mask colour where set, black elsewhere),
    // xor picture: the picture where the mask is clear, the target where set.
    const COLORREF oldBack = ::SetBkColor(target, maskColour);
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    // Mask and picture must lose the same rows and columns when shrunk.
    const int oldMode = ::SetStretchBltMode(target, COLORONCOLOR);
    ::StretchBlt(target, x, y, width, height, image.get(), 0, 0, picture.cx, picture.cy, SRCINVERT);
    ::StretchBlt(target, x, y, width, height, maskDc.get(), 0, 0, picture.cx, picture.cy, SRCAND);
    ::StretchBlt(target, x, y, width, height, image.get(), 0, 0, picture.cx, picture.cy, SRCINVERT);
    ::SetStretchBltMode(target, oldMode);
    ::SetTextColor(target, oldText);
    ::SetBkColor(target, oldBack);
}
