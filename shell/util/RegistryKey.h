#pragma once
#include <windows.h>
#include <string>

#include "shell/util/ScopedHandles.h"

namespace cvn {

class RegistryKey {
public:
    bool OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access);
    // The string value, or `defaultValue` when it is missing or not a string.
    std::wstring GetStringValue(const std::wstring& name, const std::wstring& defaultValue) const;
    HKEY get() const { return key_.get(); }

private:
    UniqueHKey key_;
};

}  // namespace cvn
