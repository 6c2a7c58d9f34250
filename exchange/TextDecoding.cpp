#include "exchange/TextDecoding.h"

#include <windows.h>

#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"

namespace {

unsigned Byte(std::string_view bytes, size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
}

// A byte of 8-bit text that is plain ASCII: printable, a tab or a line break.
bool AsciiText(unsigned c) {
    return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
}

// The bytes taken two by two, up to the first zero unit, where a UTF-16
// reading would end.
struct PairCounts {
    size_t units = 0;
    // Units U+0001..U+00FF: little-endian [0] (a zero second byte) and
    // big-endian [1] (a zero first byte).
    size_t latin[2] = {0, 0};
    size_t asciiPairs = 0;  // both bytes ASCII text
};

PairCounts CountPairs(std::string_view bytes) {
    PairCounts counts;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        if (a == 0 && b == 0) break;
        ++counts.units;
        if (b == 0) {
            ++counts.latin[0];
        } else if (a == 0) {
            ++counts.latin[1];
        } else if (AsciiText(a) && AsciiText(b)) {
            ++counts.asciiPairs;
        }
    }
    return counts;
}

// UTF-16 of one byte order without a mark (the rule in the header), or
// kAnsi for 8-bit text.
TextEncoding GuessUtf16(std::string_view bytes) {
    const PairCounts counts = CountPairs(bytes);
    if (counts.asciiPairs * 2 >= counts.units) return TextEncoding::kAnsi;
    for (int order = 0; order < 2; ++order) {
        const size_t mine = counts.latin[order], other = counts.latin[1 - order];
        if (mine >= 2 && mine * 16 >= counts.units && other * 4 <= mine)
            return order == 0 ? TextEncoding::kUtf16Le : TextEncoding::kUtf16Be;
    }
    return TextEncoding::kAnsi;
}

std::wstring Utf16(std::string_view bytes, bool littleEndian) {
    size_t units = 0;
    while (units * 2 + 1 < bytes.size() && (bytes[units * 2] != 0 || bytes[units * 2 + 1] != 0)) ++units;
    std::wstring text(units, L'\0');
    for (size_t u = 0; u < units; ++u) {
        const unsigned a = static_cast<unsigned char>(bytes[2 * u]), b = static_cast<unsigned char>(bytes[2 * u + 1]);
        text[u] = static_cast<wchar_t>(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
    }
    return text;
}

std::string_view UpToZero(std::string_view bytes) {
    size_t zero = bytes.find('\0');
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

// The length of the well-formed UTF-8 sequence at `i`, or 0 when there is none.
size_t SequenceAt(std::string_view bytes, size_t i) {
    const unsigned c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) return 1;
    size_t length;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned next = static_cast<unsigned char>(bytes[i + k]);
        if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return 0;
    }
    return length;
}

struct Utf8Scan {
    size_t sequences = 0;  // well-formed sequences of more than one byte
    size_t damaged = 0;    // bytes that start none
    size_t units = 0;      // of the UTF-16 text
};

Utf8Scan ScanUtf8(std::string_view bytes) {
    Utf8Scan scan;
    for (size_t i = 0; i < bytes.size();) {
        size_t length = SequenceAt(bytes, i);
        if (length == 0) {
            ++scan.damaged;
            ++scan.units;
            ++i;
            continue;
        }
        if (length > 1) ++scan.sequences;
        scan.units += length == 4 ? 2 : 1;
        i += length;
    }
    return scan;
}

// UTF-8 to UTF-16, every byte that starts no sequence as U+FFFD.
std::wstring DecodeUtf8(std::string_view bytes, size_t units) {
    std::wstring text;
    text.reserve(units);
    for (size_t i = 0; i < bytes.size();) {
        size_t length = SequenceAt(bytes, i);
        if (length == 0) {
            text.push_back(L'\xFFFD');
            ++i;
            continue;
        }
        unsigned code = static_cast<unsigned char>(bytes[i]);
        if (length > 1) code &= 0x7Fu >> length;
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            text.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(code));
        }
        i += length;
    }
    return text;
}

}  // namespace

DecodedText DecodeText(std::string_view bytes, bool utf8Chosen) {
    DecodedText decoded;
    if (Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xFE) {
        decoded.encoding = TextEncoding::kUtf16Le;
        decoded.text = Utf16(bytes.substr(2), true);
        return decoded;
    }
    if (Byte(bytes, 0) == 0xFE && Byte(bytes, 1) == 0xFF) {
        decoded.encoding = TextEncoding::kUtf16Be;
        decoded.text = Utf16(bytes.substr(2), false);
        return decoded;
    }
    const bool utf8Mark = Byte(bytes, 0) == 0xEF && Byte(bytes, 1) == 0xBB && Byte(bytes, 2) == 0xBF;
    if (utf8Mark) bytes.remove_prefix(3);
    decoded.encoding = GuessUtf16(bytes);
    if (decoded.encoding != TextEncoding::kAnsi) {
        decoded.text = Utf16(bytes, decoded.encoding == TextEncoding::kUtf16Le);
        return decoded;
    }
    bytes = UpToZero(bytes);
    // A UTF-8 mark says what the file is, whatever the box says; without
    // one, an unchecked box means the code page.
    if (utf8Mark || utf8Chosen) {
        const Utf8Scan scan = ScanUtf8(bytes);
        if (utf8Mark || scan.damaged <= scan.sequences) {
            decoded.encoding = TextEncoding::kUtf8;
            decoded.damagedUtf8 = scan.damaged != 0;
            decoded.text = DecodeUtf8(bytes, scan.units);
            return decoded;
        }
        decoded.notUtf8 = true;
    }
    decoded.text = cvn::FromMultiByte(bytes, CP_ACP);
    return decoded;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes, size_t limit) {
    cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
    bytes.assign(std::min(static_cast<size_t>(size.QuadPart), limit), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!::ReadFile(file.get(), bytes.data() + done, ask, &read, nullptr)) return false;
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return true;
}

std::wstring Utf8Text(std::string_view bytes) {
    return DecodeUtf8(bytes, ScanUtf8(bytes).units);
}
