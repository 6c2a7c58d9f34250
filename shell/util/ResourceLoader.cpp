#include "shell/util/ResourceLoader.h"

namespace cvn {

std::wstring LoadModuleString(HMODULE module, UINT id) {
    if (module == nullptr) return {};
    // Strings live in blocks of 16 counted UTF-16 strings; block n holds ids
    // 16(n-1) to 16n-1.
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), RT_STRING);
    if (res == nullptr) return {};
    HGLOBAL data = ::LoadResource(module, res);
    if (data == nullptr) return {};
    const auto* p = static_cast<const WCHAR*>(::LockResource(data));
    DWORD bytes = ::SizeofResource(module, res);
    if (p == nullptr) return {};
    const WCHAR* end = p + bytes / sizeof(WCHAR);
    for (UINT i = 0; i < (id & 15); ++i) {
        if (p >= end) return {};
        p += 1 + *p;
    }
    if (p >= end) return {};
    size_t len = *p;
    if (p + 1 + len > end) return {};
    return std::wstring(p + 1, len);
}

bool ResourceLoader::LoadDll(const std::wstring& path) {
    module_.reset(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    return module_.valid();
}

std::wstring ResourceLoader::LoadStringW(UINT id) const {
    return LoadModuleString(module_.get(), id);
}

}  // namespace cvn
