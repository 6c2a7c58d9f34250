#include "shell/services/Settings.h"

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/RegistryValues.h"
#include "shell/util/ScopedHandles.h"

LONG WriteDwordSetting(const std::wstring& subkey, const std::wstring& valueName, DWORD value) {
    const std::wstring path = L"Software\\Corvane\\" + subkey;
    HKEY opened = nullptr;
    LONG result = ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_SET_VALUE, &opened);
    if (result == ERROR_FILE_NOT_FOUND) {
        result = ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    }
    cvn::UniqueHKey key(result == ERROR_SUCCESS ? opened : nullptr);
    if (key) {
        result = cvn::reg::WriteDword(key.get(), valueName.c_str(), value);
    }
    return result;
}

void WriteWindowSizeSetting(HWND mainWindow) {
    RECT outer{};
    ::GetWindowRect(mainWindow, &outer);
    const std::wstring subkey = app::Text(txt::WindowClassName);
    WriteDwordSetting(subkey, L"InitSize_X", static_cast<DWORD>(outer.right - outer.left));
    WriteDwordSetting(subkey, L"InitSize_Y", static_cast<DWORD>(outer.bottom - outer.top));
}
