#pragma once
#include <windows.h>
#include <string>

namespace cvn {

// Folder of a module's file, with its trailing backslash; the program's own
// executable when no module is given. Empty when the name has no backslash.
std::wstring GetModuleFolder(HMODULE module = nullptr);

// <folder>Corvane\Language Data\V5.0\<language>\cvntext.dll
std::wstring BuildTextLibraryPath(const std::wstring& folder, const std::wstring& language);

}  // namespace cvn
