#pragma once
// Another program holding a phonebook's lock, as a hung writer or a backup
// does: a handle of its own with the library's lock byte taken. Byte-range
// locks belong to handles, so a handle of the test process stands for
// another process.
#include <windows.h>

#include <string>

#include "pbdb/win/FileIo.h"  // the lock byte's place

namespace testing_support {

class HeldBookLock {
public:
    explicit HeldBookLock(const std::wstring& path)
        : file_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr)) {
        at_.OffsetHigh = pbdb::kLockOffsetHigh;
        held_ = file_ != INVALID_HANDLE_VALUE && ::LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at_);
    }
    ~HeldBookLock() {
        Release();
        if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    }
    HeldBookLock(const HeldBookLock&) = delete;
    HeldBookLock& operator=(const HeldBookLock&) = delete;

    bool held() const { return held_; }
    // The other program lets go.
    void Release() {
        if (held_) ::UnlockFileEx(file_, 0, 1, 0, &at_);
        held_ = false;
    }

private:
    HANDLE file_;
    OVERLAPPED at_{};
    bool held_ = false;
};

}  // namespace testing_support
