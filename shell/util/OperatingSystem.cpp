#include "shell/util/OperatingSystem.h"

#include <algorithm>

#include "shell/util/ScopedHandles.h"

namespace cvn {

HMODULE LoadSystemLibrary(const wchar_t* name) {
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

bool LimitLibrarySearchToSystemFolder() {
    return ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

bool OperatingSystem::FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HMODULE OperatingSystem::LoadModule(const std::wstring& path, DWORD flags) {
    HMODULE m = ::LoadLibraryExW(path.c_str(), nullptr, flags);
    if (m) modules_.emplace_back(m);
    return m;
}

HMODULE OperatingSystem::LoadSystemModule(const wchar_t* name) {
    HMODULE m = LoadSystemLibrary(name);
    if (m) modules_.emplace_back(m);
    return m;
}

void OperatingSystem::UnloadModule(HMODULE module) {
    auto it = std::find_if(modules_.begin(), modules_.end(), [&](const UniqueModule& m) { return m.get() == module; });
    if (it != modules_.end()) modules_.erase(it);
}

bool OperatingSystem::IsUiThemeEnabled() {
    UniqueModule uxtheme(LoadSystemLibrary(L"uxtheme.dll"));
    if (!uxtheme) return false;
    using BoolFn = BOOL(WINAPI*)();
    auto isThemeActive = reinterpret_cast<BoolFn>(::GetProcAddress(uxtheme.get(), "IsThemeActive"));
    auto isAppThemed = reinterpret_cast<BoolFn>(::GetProcAddress(uxtheme.get(), "IsAppThemed"));
    return isThemeActive && isAppThemed && isThemeActive() && isAppThemed();
}

std::wstring SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
                               0, nullptr);
    const UniqueLocalMemory<wchar_t> owned(text);
    return n ? std::wstring(text, n) : std::wstring();
}

}  // namespace cvn
