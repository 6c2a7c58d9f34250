#pragma once
// A growable byte array, for filter lists and text conversions.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace cvn {

class ByteBuffer {
public:
    void setWithLpbyte(const BYTE* data, DWORD length);
    BYTE* getLpbyte() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const BYTE* getLpbyte() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD getDword() const { return static_cast<DWORD>(bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    // Appends the string's UTF-16 units, without terminator.
    void append(const std::wstring& s);
    void append(const BYTE* data, DWORD length);
    // Appends one zero UTF-16 unit (two zero bytes).
    void appendNullChar();
    void appendByte(BYTE b) { bytes_.push_back(b); }
    void clear() { bytes_.clear(); }
    // The bytes read as UTF-16 text up to the first zero unit.
    std::wstring getAsStringValue() const;

private:
    std::vector<BYTE> bytes_;
};

}  // namespace cvn
