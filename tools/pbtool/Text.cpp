/*
 * Converts text between wide strings and 8-bit code pages through two shared helpers, and reads
 * files and writes output through Win32. ReadWholeFile returns raw bytes, so the caller must still
 * decode them; Print encodes to UTF-8 itself.
 */
#include "tools/pbtool/Text.h"

#include <windows.h>

namespace pbtool {
namespace {

// The first call measures, the second fills: the two UTF-8 bytes of é give n = 1. Win32 rejects a
// length of 0, hence the early return.
std::wstring ToWide(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string FromWide(UINT codePage, const std::wstring& text) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::wstring FromUtf8(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string ToUtf8(const std::wstring& text) { return FromWide(CP_UTF8, text); }
// Characters outside the system's ANSI code page get substituted, so a round trip can lose text.
std::string ToAnsi(const std::wstring& text) { return FromWide(CP_ACP, text); }
std::wstring FromAnsi(const std::string& text) { return ToWide(CP_ACP, text); }

bool ReadWholeFile(const std::wstring& path, std::string* out) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    out->clear();
    char buffer[65536];
    DWORD got = 0;
    // A successful read of 0 bytes means end of file and leaves ok true; after a failed read, out
    // keeps the bytes read so far.
    bool ok = true;
    while ((ok = ::ReadFile(h, buffer, sizeof(buffer), &got, nullptr) != 0) && got > 0) out->append(buffer, got);
    ::CloseHandle(h);
    return ok;
}

void Print(const std::wstring& text) {
    const std::string bytes = ToUtf8(text);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace pbtool
