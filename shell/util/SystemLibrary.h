#pragma once
// A Windows library bound at run time from the system folder only, never
// through the search path, which starts with the program's own folder: for
// the libraries that are not among Windows' Known DLLs and so would be taken
// from beside the program when imported at load time. Freed with the object.
#include <windows.h>

#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"

namespace cvn {

class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name) : module_(LoadSystemLibrary(name)) {}

    bool loaded() const { return module_.valid(); }
    // The function `name` as the pointer type Fn; null when the library or
    // the function is missing.
    template <typename Fn>
    Fn Function(const char* name) const {
        if (!module_) return nullptr;
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module_.get(), name)));
    }

private:
    UniqueModule module_;
};

}  // namespace cvn
