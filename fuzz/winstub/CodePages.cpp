// Text conversions of the stand-in, close to what Windows does: UTF-8 (bad
// bytes become U+FFFD, one for each maximal bad part, or fail the call with
// MB_ERR_INVALID_CHARS), the single-byte pages 1252 and 1255, and 932 as a
// made-up double-byte page (its lead and trail bytes, invented characters),
// so that conversions whose length differs from the input's are exercised.
// Windows' other pages are near enough for a reader that names them: the
// other double-byte ones (936, 949, 950, 1361, 20932, the Mac's Asian pages)
// as that made-up page, the other single-byte ones as Latin-1 (each byte
// the character of its number); the pages that Wine does not convert either
// (UTF-7's neighbours ISO-2022 and HZ, GB18030, 51932...) fail the call, as
// does any number that is no code page.
// Buffers are written only as far as the caller says they reach, so a size
// that overstates the buffer shows up under the address sanitizer.
#include <windows.h>

#include <cstring>
#include <cwctype>
#include <string>

#include "CodePages.h"

namespace {

thread_local DWORD lastError = 0;
UINT ansiCodePage = 1252;

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kDbcsDefault = 0x30FB;  // what the double-byte page makes of a bad byte

// 0x80..0x9F of 1252; 0xA0..0xFF are Latin-1.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0x9F of 1255, which lacks 1252's Latin letters there.
constexpr char16_t k1255High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x008A,
    0x2039, 0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F};

// 0xA0..0xFF of 1255; bytes the page leaves undefined stand for the Latin-1
// character of their number.
char16_t Hebrew(unsigned b) {
    if (b < 0x80) return static_cast<char16_t>(b);
    if (b < 0xA0) return k1255High[b - 0x80];
    if (b == 0xA4) return 0x20AA;
    if (b == 0xAA) return 0x00D7;
    if (b == 0xBA) return 0x00F7;
    if (b < 0xC0) return static_cast<char16_t>(b);
    if (b <= 0xD3) return static_cast<char16_t>(0x05B0 + (b - 0xC0));
    if (b <= 0xD8) return static_cast<char16_t>(0x05F0 + (b - 0xD4));
    if (b >= 0xE0 && b <= 0xFA) return static_cast<char16_t>(0x05D0 + (b - 0xE0));
    if (b == 0xFD) return 0x200E;
    if (b == 0xFE) return 0x200F;
    return static_cast<char16_t>(b);
}

char16_t Western(unsigned b) {
    return b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : static_cast<char16_t>(b);
}

bool DbcsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool DbcsTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
unsigned LeadIndex(unsigned b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31; }
unsigned TrailIndex(unsigned b) { return b <= 0x7E ? b - 0x40 : b - 0x80 + 63; }
constexpr unsigned kTrails = 188;
constexpr char16_t kDbcsFirst = 0x4E00;
constexpr unsigned kDbcsPairs = 60 * kTrails;

char16_t DbcsSingle(unsigned b) {
    if (b < 0x80) return static_cast<char16_t>(b);
    if (b >= 0xA1 && b <= 0xDF) return static_cast<char16_t>(0xFF61 + (b - 0xA1));
    if (b == 0x80) return 0x0080;
    if (b == 0xA0) return 0xF8F0;
    return static_cast<char16_t>(0xF8F1 + (b - 0xFD));  // 0xFD..0xFF
}

UINT Resolve(UINT codePage) { return codePage == CP_ACP ? ansiCodePage : codePage; }

enum class Page { kNone, kUtf8, kWestern, kHebrew, kDbcs, kLatin1 };

