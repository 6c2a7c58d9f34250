#pragma once
// A list view of another process read as accessibility tools read it:
// LVM_GETITEMTEXTW into memory of the list's own process.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

class RemoteList {
public:
    explicit RemoteList(HWND list);
    ~RemoteList();
    RemoteList(const RemoteList&) = delete;
    RemoteList& operator=(const RemoteList&) = delete;

    bool ok() const { return memory_ != nullptr; }
    int Count() const;
    std::wstring Cell(int row, int column);
    std::vector<std::wstring> Column(int column);
    // The rows selected, in order.
    std::vector<int> Selected() const;
    void Select(int row, bool selected);
    int Top() const;
    // Scrolls so that `row` is the top row.
    void ScrollToTop(int row);

private:
    static constexpr SIZE_T kSize = 4096;
    HWND list_;
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
};

}  // namespace testing_support
