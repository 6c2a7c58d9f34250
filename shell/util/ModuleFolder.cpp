#include "shell/util/ModuleFolder.h"

#include "shell/util/TextFormat.h"

namespace cvn {

std::wstring GetModuleFolder(HMODULE module) {
    wchar_t buffer[261] = {};
    DWORD n = ::GetModuleFileNameW(module, buffer, 261);
    if (n == 0 || n >= 261) return {};
    std::wstring path(buffer, n);
    size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    return path.substr(0, slash + 1);
}

std::wstring BuildTextLibraryPath(const std::wstring& folder, const std::wstring& language) {
    return FormatText(L"%sCorvane\\%s\\%s\\%s\\%s",
                      {folder, L"Language Data", L"V5.0", language, L"cvntext.dll"});
}

}  // namespace cvn
