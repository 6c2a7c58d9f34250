#pragma once
// Positioned reads and writes on a file handle the library does not own
// (the editor closes it), the file's change stamp, and the write lock that
// keeps two handles on one file from interleaving their changes.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace pbdb {

struct FileStamp {
    uint64_t size = 0;
    int64_t changeTime = 0;
    bool operator==(const FileStamp&) const = default;
};

class FileIo {
public:
    explicit FileIo(HANDLE h) : h_(h) {}
    HANDLE handle() const { return h_; }

    bool Stamp(FileStamp* out) const;
    // The file's identity on its volume; changes when the handle value is reused.
    bool Identity(uint64_t* out) const;
    bool ReadAt(uint64_t offset, size_t size, std::vector<uint8_t>* out) const;
    bool WriteAt(uint64_t offset, const uint8_t* data, size_t size) const;
    bool Truncate(uint64_t size) const;
    bool Flush() const;

private:
    bool Seek(uint64_t offset) const;
    HANDLE h_;
};

// The byte the lock below takes, far past any phonebook's data.
constexpr DWORD kLockOffsetHigh = 0x40000000;
// How long a call waits for another program's lock before it gives up busy.
constexpr DWORD kLockWaitMs = 5000;
// How long a listing waits: its caller (a window that looks at the book
// every second) can read again later, and must not freeze meanwhile; a
// change another program makes holds the lock for a few milliseconds.
constexpr DWORD kListingLockWaitMs = 100;

// Holds a byte-range lock far past the data for its lifetime: exclusive for
// a writer, shared for a reader that needs the whole file at once. Waits for
// a lock another handle holds at most `waitMs` (a hung program, a backup
// holding the file), then is not held and says busy.
class FileLock {
public:
    FileLock(HANDLE h, bool exclusive, DWORD waitMs = kLockWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return held_; }
    bool busy() const { return busy_; }

private:
    HANDLE h_;
    bool held_ = false;
    bool busy_ = false;
};

// A result code from a system error, never one of the codes with a meaning
// of their own (0, 16, 18).
int32_t ResultFromError(DWORD error);

}  // namespace pbdb
