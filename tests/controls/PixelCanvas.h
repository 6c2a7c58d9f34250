#pragma once
// A 32-bit memory bitmap selected into a memory device context, to draw into
// and read back pixel by pixel.
#include <windows.h>
#include <cstdint>

namespace testing_support {

class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill, DWORD layout = 0);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at physical column x, row y (whatever the layout).
    COLORREF At(int x, int y) const;
    bool Contains(COLORREF colour) const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const uint32_t* bits_ = nullptr;
};

}  // namespace testing_support
