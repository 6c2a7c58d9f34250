#include "shell/util/CorvaneString.h"

#include <algorithm>
#include <cwctype>

namespace cvn {

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
           c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029;
}

bool IsBlank(std::wstring_view s) {
    return std::all_of(s.begin(), s.end(), IsSpace);
}

std::wstring TrimLeft(std::wstring_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    return std::wstring(s.substr(i));
}

std::wstring TrimRight(std::wstring_view s) {
    size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1])) --n;
    return std::wstring(s.substr(0, n));
}

std::wstring Trim(std::wstring_view s) {
    return TrimLeft(TrimRight(s));
}

std::string SortKeyNoCase(std::wstring_view text) {
    if (text.empty()) return std::string(1, '\0');
    const int length = static_cast<int>(text.size());
    // Most keys fit a small buffer: one call to the system instead of two.
    char buffer[256];
    int bytes = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, text.data(), length,
                                reinterpret_cast<LPWSTR>(buffer), sizeof(buffer), nullptr, nullptr, 0);
    if (bytes > 0) return std::string(buffer, static_cast<size_t>(bytes));
    bytes = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, text.data(), length, nullptr, 0,
                            nullptr, nullptr, 0);
    if (bytes <= 0) return {};
    std::string key(static_cast<size_t>(bytes), '\0');
    ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, text.data(), length,
                    reinterpret_cast<LPWSTR>(key.data()), bytes, nullptr, nullptr, 0);
    return key;
}

int CompareNoCase(std::wstring_view a, std::wstring_view b) {
    int r = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                              b.data(), static_cast<int>(b.size()), nullptr, nullptr, 0);
    if (r == 0) {
        r = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
    }
    return r == 0 ? 0 : r - CSTR_EQUAL;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::wstring MakeLower(std::wstring_view s) {
    if (s.empty()) return {};
    std::wstring out(s);
    int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, s.data(), static_cast<int>(s.size()), out.data(),
                            static_cast<int>(out.size()), nullptr, nullptr, 0);
    if (n != static_cast<int>(s.size())) {
        for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
    }
    return out;
}

std::wstring RemoveChar(std::wstring_view s, wchar_t c) {
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t x : s)
        if (x != c) out.push_back(x);
    return out;
}

std::wstring Replace(std::wstring_view s, std::wstring_view from, std::wstring_view to) {
    if (from.empty()) return std::wstring(s);
    std::wstring out;
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(from, pos);
        if (hit == std::wstring_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

bool StartsWith(std::wstring_view s, std::wstring_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::wstring_view s, std::wstring_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string ToMultiByte(std::wstring_view s, UINT codePage) {
    if (s.empty()) return {};
    int n = ::WideCharToMultiByte(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromMultiByte(std::string_view s, UINT codePage) {
    if (s.empty()) return {};
    int n = ::MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

bool FitsCodePage(std::wstring_view s, UINT codePage) {
    // What comes back from the code page's bytes is what the book would show.
    return FromMultiByte(ToMultiByte(s, codePage), codePage) == s;
}

namespace {
// Length of the longest prefix of `bytes` (at most `limit` bytes) that does not
// end inside a character of the code page.
size_t SafeCut(const std::string& bytes, size_t limit, UINT codePage) {
    if (bytes.size() <= limit) return bytes.size();
    if (codePage == CP_UTF8) {
        size_t n = limit;
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
        return n;
    }
    CPINFO info{};
    UINT cp = codePage == 0 ? ::GetACP() : codePage;
    if (!::GetCPInfo(cp, &info) || info.MaxCharSize < 2) return limit;
    size_t i = 0;
    while (i < limit) {
        size_t step = ::IsDBCSLeadByteEx(cp, static_cast<BYTE>(bytes[i])) ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i;
}
}  // namespace

size_t GetAsMultiByte(std::wstring_view s, char* buffer, size_t size, UINT codePage) {
    if (buffer == nullptr || size == 0) return 0;
    std::string bytes = ToMultiByte(s, codePage);
    size_t n = SafeCut(bytes, size - 1, codePage);
    std::copy_n(bytes.data(), n, buffer);
    buffer[n] = '\0';
    return n;
}

void CopyToField(std::wstring_view s, wchar_t* field, size_t size) {
    if (field == nullptr || size == 0) return;
    size_t n = std::min(s.size(), size - 1);
    std::copy_n(s.data(), n, field);
    field[n] = L'\0';
}

std::wstring FromField(const wchar_t* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != L'\0') ++n;
    return std::wstring(field, n);
}

std::wstring FromField(const char* field, size_t size, UINT codePage) {
    size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return FromMultiByte(std::string_view(field, n), codePage);
}

std::wstring GetWindowTextString(HWND hwnd) {
    int n = ::GetWindowTextLengthW(hwnd);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n) + 1, L'\0');
    int got = ::GetWindowTextW(hwnd, out.data(), n + 1);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
}

void SetWindowTextString(HWND hwnd, const std::wstring& text) {
    ::SetWindowTextW(hwnd, text.c_str());
}

}  // namespace cvn
