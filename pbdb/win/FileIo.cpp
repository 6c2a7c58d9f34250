/*
 * Carries out file access on a borrowed Windows handle: stamps and identity to recognize a file,
 * transfers at a given offset, and a byte-range lock. Transfers first move the handle's file
 * pointer, which all users of that handle share, so calls on one handle must not overlap. The lock
 * is separate: transfers do not take it, so the caller must hold a FileLock around them.
 */
#include "pbdb/win/FileIo.h"

#include <winternl.h>

#include "pbdb/include/PbRecords.h"

namespace pbdb {
namespace {


// Under Wine, GetFileInformationByHandle also asks for the volume serial and
// costs milliseconds; the index number alone is one fstat.
using QueryInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
// Looked up once and kept in a static; a null result makes Identity fail rather than crash.
QueryInformationFile NtQuery() {
    static const auto query = reinterpret_cast<QueryInformationFile>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    return query;
}

}  // namespace

bool FileIo::Stamp(FileStamp* out) const {
    LARGE_INTEGER size{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileSizeEx(h_, &size) || !::GetFileInformationByHandleEx(h_, FileBasicInfo, &basic, sizeof(basic)))
        return false;
    out->size = static_cast<uint64_t>(size.QuadPart);
    // Folds two times into one value. The shift keeps equal times from cancelling out: without it,
    // a change time equal to the write time would give 0 for every file.
    out->changeTime = basic.ChangeTime.QuadPart ^ (basic.LastWriteTime.QuadPart << 1);
    return true;
}

bool FileIo::Identity(uint64_t* out) const {
    const QueryInformationFile query = NtQuery();
    IO_STATUS_BLOCK io{};
    LARGE_INTEGER index{};
    constexpr auto kInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);
    if (!query || query(h_, &io, &index, sizeof(index), kInternalInformation) != 0) return false;
    *out = static_cast<uint64_t>(index.QuadPart);
    return true;
}

// Seek-then-transfer: positioned transfers with OVERLAPPED cost ten times
// more under Wine.
bool FileIo::Seek(uint64_t offset) const {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(h_, at, nullptr, FILE_BEGIN) != 0;
}

// Reaching the end of the file is not a failure: asked for 100 bytes with 40 left, it returns true
// and shrinks the buffer to 40. Callers must check the size.
bool FileIo::ReadAt(uint64_t offset, size_t size, std::vector<uint8_t>* out) const {
    out->resize(size);
    if (!Seek(offset)) return false;
    size_t done = 0;
    while (done < size) {
        // ReadFile takes a 32-bit count, so a transfer goes in pieces of at most 1 GiB.
        DWORD chunk = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
        DWORD got = 0;
        if (!::ReadFile(h_, out->data() + done, chunk, &got, nullptr)) return false;
        if (got == 0) break;
        done += got;
    }
    out->resize(done);
    return true;
}

// Unlike ReadAt, a transfer of nothing is a failure, which also keeps the loop from running
// forever. After a failure, earlier pieces may already be in the file.
bool FileIo::WriteAt(uint64_t offset, const uint8_t* data, size_t size) const {
    if (!Seek(offset)) return false;
    size_t done = 0;
    while (done < size) {
        DWORD chunk = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
        DWORD put = 0;
        if (!::WriteFile(h_, data + done, chunk, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

bool FileIo::Truncate(uint64_t size) const { return Seek(size) && ::SetEndOfFile(h_); }

bool FileIo::Flush() const { return ::FlushFileBuffers(h_) != 0; }

// Tries at least once, even with a wait of 0. It ends held, busy, or neither when locking fails
// for another reason, so callers must not take "not held" to mean busy.
FileLock::FileLock(HANDLE h, bool exclusive, DWORD waitMs) : h_(h) {
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    const ULONGLONG deadline = ::GetTickCount64() + waitMs;
    DWORD pause = 1;
    for (;;) {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        if (::LockFileEx(h_, flags, 0, 1, 0, &at)) {
            held_ = true;
            return;
        }
        // Only another handle's lock is worth waiting for; a file system
        // without locks is read and written as before.
        if (::GetLastError() != ERROR_LOCK_VIOLATION) return;
        if (::GetTickCount64() >= deadline) {
            busy_ = true;
            return;
        }
        ::Sleep(pause);
        // Pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, so a short lock is noticed quickly and a
        // long one costs little polling.
        pause = pause < 32 ? pause * 2 : 50;
    }
}

// Unlocks the same single byte the constructor locked; the ranges must match exactly.
FileLock::~FileLock() {
    if (!held_) return;
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    ::UnlockFileEx(h_, 0, 1, 0, &at);
}

// Meant for a call that has already failed, so even an error of 0 comes out as a failure;
// ERROR_ACCESS_DENIED, for one, passes through unchanged.
int32_t ResultFromError(DWORD error) {
    if (error == ERROR_SUCCESS || error == static_cast<DWORD>(kPbFull) || error == static_cast<DWORD>(kPbDuplicate))
        return ERROR_GEN_FAILURE;
    return static_cast<int32_t>(error);
}

}  // namespace pbdb
