#pragma once
// Files, modules and the visual theme, as the program asks about them.
#include <windows.h>
#include <string>
#include <vector>

#include "shell/util/ScopedHandles.h"

namespace cvn {

class OperatingSystem {
public:
    OperatingSystem() = default;
    OperatingSystem(const OperatingSystem&) = delete;
    OperatingSystem& operator=(const OperatingSystem&) = delete;

    static bool FileExists(const std::wstring& path);
    // Loads a library by full path; the object keeps it until UnloadModule or
    // its destruction. Null when it cannot be loaded.
    HMODULE LoadModule(const std::wstring& path, DWORD flags = 0);
    // Loads a Windows library by name from the system folder only, never
    // through the search path.
    HMODULE LoadSystemModule(const wchar_t* name);
    void UnloadModule(HMODULE module);
    // Whether visual styles are on for this program.
    static bool IsUiThemeEnabled();

private:
    std::vector<UniqueModule> modules_;
};

// A system library by name from the system folder (caller frees it).
HMODULE LoadSystemLibrary(const wchar_t* name);

// After this call, a library loaded by name alone comes from the system
// folder only, never from the program's folder or the current one. The
// program's first call; libraries of its own it loads by full path.
bool LimitLibrarySearchToSystemFolder();

// The system's own words for an error code, in the user's language; empty
// when the system has none.
std::wstring SystemErrorText(DWORD error);

}  // namespace cvn
