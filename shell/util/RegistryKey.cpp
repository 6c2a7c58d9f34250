#include "shell/util/RegistryKey.h"

#include <vector>

namespace cvn {

bool RegistryKey::OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    LSTATUS rc = ::RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    key_.reset(rc == ERROR_SUCCESS ? key : nullptr);
    return key_.valid();
}

std::wstring RegistryKey::GetStringValue(const std::wstring& name, const std::wstring& defaultValue) const {
    if (!key_) return defaultValue;
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return defaultValue;
    }
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()),
                           &size) != ERROR_SUCCESS) {
        return defaultValue;
    }
    buffer.back() = L'\0';  // stored strings need not be terminated
    return std::wstring(buffer.data());
}

}  // namespace cvn
