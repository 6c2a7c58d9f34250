/*
 * Writes the bytes it is given to a new file next to the phonebook and turns paths into full ones.
 * The time is taken once, so only the attempt number tells repeated tries apart; a taken name
 * moves on to the next, up to 99, and other errors end the call. A copy that fails halfway is
 * deleted, and copyPath is set only on success.
 */
#include "pbdb/win/DamagedCopy.h"

#include <windows.h>

#include <cwchar>

#include "pbdb/win/FileIo.h"

namespace pbdb {
namespace {

// "C:\Books\Customers.cpb2" gives "C:\Books\Customers (damaged 2025-01-31 14.05.02).cpb2";
// `attempt` > 1 adds " 2", " 3"... before the closing parenthesis.
std::wstring CopyName(const std::wstring& book, const SYSTEMTIME& t, int attempt) {
    // Without a separator npos + 1 wraps to 0, so the name starts at the first character.
    const size_t nameStart = book.find_last_of(L"\\/") + 1;
    size_t dot = book.rfind(L'.');
    // A dot in a folder name starts no extension: in C:\a.b\Customers the dot is at 4 and the name
    // at 7, so the stamp goes at the end.
    if (dot == std::wstring::npos || dot < nameStart) dot = book.size();
    wchar_t stamp[64] = {};
    std::swprintf(stamp, 64, L" (damaged %04u-%02u-%02u %02u.%02u.%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    std::wstring name = book.substr(0, dot) + stamp;
    if (attempt > 1) name += L" " + std::to_wstring(attempt);
    return name + L")" + book.substr(dot);
}

}  // namespace

int32_t KeepDamagedCopy(const std::wstring& bookPath, const std::vector<uint8_t>& bytes, std::wstring* copyPath) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::wstring name = CopyName(bookPath, now, attempt);
        // The name can be guessed: a link planted under it counts as a taken
        // name and is never followed.
        HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return ResultFromError(error);
        }
        FileIo io(h);
        const bool written = io.WriteAt(0, bytes.data(), bytes.size()) && io.Flush();
        // Read before CloseHandle, which may change the last error.
        const DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
        ::CloseHandle(h);
        if (!written) {
            ::DeleteFileW(name.c_str());
            return ResultFromError(error);
        }
        *copyPath = name;
        return 0;
    }
    return ResultFromError(ERROR_FILE_EXISTS);
}

std::wstring FullPathOf(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // The first call's count includes the terminator, this one's does not, so n reaches needed
    // only when the full path grew in between, as after a change of the current directory.
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

std::wstring FullPathOfAnsi(const char* path) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
    // With length -1 the count n includes the terminator, which must not stay in the string.
    wide.resize(static_cast<size_t>(n - 1));
    return FullPathOf(wide);
}

}  // namespace pbdb
