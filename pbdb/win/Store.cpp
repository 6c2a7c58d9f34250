#include "pbdb/win/Store.h"

#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Result.h"
#include "pbdb/client/NewFileBeside.h"
#include "pbdb/include/PbRecords.h"
#include "pbdb/win/DamagedCopy.h"

namespace pbdb {
namespace {

constexpr uint64_t kLargestFile = 256ull << 20;
constexpr uint64_t kCompactFloor = 256u << 10;   // smaller logs are never compacted
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

uint64_t NewFileId() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    uint64_t x = static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(::GetCurrentProcessId()) << 40) ^
                 ::GetTickCount64();
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

// Marks the exclusive lock as held for the lifetime of the scope.
struct WriteLockScope {
    explicit WriteLockScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~WriteLockScope() { flag_ = false; }
    WriteLockScope(const WriteLockScope&) = delete;
    WriteLockScope& operator=(const WriteLockScope&) = delete;
    bool& flag_;
};

}  // namespace

int32_t Store::Open(const std::wstring& path, bool readOnly, std::unique_ptr<Store>* out) {
    HANDLE h = ::CreateFileW(path.c_str(), readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ResultFromError(::GetLastError());
    return Finish(h, readOnly, FullPathOf(path), out);
}

int32_t Store::OpenAnsi(const char* path, bool readOnly, std::unique_ptr<Store>* out) {
    HANDLE h = ::CreateFileA(path, readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ResultFromError(::GetLastError());
    return Finish(h, readOnly, FullPathOfAnsi(path), out);
}

int32_t Store::Finish(HANDLE h, bool readOnly, std::wstring path, std::unique_ptr<Store>* out) {
    std::unique_ptr<Store> store(new Store(h, readOnly, std::move(path)));
    const int32_t result = store->io_.Identity(&store->identity_) ? store->Reload() : kPbReadFailed;
    if (result != kPbOk) {
        ::CloseHandle(h);  // nothing was handed out yet
        return result;
    }
    *out = std::move(store);
    return kPbOk;
}

int32_t Store::CreateEmpty(const std::wstring& path) {
    // Written aside under a new name of its own and moved into place, so a
    // crash never leaves half a file at the path, an existing file is
    // replaced whole or not at all, and nothing is written through a link.
    pbfile::NewFileBeside temp(path, GENERIC_READ | GENERIC_WRITE);
    if (!temp.valid()) return ResultFromError(temp.error());
    const std::vector<uint8_t> image = pbcore::CleanImage(pbcore::Phonebook(pbcore::FileKind::Current), NewFileId());
    if (!FileIo(temp.handle()).WriteAt(0, image.data(), image.size())) return ResultFromError(::GetLastError());
    const DWORD error = temp.MoveIntoPlace(true);
    return error == ERROR_SUCCESS ? kPbOk : ResultFromError(error);
}

int32_t Store::Reload(DWORD lockWaitMs) {
    std::vector<uint8_t> bytes;
    return Reload(&bytes, lockWaitMs);
}

int32_t Store::Reload(std::vector<uint8_t>* bytes, DWORD lockWaitMs) {
    valid_ = false;
    // Shared lock: no writer compacts the file while it is read whole.
    std::unique_ptr<FileLock> lock;
    if (!writeLocked_) lock = std::make_unique<FileLock>(io_.handle(), false, lockWaitMs);
    if (lock && lock->busy()) return kPbBusy;
    if (kindChanged_) return kPbInvalidHandle;
    FileStamp stamp;
    if (!io_.Stamp(&stamp)) return kPbReadFailed;
    if (stamp.size > kLargestFile) return kPbDamaged;
    if (!io_.ReadAt(0, static_cast<size_t>(stamp.size), bytes)) return kPbReadFailed;
    // The size again: the file may have grown while it was read.
    if (bytes->size() > kLargestFile) return kPbDamaged;
    pbcore::BookState state;
    if (pbcore::ReadFileImage(bytes->data(), bytes->size(), &state) != pbcore::kOk) return kPbDamaged;
    if (opened_ && state.header.kind != kind_) {
        kindChanged_ = true;
        return kPbInvalidHandle;
    }
    kind_ = state.header.kind;
    opened_ = true;
    if (state.header.epoch != state_.header.epoch || state.header.fileId != state_.header.fileId) {
        markOnDisk_ = false;
        markWritten_ = false;
    }
    state_ = std::move(state);
    stamp_ = stamp;
    valid_ = true;
    compactCheckAt_ = kCompactFloor;
    if (state_.damaged) damageFound_ = true;
    return kPbOk;
}

int32_t Store::Refresh(DWORD lockWaitMs) {
    if (kindChanged_) return kPbInvalidHandle;
    FileStamp now;
    if (!io_.Stamp(&now)) return kPbInvalidHandle;
    if (!valid_) return Reload(lockWaitMs);
    if (now == stamp_) return kPbOk;
    // What another handle appended is read under the same cap as a whole file.
    if (now.size > kLargestFile) return kPbDamaged;
    std::vector<uint8_t> head;
    pbcore::HeaderSlot header;
    uint64_t identity = 0;
    if (!io_.ReadAt(0, pbcore::kLogStart, &head) || !io_.Identity(&identity)) return kPbReadFailed;
    if (pbcore::ReadHeader(head.data(), head.size(), &header) != pbcore::kOk) return kPbDamaged;
    // The handle was closed and its value given to another file: this
    // phonebook is gone, and the other file is none of this session's business.
    if (identity != identity_) return kPbInvalidHandle;
    if (header.kind != kind_) {
        kindChanged_ = true;
        return kPbInvalidHandle;
    }
    // A compaction, a file written anew or a shorter file: read it all again.
    if (header.fileId != state_.header.fileId || header.epoch != state_.header.epoch || now.size < state_.end)
        return Reload(lockWaitMs);
    std::vector<uint8_t> tail;
    if (!io_.ReadAt(state_.end, static_cast<size_t>(now.size - state_.end), &tail)) return kPbReadFailed;
    if (pbcore::ApplyFrames(tail.data(), tail.size(), &state_) != pbcore::kOk) return Reload(lockWaitMs);
    stamp_ = now;
    return kPbOk;
}

int32_t Store::KeepDamageAside() {
    if (!state_.damaged || readOnly_) return kPbOk;
    FileLock lock(io_.handle(), true);
    if (!lock.held()) return lock.busy() ? kPbBusy : kPbWriteFailed;
    const WriteLockScope scope(writeLocked_);
    return SetAsideDamage();
}

// Under the exclusive lock: reads the file again and, when changes behind a
// break in the log are unreadable, keeps a copy of the file as it is before
// the break becomes the end of the log. A read-only handle only notes it.
int32_t Store::SetAsideDamage() {
    std::vector<uint8_t> bytes;
    if (int32_t result = Reload(&bytes); result != kPbOk) return result;
    if (!state_.damaged || readOnly_) return kPbOk;
    std::wstring copy;
    if (int32_t result = KeepDamagedCopy(path_, bytes, &copy); result != kPbOk) return result;
    keptCopy_ = copy;
    // The mark goes back to the last change read before the log is cut, so
    // that no later crash takes the new end for damage once more.
    if (int32_t result = Flush(); result != kPbOk) return result;
    WriteMarkBothPlaces();
    if (int32_t result = Flush(); result != kPbOk) return result;
    if (!io_.Truncate(state_.end)) return kPbWriteFailed;
    if (int32_t result = Flush(); result != kPbOk) return result;
    state_.tail = {};
    state_.damaged = false;
    io_.Stamp(&stamp_);
    return kPbOk;
}

// Bytes past the last frame are a write that never finished; they go before
// the next frame is appended. When whole changes lie behind them, they are
// either damage, kept aside first, or the unfinished end of a group.
int32_t Store::DropTornTail(bool* reloaded) {
    *reloaded = false;
    if (stamp_.size <= state_.end && !state_.damaged) return kPbOk;
    bool laterFrames = state_.damaged;
    if (!laterFrames) {
        std::vector<uint8_t> tail;
        if (!io_.ReadAt(state_.end, static_cast<size_t>(stamp_.size - state_.end), &tail)) return kPbReadFailed;
        const pbcore::LogTail described = pbcore::DescribeTail(tail.data(), tail.size(), state_);
        laterFrames = described.laterFrames > 0 || described.unexamined;
    }
    if (laterFrames) {
        *reloaded = true;
        if (int32_t result = SetAsideDamage(); result != kPbOk) return result;
    }
    if (stamp_.size <= state_.end) return kPbOk;
    // Cut for good before the next frame goes where the old bytes were: a
    // crash must not leave the new frame followed by an old one that fits.
    if (!io_.Truncate(state_.end)) return kPbWriteFailed;
    if (int32_t result = Flush(); result != kPbOk) return result;
    io_.Stamp(&stamp_);
    return kPbOk;
}

int32_t Store::Flush() {
    if (!io_.Flush()) return kPbWriteFailed;
    if (markWritten_) markOnDisk_ = true;
    markWritten_ = false;
    return kPbOk;
}

// Written after a flush only, so it never claims more than is on the disk;
// it reaches the disk itself with the next flush.
void Store::WriteMark() {
    const auto mark = pbcore::EncodeMark({state_.header.epoch, state_.lastSeq, state_.header.fileId});
    if (io_.WriteAt(pbcore::MarkPosition(state_.slotIndex), mark.data(), mark.size())) markWritten_ = true;
}

void Store::WriteMarkBothPlaces() {
    WriteMark();
    const auto mark = pbcore::EncodeMark({state_.header.epoch, state_.lastSeq, state_.header.fileId});
    const uint64_t own = static_cast<uint64_t>(state_.slotIndex) * pbcore::kSlotSize + pbcore::kMarkOffset;
    if (!io_.WriteAt(own, mark.data(), mark.size())) markWritten_ = false;
}

int32_t Store::Commit(const Planner& plan) {
    if (readOnly_) return kPbAccessDenied;
    FileLock lock(io_.handle(), true);
    if (!lock.held()) return lock.busy() ? kPbBusy : kPbWriteFailed;
    const WriteLockScope scope(writeLocked_);
    if (int32_t result = Refresh(); result != kPbOk) return result;
    pbcore::Change change;
    if (int32_t result = plan(state_.book, &change); result != kPbOk) return result;
    if (change.ops.empty()) return kPbOk;
    bool reloaded = false;
    if (int32_t result = DropTornTail(&reloaded); result != kPbOk) return result;
    if (reloaded) {
        // Planned again on the records as read whole.
        change = {};
        if (int32_t result = plan(state_.book, &change); result != kPbOk) return result;
        if (change.ops.empty()) return kPbOk;
    }

    // Apply checks every rule; a refusal of the first operation leaves the
    // records as they were, anything later means they must be read again.
    for (size_t i = 0; i < change.ops.size(); ++i) {
        if (int32_t result = state_.book.Apply(change.ops[i]); result != pbcore::kOk) {
            if (i > 0) Reload();
            return result;
        }
    }
    state_.book.SetNextId(change.nextId);
    const pbcore::Frame frame{state_.header.epoch, state_.lastSeq + 1, change.nextId, std::move(change.ops)};
    const std::vector<uint8_t> bytes = pbcore::EncodeFrame(frame, kind());
    const bool written = io_.WriteAt(state_.end, bytes.data(), bytes.size());
    // Acknowledged means on the disk; inside a group, at its end.
    if (!written || (groupDepth_ == 0 && Flush() != kPbOk)) {
        io_.Truncate(state_.end);
        Reload();
        return kPbWriteFailed;
    }
    state_.end += bytes.size();
    state_.lastSeq = frame.seq;
    if (groupDepth_ == 0) WriteMark();
    io_.Stamp(&stamp_);
    MaybeCompact();
    return kPbOk;
}

int32_t Store::BeginChanges() {
    if (readOnly_) return kPbAccessDenied;
    // A group that could not begin is no group: the changes after it are
    // each flushed as they are made.
    if (groupDepth_ > 0 || markOnDisk_) {
        ++groupDepth_;
        return kPbOk;
    }
    // Without a mark on the disk, a crash inside the group could not be told
    // from damage: the mark the file holds, or a new one, is flushed first.
    FileLock lock(io_.handle(), true);
    if (!lock.held()) return lock.busy() ? kPbBusy : kPbWriteFailed;
    const WriteLockScope scope(writeLocked_);
    if (int32_t result = Refresh(); result != kPbOk) return result;
    if (int32_t result = Flush(); result != kPbOk) return result;
    if (state_.marked) {
        markOnDisk_ = true;
    } else {
        WriteMark();
        const int32_t result = Flush();  // the mark, once written, is on the disk now
        io_.Stamp(&stamp_);
        if (result != kPbOk) return result;
    }
    ++groupDepth_;
    return kPbOk;
}

int32_t Store::EndChanges() {
    if (groupDepth_ == 0) return kPbOk;
    if (--groupDepth_ > 0) return kPbOk;
    // The group's changes reach the disk whatever else holds the file.
    if (int32_t result = Flush(); result != kPbOk) return result;
    // The mark follows the group to the disk at once: were it lost, damage
    // among the group's changes could be taken for an unfinished group. It
    // needs the lock (another handle may be compacting into its sector);
    // without it the changes are on the disk all the same.
    FileLock lock(io_.handle(), true);
    if (!lock.held()) return lock.busy() ? kPbOk : kPbWriteFailed;
    const WriteLockScope scope(writeLocked_);
    WriteMark();
    const int32_t result = Flush();
    io_.Stamp(&stamp_);
    return result;
}

// The log is rewritten as one snapshot once it is mostly history. The
// snapshot goes where it overwrites nothing the current header needs (the
// free space before the log, else the end), is flushed, and only then does
// the other header slot point at it; a crash anywhere leaves one valid header.
void Store::MaybeCompact() {
    const uint64_t logBytes = state_.end - state_.header.base;
    if (logBytes < compactCheckAt_) return;
    pbcore::Frame snapshot{state_.header.epoch + 1, 0, state_.book.nextId(), {}};
    for (uint8_t kind : {pbcore::kEntry, pbcore::kGroup}) {
        for (const auto& [id, record] : state_.book.records()) {
            if (record.kind == kind) snapshot.ops.push_back({pbcore::Op::kPut, record});
        }
    }
    const std::vector<uint8_t> bytes = pbcore::EncodeFrame(snapshot, kind());
    if (logBytes < 2 * bytes.size() + kCompactFloor / 4) {
        compactCheckAt_ = 2 * bytes.size() + kCompactFloor / 4;
        return;
    }
    const bool atFront = pbcore::kLogStart + bytes.size() <= state_.header.base;
    const uint64_t at = atFront ? pbcore::kLogStart : state_.end;
    pbcore::HeaderSlot header = state_.header;
    header.epoch = snapshot.epoch;
    header.base = at;
    // The new slot carries the new epoch's first mark in the same sector.
    const int slotIndex = 1 - state_.slotIndex;
    std::vector<uint8_t> sector(pbcore::kMarkOffset + pbcore::kMarkBytes, 0);
    const auto slot = pbcore::EncodeSlot(header);
    const auto mark = pbcore::EncodeMark({header.epoch, 0, header.fileId});
    std::copy(slot.begin(), slot.end(), sector.begin());
    std::copy(mark.begin(), mark.end(), sector.begin() + pbcore::kMarkOffset);
    if (!io_.WriteAt(at, bytes.data(), bytes.size()) || Flush() != kPbOk ||
        !io_.WriteAt(slotIndex * pbcore::kSlotSize, sector.data(), sector.size()) || Flush() != kPbOk) {
        // The current header still rules; whatever was written is ignored
        // or cut off before the next change.
        Refresh();
        return;
    }
    state_.header = header;
    state_.slotIndex = slotIndex;
    state_.end = at + bytes.size();
    state_.lastSeq = 0;
    markOnDisk_ = true;
    if (atFront) io_.Truncate(state_.end);
    io_.Stamp(&stamp_);
    compactCheckAt_ = kCompactFloor;
}

}  // namespace pbdb
