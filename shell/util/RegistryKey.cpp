#include "shell/util/RegistryKey.h"

#include <optional>

#include "shell/util/RegistryValues.h"

namespace cvn {

bool RegistryKey::OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    LSTATUS rc = ::RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    key_.reset(rc == ERROR_SUCCESS ? key : nullptr);
    return key_.valid();
}

std::wstring RegistryKey::GetStringValue(const std::wstring& name, const std::wstring& defaultValue) const {
    if (!key_) return defaultValue;
    std::optional<std::wstring> value = reg::ReadString(key_.get(), name.c_str());
    return value ? std::move(*value) : defaultValue;
}

}  // namespace cvn
