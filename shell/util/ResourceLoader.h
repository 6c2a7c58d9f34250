#pragma once
// A resource library loaded by path, and texts by id from it.
#include <windows.h>
#include <string>

#include "shell/util/ScopedHandles.h"

namespace cvn {

// Text `id` of a module's string table; empty when absent.
std::wstring LoadModuleString(HMODULE module, UINT id);

class ResourceLoader {
public:
    ResourceLoader() = default;
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    // Loads the library as data (nothing of it runs); false when it cannot.
    bool LoadDll(const std::wstring& path);
    void Unload() { module_.reset(); }
    std::wstring LoadStringW(UINT id) const;
    HMODULE module() const { return module_.get(); }

private:
    UniqueModule module_;
};

}  // namespace cvn
