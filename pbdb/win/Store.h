#pragma once
// One open phonebook file as the library keeps it between calls: the records
// read from it and where the reading stopped. Every call first brings this
// up to date with the file, so a change made through another handle (or
// another process) is seen at once; every change is one frame appended
// under the write lock and in the file before the call returns.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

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
    pbcore::FileKind kind() const { return state_.header.kind; }
    const pbcore::Phonebook& book() const { return state_.book; }

    // Brings the records up to date with the file.
    int32_t Refresh();
    // Plans a change on fresh records under the write lock, applies it and
    // appends it to the file.
    using Planner = std::function<int32_t(const pbcore::Phonebook&, pbcore::Change*)>;
    int32_t Commit(const Planner& plan);

private:
    Store(HANDLE h, bool readOnly) : io_(h), readOnly_(readOnly) {}
    static int32_t Finish(HANDLE h, bool readOnly, std::unique_ptr<Store>* out);
    int32_t Reload();
    int32_t DropTornTail();
    void MaybeCompact();

    FileIo io_;
    bool readOnly_;
    uint64_t identity_ = 0;
    FileStamp stamp_;
    pbcore::BookState state_;
    uint64_t compactCheckAt_ = 0;  // log bytes at which compaction is considered again
    bool writeLocked_ = false;     // inside Commit, which holds the exclusive lock
    bool valid_ = false;           // the records match the file; cleared when a reload fails
};

}  // namespace pbdb
