#include "tests/program/DroppedFiles.h"

#include <shlobj.h>

namespace testing_support {

bool DropFiles(HWND target, const std::vector<std::wstring>& paths) {
    size_t chars = 1;  // the list's closing NUL
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (memory == nullptr) return false;
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    if (drop == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    // GHND zero-fills: each name's NUL and the final one are already there.
    auto* list = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
    for (const auto& p : paths) {
        p.copy(list, p.size());
        list += p.size() + 1;
    }
    ::GlobalUnlock(memory);
    // Once posted, the memory is the receiver's (DragFinish frees it).
    if (!::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) {
        ::GlobalFree(memory);
        return false;
    }
    return true;
}

}  // namespace testing_support
