#pragma once
// Copying texts between the callers' fixed fields and the stored units,
// never reading or writing past a field's size.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace pbdb {

template <typename Char>
std::u16string ReadUnits(const Char* text, size_t fieldUnits, size_t limit) {
    std::u16string out;
    if (!text) return out;
    for (size_t i = 0; i < fieldUnits && text[i] != 0; ++i) {
        out.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i])));
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Writes the text cut to the field, terminated, and the rest of the field zeroed.
template <typename Char>
void WriteUnits(std::u16string_view units, Char* field, size_t fieldUnits) {
    if (!field || fieldUnits == 0) return;
    const size_t n = std::min(units.size(), fieldUnits - 1);
    for (size_t i = 0; i < n; ++i) field[i] = static_cast<Char>(units[i]);
    std::fill(field + n, field + fieldUnits, Char(0));
}

inline std::wstring WideFromUnits(std::u16string_view units) { return std::wstring(units.begin(), units.end()); }

// 8-bit texts read in the ANSI code page of the process.
inline std::wstring WideFromAnsiUnits(std::u16string_view units) {
    std::string bytes(units.begin(), units.end());
    if (bytes.empty()) return {};
    std::wstring out(bytes.size(), L'\0');
    int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                  static_cast<int>(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

// A path for the ANSI calls, in the ANSI code page of the process.
inline std::string AnsiFromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace pbdb
