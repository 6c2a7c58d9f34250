/*
 * Copies the screen area a window covers into a 24-bit bitmap in memory, then writes that memory
 * out as a BMP file. Whatever lies over the window at that moment is in the picture too.
 */
#include "tests/screenshots/WindowShot.h"

#include <vector>

#include "shell/util/ScopedHandles.h"

namespace testing_support {

bool SaveWindowShot(HWND window, const std::wstring& path) {
    RECT r{};
    if (!::GetWindowRect(window, &r)) return false;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Each row is padded to a multiple of 4 bytes, as DIB sections and BMP files both need: a
    // width of 101 gives 303 bytes of pixels and a stride of 304.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);

    // The screen, not the window: what the user sees, the caption Wine or
    // Windows draws included.
    cvn::WindowDc screen(nullptr);
    cvn::UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    cvn::UniqueBitmap bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) return false;
    {
        // GDI may batch the copy, so the flush must come before the pixels are read straight from
        // bits.
        cvn::SelectObjectScope select(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY)) return false;
        ::GdiFlush();
    }

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    // Pixels start at byte 14 + 40 = 54: at 24 bits there is no colour table, so only the header
    // part of info is written.
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + info.bmiHeader.biSizeImage;
    // Opened only after the capture worked, so a failed one leaves an earlier picture of that name
    // in place.
    cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return ::WriteFile(file.get(), &header, sizeof(header), &written, nullptr) &&
           ::WriteFile(file.get(), &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr) &&
           ::WriteFile(file.get(), bits, info.bmiHeader.biSizeImage, &written, nullptr) &&
           written == info.bmiHeader.biSizeImage;
}

}  // namespace testing_support