Page PageOf(UINT codePage) {
    switch (codePage) {
    case CP_UTF8: return Page::kUtf8;
    case 1252: return Page::kWestern;
    case 1255: return Page::kHebrew;
    case 932: case 936: case 949: case 950: case 1361: case 20932:
    case 10001: case 10002: case 10003: case 10008: return Page::kDbcs;
    case 437: case 720: case 737: case 775: case 850: case 852: case 855: case 857: case 858: case 860: case 861:
    case 862: case 863: case 864: case 865: case 866: case 869: case 874: case 1250: case 1251: case 1253:
    case 1254: case 1256: case 1257: case 1258: case 10000: case 10004: case 10005: case 10006: case 10007:
    case 10010: case 10017: case 10021: case 10029: case 10079: case 10081: case 10082: case 20127: case 20866:
    case 21866: case 28591: case 28592: case 28593: case 28594: case 28595: case 28596: case 28597: case 28598:
    case 28599: case 28603: case 28605: return Page::kLatin1;
    default: return Page::kNone;
    }
}

bool Known(UINT codePage) { return PageOf(codePage) != Page::kNone; }

// The sequences of UTF-8, as the reader of the import takes them.
void DecodeUtf8(const unsigned char* p, size_t n, std::u16string& out, bool& bad) {
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            out.push_back(kReplacement);
            bad = true;
            ++i;
            continue;
        }
        unsigned code = c & (0x7Fu >> length);
        size_t k = 1;
        for (; k < length && i + k < n; ++k) {
            const unsigned next = p[i + k];
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) break;
            code = (code << 6) | (next & 0x3F);
        }
        if (k < length) {
            out.push_back(kReplacement);  // the maximal part that could have begun a sequence
            bad = true;
            i += k;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
}

void DecodeDbcs(const unsigned char* p, size_t n, std::u16string& out, bool& bad) {
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (!DbcsLead(c)) {
            out.push_back(DbcsSingle(c));
            ++i;
        } else if (i + 1 < n && DbcsTrail(p[i + 1])) {
            out.push_back(static_cast<char16_t>(kDbcsFirst + LeadIndex(c) * kTrails + TrailIndex(p[i + 1])));
            i += 2;
        } else {
            out.push_back(kDbcsDefault);
            bad = true;
            ++i;
        }
    }
}

void Put(std::string& out, unsigned byte) { out.push_back(static_cast<char>(byte)); }

void EncodeUtf8(const char16_t* text, size_t n, std::string& out, bool& bad) {
    for (size_t i = 0; i < n; ++i) {
        unsigned code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
            bad = true;
        }
        if (code < 0x80) {
            Put(out, code);
        } else if (code < 0x800) {
            Put(out, 0xC0 | (code >> 6));
            Put(out, 0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            Put(out, 0xE0 | (code >> 12));
            Put(out, 0x80 | ((code >> 6) & 0x3F));
            Put(out, 0x80 | (code & 0x3F));
        } else {
            Put(out, 0xF0 | (code >> 18));
            Put(out, 0x80 | ((code >> 12) & 0x3F));
            Put(out, 0x80 | ((code >> 6) & 0x3F));
            Put(out, 0x80 | (code & 0x3F));
        }
    }
}

// The byte of a single-byte page for a character, 0 with `found` false for none.
unsigned SingleByteFor(UINT codePage, char16_t c, bool& found) {
    found = true;
    if (c < 0x80) return c;
    const Page page = PageOf(codePage);
    if (page == Page::kLatin1 && c <= 0xFF) return c;
    for (unsigned b = 0x80; b <= 0xFF && page != Page::kLatin1; ++b) {
        if ((page == Page::kWestern ? Western(b) : Hebrew(b)) == c) return b;
    }
    found = false;
    return 0;
}

void EncodeDbcs(const char16_t* text, size_t n, std::string& out, char fallback, bool& used) {
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            Put(out, c);
        } else if (c >= kDbcsFirst && c < kDbcsFirst + kDbcsPairs) {
            const unsigned index = c - kDbcsFirst, lead = index / kTrails, trail = index % kTrails;
            Put(out, lead < 31 ? 0x81 + lead : 0xE0 + lead - 31);
            Put(out, trail < 63 ? 0x40 + trail : 0x80 + trail - 63);
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            Put(out, 0xA1 + (c - 0xFF61));
        } else if (c == 0x0080) {
            Put(out, 0x80);
        } else if (c == 0xF8F0) {
            Put(out, 0xA0);
        } else if (c >= 0xF8F1 && c <= 0xF8F3) {
            Put(out, 0xFD + (c - 0xF8F1));
        } else {
            out.push_back(fallback);
            used = true;
        }
    }
}

