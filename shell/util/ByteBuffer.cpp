#include "shell/util/ByteBuffer.h"

#include <cstring>

namespace cvn {

void ByteBuffer::setWithLpbyte(const BYTE* data, DWORD length) {
    bytes_.assign(data, data + (data ? length : 0));
}

void ByteBuffer::append(const std::wstring& s) {
    const auto* p = reinterpret_cast<const BYTE*>(s.data());
    bytes_.insert(bytes_.end(), p, p + s.size() * sizeof(wchar_t));
}

void ByteBuffer::append(const BYTE* data, DWORD length) {
    if (data) bytes_.insert(bytes_.end(), data, data + length);
}

void ByteBuffer::appendNullChar() {
    bytes_.push_back(0);
    bytes_.push_back(0);
}

std::wstring ByteBuffer::getAsStringValue() const {
    std::wstring out;
    for (size_t i = 0; i + 1 < bytes_.size(); i += 2) {
        wchar_t c = static_cast<wchar_t>(bytes_[i] | (bytes_[i + 1] << 8));
        if (c == L'\0') break;
        out.push_back(c);
    }
    return out;
}

}  // namespace cvn
