#include "pbdb/win/Store.h"

#include "pbdb/core/Result.h"
#include "pbdb/include/PbRecords.h"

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

}  // namespace

int32_t Store::Open(const std::wstring& path, bool readOnly, std::unique_ptr<Store>* out) {
    HANDLE h = ::CreateFileW(path.c_str(), readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ResultFromError(::GetLastError());
    return Finish(h, readOnly, out);
}

int32_t Store::OpenAnsi(const char* path, bool readOnly, std::unique_ptr<Store>* out) {
    HANDLE h = ::CreateFileA(path, readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ResultFromError(::GetLastError());
    return Finish(h, readOnly, out);
}

int32_t Store::Finish(HANDLE h, bool readOnly, std::unique_ptr<Store>* out) {
    std::unique_ptr<Store> store(new Store(h, readOnly));
    int32_t result = store->io_.Identity(&store->identity_) ? store->Reload() : kPbReadFailed;
    if (result != kPbOk) {
        ::CloseHandle(h);  // nothing was handed out yet
        return result;
    }
    *out = std::move(store);
    return kPbOk;
}

int32_t Store::CreateEmpty(const std::wstring& path) {
    // Written aside and moved into place, so a crash never leaves half a file
    // at the path and an existing file is replaced whole or not at all.
    const std::wstring temp = path + L".pbnew~";
    HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ResultFromError(::GetLastError());
    const std::vector<uint8_t> image = pbcore::EmptyFileImage(pbcore::FileKind::Current, NewFileId());
    FileIo io(h);
    const bool written = io.WriteAt(0, image.data(), image.size()) && io.Flush();
    DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(h);
    if (written && !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (!written || error != ERROR_SUCCESS) {
        ::DeleteFileW(temp.c_str());
        return ResultFromError(error);
    }
    return kPbOk;
}

int32_t Store::Reload() {
    valid_ = false;
    // Shared lock: no writer compacts the file while it is read whole.
    std::unique_ptr<FileLock> lock;
    if (!writeLocked_) lock = std::make_unique<FileLock>(io_.handle(), false);
    FileStamp stamp;
    std::vector<uint8_t> bytes;
    if (!io_.Stamp(&stamp)) return kPbReadFailed;
    if (stamp.size > kLargestFile) return kPbDamaged;
    if (!io_.ReadAt(0, static_cast<size_t>(stamp.size), &bytes)) return kPbReadFailed;
    pbcore::BookState state;
    if (pbcore::ReadFileImage(bytes.data(), bytes.size(), &state) != pbcore::kOk) return kPbDamaged;
    state_ = std::move(state);
    stamp_ = stamp;
    valid_ = true;
    compactCheckAt_ = kCompactFloor;
    return kPbOk;
}

int32_t Store::Refresh() {
    FileStamp now;
    if (!io_.Stamp(&now)) return kPbInvalidHandle;
    if (!valid_) return Reload();
    if (now == stamp_) return kPbOk;
    std::vector<uint8_t> head;
    pbcore::HeaderSlot header;
    uint64_t identity = 0;
    if (!io_.ReadAt(0, pbcore::kLogStart, &head) || !io_.Identity(&identity)) return kPbReadFailed;
    if (pbcore::ReadHeader(head.data(), head.size(), &header) != pbcore::kOk) return kPbDamaged;
    // The handle was closed and its value given to another file: this
    // phonebook is gone, and the other file is none of this session's business.
    if (identity != identity_) return kPbInvalidHandle;
    // A compaction, a file written anew or a shorter file: read it all again.
    if (header.fileId != state_.header.fileId || header.epoch != state_.header.epoch || now.size < state_.end)
        return Reload();
    std::vector<uint8_t> tail;
    if (!io_.ReadAt(state_.end, static_cast<size_t>(now.size - state_.end), &tail)) return kPbReadFailed;
    if (pbcore::ApplyFrames(tail.data(), tail.size(), &state_) != pbcore::kOk) return Reload();
    stamp_ = now;
    return kPbOk;
}

// Bytes past the last frame are a write that never finished; they go before
// the next frame is appended, unless a later change hides behind them.
int32_t Store::DropTornTail() {
    if (stamp_.size <= state_.end) return kPbOk;
    std::vector<uint8_t> tail;
    if (!io_.ReadAt(state_.end, static_cast<size_t>(stamp_.size - state_.end), &tail)) return kPbReadFailed;
    if (pbcore::HasLaterFrames(tail.data(), tail.size(), state_)) return kPbDamaged;
    if (!io_.Truncate(state_.end)) return kPbWriteFailed;
    return kPbOk;
}

int32_t Store::Commit(const Planner& plan) {
    if (readOnly_) return kPbAccessDenied;
    FileLock lock(io_.handle(), true);
    if (!lock.held()) return kPbWriteFailed;
    struct Scope {
        bool& flag;
        ~Scope() { flag = false; }
    } scope{writeLocked_ = true};
    if (int32_t result = Refresh(); result != kPbOk) return result;
    pbcore::Change change;
    if (int32_t result = plan(state_.book, &change); result != kPbOk) return result;
    if (change.ops.empty()) return kPbOk;
    if (int32_t result = DropTornTail(); result != kPbOk) return result;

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
    if (!io_.WriteAt(state_.end, bytes.data(), bytes.size())) {
        io_.Truncate(state_.end);
        Reload();
        return kPbWriteFailed;
    }
    state_.end += bytes.size();
    state_.lastSeq = frame.seq;
    io_.Stamp(&stamp_);
    MaybeCompact();
    return kPbOk;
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
    const auto slot = pbcore::EncodeSlot(header);
    const int slotIndex = 1 - state_.slotIndex;
    if (!io_.WriteAt(at, bytes.data(), bytes.size()) || !io_.Flush() ||
        !io_.WriteAt(slotIndex * pbcore::kSlotSize, slot.data(), slot.size()) || !io_.Flush()) {
        // The current header still rules; whatever was written is ignored
        // or cut off before the next change.
        Refresh();
        return;
    }
    state_.header = header;
    state_.slotIndex = slotIndex;
    state_.end = at + bytes.size();
    state_.lastSeq = 0;
    if (atFront) io_.Truncate(state_.end);
    io_.Stamp(&stamp_);
    compactCheckAt_ = kCompactFloor;
}

}  // namespace pbdb
