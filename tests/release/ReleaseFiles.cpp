/*
 * Locates the build's output through an environment variable and reads folders and files back in a
 * form that tests can compare directly. The paths start from ReleaseDir, which the folder and
 * installer paths extend. ShippedEntries states what should be there and TreeOf lists what is
 * there; both give relative names, end folders in a backslash and sort the same way, so a plain ==
 * compares them. Failures come back as empty values or false, and nothing is cached between calls.
 */
#include "tests/release/ReleaseFiles.h"

#include <windows.h>

#include <algorithm>

namespace release_test {

std::wstring ReleaseDir() {
    wchar_t value[MAX_PATH] = {};
    DWORD n = ::GetEnvironmentVariableW(L"PB_RELEASE_DIR", value, MAX_PATH);
    // The call returns 0 when the variable is unset and the needed size when the buffer is too
    // short, so a value of MAX_PATH or more counts as unset too.
    std::wstring dir = n > 0 && n < MAX_PATH ? value : L"";
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    return dir;
}

// With PB_RELEASE_DIR unset this is a bare relative name, so tests check ReleaseDir first.
std::wstring ReleaseFolder() { return ReleaseDir() + L"CorvanePhonebook"; }

std::wstring SetupProgram() { return ReleaseDir() + L"CorvanePhonebookSetup.exe"; }

std::vector<std::wstring> ShippedEntries() {
    std::vector<std::wstring> entries = {
        L"Corvane\\",
        L"Corvane\\Language Data\\",
        L"Corvane\\Language Data\\V5.0\\",
        L"Corvane\\Language Data\\V5.0\\en-US\\",
        L"Corvane\\Language Data\\V5.0\\en-US\\cvntext.dll",
        L"Corvane\\Language Data\\V5.0\\he-IL\\",
        L"Corvane\\Language Data\\V5.0\\he-IL\\cvntext.dll",
        L"README.txt",
        L"cvnpbdb.dll",
        L"pbtool.exe",
        L"phonebook.exe",
    };
    std::sort(entries.begin(), entries.end());
    return entries;
}

namespace {
// `relative` is empty or ends in a backslash, so it can be joined to a name as it is.
void Walk(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& out) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((root + L"\\" + relative + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out.push_back(relative + name + L"\\");
            Walk(root, relative + name + L"\\", out);
        } else {
            out.push_back(relative + name);
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}
}  // namespace

std::vector<std::wstring> TreeOf(const std::wstring& root) {
    std::vector<std::wstring> out;
    Walk(root, L"", out);
    std::sort(out.begin(), out.end());
    return out;
}

bool FileExists(const std::wstring& path) {
    DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
    DWORD a = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included: without the first
    // test a missing path would pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    ::CloseHandle(h);
    return bytes;
}

}  // namespace release_test
