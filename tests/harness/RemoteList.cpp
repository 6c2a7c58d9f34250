/*
 * Reads and drives a list view that belongs to another process. Messages that carry a pointer need
 * an address valid in that process, so the constructor allocates one block there; each such call
 * writes its structure into the block, sends the message, and copies any result back. Calls with
 * plain numbers go straight to the window. All methods share the one block, so an object serves
 * one call at a time, and ok() should be checked before using the methods that need it.
 */
#include "tests/harness/RemoteList.h"

#include <commctrl.h>

namespace testing_support {

RemoteList::RemoteList(HWND list) : list_(list) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(list, &pid);
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    // If the process could not be opened, memory_ stays null and ok() reports it.
    if (process_) memory_ = ::VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteList::~RemoteList() {
    if (memory_) ::VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
}

int RemoteList::Count() const {
    return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring RemoteList::Cell(int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = 260;
    // The text goes right behind the structure in the block, and the pointer is an address in the
    // list's process. 260 characters take 520 bytes, which fits well within the 4096. The
    // structure is written as laid out here, so both processes must have the same pointer size.
    item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(memory_) + sizeof(LVITEMW));
    ::WriteProcessMemory(process_, memory_, &item, sizeof(item), nullptr);
    ::SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory_));
    // The last character is left out of the read and stays null, so the text is always terminated.
    wchar_t text[260] = {};
    ::ReadProcessMemory(process_, item.pszText, text, sizeof(text) - sizeof(wchar_t), nullptr);
    return text;
}

std::vector<std::wstring> RemoteList::Column(int column) {
    std::vector<std::wstring> out;
    for (int row = 0, n = Count(); row < n; ++row) out.push_back(Cell(row, column));
    return out;
}

std::vector<int> RemoteList::Selected() const {
    std::vector<int> rows;
    int i = -1;
    while ((i = static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, i, LVNI_SELECTED))) != -1) rows.push_back(i);
    return rows;
}

void RemoteList::Select(int row, bool selected) {
    LVITEMW item{};
    // The mask limits the change to the selection; focus and other states of the row stay as they
    // are.
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    ::WriteProcessMemory(process_, memory_, &item, sizeof(item), nullptr);
    ::SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory_));
}

int RemoteList::Top() const {
    return static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
}

// LVM_SCROLL takes pixels, so the distance in rows is multiplied by the height of row 0. With rows
// 18 high and row 4 on top, asking for row 10 scrolls by 6 * 18 = 108; a row above the top gives a
// negative distance and scrolls up. Near the end of the list the scroll stops at the last page.
void RemoteList::ScrollToTop(int row) {
    RECT first{};
    first.left = LVIR_BOUNDS;
    ::WriteProcessMemory(process_, memory_, &first, sizeof(first), nullptr);
    ::SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(memory_));
    ::ReadProcessMemory(process_, memory_, &first, sizeof(first), nullptr);
    ::SendMessageW(list_, LVM_SCROLL, 0, (row - Top()) * (first.bottom - first.top));
}

}  // namespace testing_support
