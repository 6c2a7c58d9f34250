#include "exchange/Utf8.h"

#include <windows.h>

#include <vector>

cvn::ByteBuffer WideToUtf8(const std::wstring& text) {
    cvn::ByteBuffer buffer;
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return buffer;
    std::vector<char> bytes(static_cast<size_t>(size));
    if (::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr) != size) return buffer;
    buffer.setWithLpbyte(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(size));
    return buffer;
}

cvn::ByteBuffer Utf8ToWide(const char* bytes) {
    cvn::ByteBuffer buffer;
    // Bytes that are not UTF-8 fail the conversion: without the flag they
    // would become replacement characters and be taken for text.
    int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, nullptr, 0);
    if (size <= 0) return buffer;
    std::vector<wchar_t> text(static_cast<size_t>(size));
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, text.data(), size) != size) return buffer;
    buffer.setWithLpbyte(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(size * sizeof(wchar_t)));
    return buffer;
}
