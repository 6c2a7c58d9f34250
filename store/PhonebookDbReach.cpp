// Whether the open book is still there: the file at its path, on a drive or
// share that answers. A book whose folder or share went away, or that another
// file replaced, gets no more changes; the user is told once. And what the
// user is told when the file refuses a change.
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {

constexpr DWORD kRecheckAfterMs = 500;

bool Identity(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    return file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, info);
}

}  // namespace

bool PhonebookDB::IsReachable() {
    if (lost_) return false;
    if (path_.empty() || !IsFileOpen()) return true;  // nothing open, nothing to lose
    const DWORD now = ::GetTickCount();
    if (reachableAt_ != 0 && now - reachableAt_ < kRecheckAfterMs) return true;
    HANDLE ours = InUse().FileHandle();
    cvn::UniqueHandle atPath(::CreateFileW(path_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION open{}, there{};
    bool same = atPath && Identity(ours, &open) && Identity(atPath.get(), &there) &&
                open.dwVolumeSerialNumber == there.dwVolumeSerialNumber &&
                open.nFileIndexHigh == there.nFileIndexHigh && open.nFileIndexLow == there.nFileIndexLow;
    if (same) {
        reachableAt_ = now ? now : 1;
        return true;
    }
    lost_ = true;
    reporter_->BookUnreachable(path_);
    return false;
}

PhonebookDB::FileStamp PhonebookDB::OpenFileStamp() const {
    FileStamp stamp;
    if (path_.empty() || !IsFileOpen()) return stamp;
    // Size and time only: every search keystroke takes a stamp, and the full
    // handle information also looks up the volume, which costs half a
    // millisecond under Wine.
    HANDLE file = InUse().FileHandle();
    LARGE_INTEGER size{};
    FILETIME written{};
    if (file == INVALID_HANDLE_VALUE || !::GetFileSizeEx(file, &size) ||
        !::GetFileTime(file, nullptr, nullptr, &written)) {
        return stamp;
    }
    stamp.size = static_cast<ULONGLONG>(size.QuadPart);
    stamp.written = (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return stamp;
}

bool PhonebookDB::MayChange() {
    return IsReachable();
}

void PhonebookDB::NoteResult(int32_t result) {
    // The library's own refusals (not found, damaged, full, taken, invalid)
    // are about the book's contents; anything else is the system's word on
    // the file.
    switch (result) {
        case pbdb::kPbOk: case pbdb::kPbNotFound: case pbdb::kPbDamaged: case pbdb::kPbFull:
        case pbdb::kPbDuplicate: case pbdb::kPbInvalidArgument: case -1:
            return;
        default:
            lastFileRefusal_ = result;
    }
}

void PhonebookDB::ReportWriteFailure(StoreResult result) {
    if (result.ok() || result == StoreOutcome::kFull || result == StoreOutcome::kDuplicate || lost_) return;
    // The library passes the system's error code on for what the file refused;
    // a lock another program held too long is its own news: try again.
    if (result == StoreOutcome::kBusy) reporter_->BookBusy(path_);
    else reporter_->ChangeNotWritten(path_, result.code());
}