size_t Units(LPCWCH text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

char16_t Lower(char16_t c) {
    const wint_t lower = std::towlower(c);
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

char16_t Upper(char16_t c) {
    const wint_t upper = std::towupper(c);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

int Fail(DWORD error) {
    lastError = error;
    return 0;
}

}  // namespace

void SetAnsiCodePage(UINT codePage) { ansiCodePage = codePage; }

extern "C" {

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

UINT GetACP() { return ansiCodePage; }

BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
    codePage = Resolve(codePage);
    if (!info || !Known(codePage)) return Fail(ERROR_INVALID_PARAMETER);
    std::memset(info, 0, sizeof(*info));
    info->DefaultChar[0] = '?';
    const Page page = PageOf(codePage);
    info->MaxCharSize = page == Page::kUtf8 ? 4 : page == Page::kDbcs ? 2 : 1;
    if (page == Page::kDbcs) {
        const BYTE ranges[] = {0x81, 0x9F, 0xE0, 0xFC};
        std::memcpy(info->LeadByte, ranges, sizeof(ranges));
    }
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) { return PageOf(Resolve(codePage)) == Page::kDbcs && DbcsLead(byte); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH bytes, int byteCount, LPWSTR out, int outCount) {
    codePage = Resolve(codePage);
    if (!bytes || byteCount == 0 || byteCount < -1 || outCount < 0 || (outCount > 0 && !out))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!Known(codePage)) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~MB_ERR_INVALID_CHARS) return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminator is converted too.
    const size_t n = byteCount == -1 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::u16string text;
    bool bad = false;
    const Page page = PageOf(codePage);
    if (page == Page::kUtf8) DecodeUtf8(p, n, text, bad);
    else if (page == Page::kDbcs) DecodeDbcs(p, n, text, bad);
    else
        for (size_t i = 0; i < n; ++i)
            text.push_back(page == Page::kWestern ? Western(p[i]) : page == Page::kHebrew ? Hebrew(p[i]) : p[i]);
    if (bad && (flags & MB_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (outCount == 0) return static_cast<int>(text.size());
    if (text.size() > static_cast<size_t>(outCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<wchar_t>(text[i]);
    return static_cast<int>(text.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH text, int textCount, LPSTR out, int outCount,
                        LPCCH defaultChar, LPBOOL usedDefaultChar) {
    codePage = Resolve(codePage);
    if (!text || textCount == 0 || textCount < -1 || outCount < 0 || (outCount > 0 && !out))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!Known(codePage)) return Fail(ERROR_INVALID_PARAMETER);
    if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~WC_ERR_INVALID_CHARS) return Fail(ERROR_INVALID_FLAGS);
    const size_t n = textCount == -1 ? Units(text) + 1 : static_cast<size_t>(textCount);
    const auto* units = reinterpret_cast<const char16_t*>(text);
    std::string bytes;
    bool used = false;
    const char fallback = defaultChar ? *defaultChar : '?';
    if (codePage == CP_UTF8) {
        EncodeUtf8(units, n, bytes, used);
        if (used && (flags & WC_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
        used = false;
    } else if (PageOf(codePage) == Page::kDbcs) {
        EncodeDbcs(units, n, bytes, fallback, used);
    } else {
        for (size_t i = 0; i < n; ++i) {
            bool found = false;
            const unsigned b = SingleByteFor(codePage, units[i], found);
            bytes.push_back(found ? static_cast<char>(b) : fallback);
            used = used || !found;
        }
    }
    if (usedDefaultChar) *usedDefaultChar = used;
    if (outCount == 0) return static_cast<int>(bytes.size());
    if (bytes.size() > static_cast<size_t>(outCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

int LCMapStringEx(LPCWSTR, DWORD flags, LPCWSTR text, int textCount, LPWSTR out, int outCount, LPNLSVERSIONINFO,
                  LPVOID, LPARAM) {
    if (!text || textCount == 0 || textCount < -1 || outCount < 0) return Fail(ERROR_INVALID_PARAMETER);
    const size_t n = textCount == -1 ? Units(text) + 1 : static_cast<size_t>(textCount);
    const auto* units = reinterpret_cast<const char16_t*>(text);
    if (flags & LCMAP_SORTKEY) {
        // The key is bytes: each unit, big end first, then a zero byte.
        std::string key;
        for (size_t i = 0; i < n && units[i] != 0; ++i) {
            const char16_t c = (flags & NORM_IGNORECASE) ? Lower(units[i]) : units[i];
            Put(key, c >> 8);
            Put(key, c & 0xFF);
        }
        key.push_back('\0');
        if (outCount == 0) return static_cast<int>(key.size());
        if (key.size() > static_cast<size_t>(outCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(out, key.data(), key.size());
        return static_cast<int>(key.size());
    }
    if (outCount == 0) return static_cast<int>(n);
    if (n > static_cast<size_t>(outCount)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = units[i];
        if (flags & LCMAP_LOWERCASE) c = Lower(c);
        if (flags & LCMAP_UPPERCASE) c = Upper(c);
        out[i] = static_cast<wchar_t>(c);
    }
    return static_cast<int>(n);
}

int CompareStringEx(LPCWSTR, DWORD flags, LPCWSTR a, int aCount, LPCWSTR b, int bCount, LPNLSVERSIONINFO, LPVOID,
                    LPARAM) {
    if (!a || !b || aCount < -1 || bCount < -1) return Fail(ERROR_INVALID_PARAMETER);
    const size_t na = aCount == -1 ? Units(a) : static_cast<size_t>(aCount);
    const size_t nb = bCount == -1 ? Units(b) : static_cast<size_t>(bCount);
    for (size_t i = 0; i < na && i < nb; ++i) {
        char16_t x = static_cast<char16_t>(a[i]), y = static_cast<char16_t>(b[i]);
        if (flags & NORM_IGNORECASE) x = Lower(x), y = Lower(y);
        if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    return na == nb ? CSTR_EQUAL : na < nb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

int CompareStringOrdinal(LPCWSTR a, int aCount, LPCWSTR b, int bCount, BOOL ignoreCase) {
    if (!a || !b || aCount < -1 || bCount < -1) return Fail(ERROR_INVALID_PARAMETER);
    const size_t na = aCount == -1 ? Units(a) : static_cast<size_t>(aCount);
    const size_t nb = bCount == -1 ? Units(b) : static_cast<size_t>(bCount);
    for (size_t i = 0; i < na && i < nb; ++i) {
        char16_t x = static_cast<char16_t>(a[i]), y = static_cast<char16_t>(b[i]);
        if (ignoreCase) x = Upper(x), y = Upper(y);
        if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    return na == nb ? CSTR_EQUAL : na < nb ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

HANDLE CreateFileW(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    lastError = ERROR_FILE_NOT_FOUND;
    return INVALID_HANDLE_VALUE;
}
BOOL GetFileSizeEx(HANDLE, PLARGE_INTEGER) { return Fail(ERROR_INVALID_PARAMETER); }
BOOL ReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) { return Fail(ERROR_INVALID_PARAMETER); }
BOOL CloseHandle(HANDLE) { return TRUE; }

int GetWindowTextLengthW(HWND) { return 0; }
int GetWindowTextW(HWND, LPWSTR text, int count) {
    if (text && count > 0) text[0] = 0;
    return 0;
}
BOOL SetWindowTextW(HWND, LPCWSTR) { return FALSE; }

}  // extern "C"
