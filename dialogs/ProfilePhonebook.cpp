/*
 * Asks the system for the profile folder of the user this process runs as, and returns an empty
 * path as soon as one step fails.
 */
#include "dialogs/ProfilePhonebook.h"

#include <windows.h>

#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"

std::wstring GetProfilePhonebookPath() {
    // userenv from the system folder only, never through the search path.
    cvn::UniqueModule userenv(cvn::LoadSystemLibrary(L"userenv.dll"));
    if (!userenv) return {};
    using Fn = BOOL(WINAPI*)(HANDLE, LPWSTR, LPDWORD);
    auto getProfileFolder = reinterpret_cast<Fn>(::GetProcAddress(userenv.get(), "GetUserProfileDirectoryW"));
    if (getProfileFolder == nullptr) return {};
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    cvn::UniqueHandle token(rawToken);
    wchar_t folder[261] = {};
    // One less than the buffer holds, so its zeroed last element still ends the text.
    DWORD size = 260;
    if (!getProfileFolder(token.get(), folder, &size) || folder[0] == L'\0') return {};
    return std::wstring(folder) + L"\\My Documents\\default.pb";
}
