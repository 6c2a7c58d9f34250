#pragma once
// One open phonebook file as the library keeps it between calls: the records
// read from it and where the reading stopped. Every call first brings this
// up to date with the file, so a change made through another handle (or
// another process) is seen at once; every change is one frame appended
// under the write lock and flushed to the disk before the call returns,
// unless the caller groups changes, which then cost one flush at the end.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pbdb/core/LogImage.h"
#include "pbdb/win/FileIo.h"

namespace pbdb {

class Store {
public:
    // Opens the file and reads it; the handle goes to the caller, who closes it.
    static int32_t Open(const std::wstring& path, bool readOnly, std::unique_ptr<Store>* out);
    static int32_t OpenAnsi(const char* path, bool readOnly, std::unique_ptr<Store>* out);
    // Writes a new, empty current-format phonebook in place of whatever is at path.
    static int32_t CreateEmpty(const std::wstring& path);

    HANDLE handle() const { return io_.handle(); }
    uint64_t identity() const { return identity_; }
    bool readOnly() const { return readOnly_; }
    // The kind the file was opened as. A file that another program turns
    // into another kind is no longer this phonebook: every call through the
    // handle is refused from then on (a caller's records are sized for the
    // kind it was told of).
    pbcore::FileKind kind() const { return kind_; }
    const pbcore::Phonebook& book() const { return state_.book; }

    // Brings the records up to date with the file; waits at most
    // `lockWaitMs` for another program that holds it while it must be read whole.
    int32_t Refresh(DWORD lockWaitMs = kLockWaitMs);
    // Plans a change on fresh records under the write lock, applies it and
    // appends it to the file.
    using Planner = std::function<int32_t(const pbcore::Phonebook&, pbcore::Change*)>;
    int32_t Commit(const Planner& plan);

    // Changes between these are flushed once, at the outermost end. A crash
    // inside may lose the group's changes, never one made before it.
    int32_t BeginChanges();
    int32_t EndChanges();

    // Opened for writing: when changes behind a break in the log are
    // unreadable, keeps a copy of the file as it is beside it and makes the
    // break the end of the log, so the user hears of it once, at this open.
    int32_t KeepDamageAside();

    // Whether changes behind a break in the log were found unreadable since
    // the file was opened, and the full path of the copy of the file as it
    // was then (empty when none was needed or the handle is read-only).
    bool damageFound() const { return damageFound_; }
    const std::wstring& keptCopy() const { return keptCopy_; }

private:
    Store(HANDLE h, bool readOnly, std::wstring path) : io_(h), readOnly_(readOnly), path_(std::move(path)) {}
    static int32_t Finish(HANDLE h, bool readOnly, std::wstring path, std::unique_ptr<Store>* out);
    int32_t Reload(DWORD lockWaitMs = kLockWaitMs);
    int32_t Reload(std::vector<uint8_t>* bytes, DWORD lockWaitMs = kLockWaitMs);  // keeps the bytes read
    int32_t DropTornTail(bool* reloaded);
    int32_t SetAsideDamage();
    int32_t Flush();
    void WriteMark();
    // The same mark in the header's own sector too, so that no older mark
    // there claims more than the log holds.
    void WriteMarkBothPlaces();
    void MaybeCompact();

    FileIo io_;
    bool readOnly_;
    std::wstring path_;            // full path, for the name of a kept copy
    pbcore::FileKind kind_ = pbcore::FileKind::Current;
    bool opened_ = false;          // the first read is done: kind_ holds
    bool kindChanged_ = false;
    uint64_t identity_ = 0;
    FileStamp stamp_;
    pbcore::BookState state_;
    uint64_t compactCheckAt_ = 0;  // log bytes at which compaction is considered again
    bool writeLocked_ = false;     // inside Commit, which holds the exclusive lock
    bool valid_ = false;           // the records match the file; cleared when a reload fails
    int groupDepth_ = 0;           // nested BeginChanges not yet ended
    bool markWritten_ = false;     // a mark of this epoch was written since the last flush
    bool markOnDisk_ = false;      // a mark of this epoch has been flushed
    bool damageFound_ = false;
    std::wstring keptCopy_;
};

}  // namespace pbdb
