#include "tests/pbdb/WriteRecorder.h"

#include <cstring>
#include <map>

#include "tests/harness/Process.h"

namespace pbdb_test {
namespace {

using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using SetEndOfFileFn = BOOL(WINAPI*)(HANDLE);
using FlushFileBuffersFn = BOOL(WINAPI*)(HANDLE);
using CreateFileWFn = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using CreateFileAFn = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

WriteFileFn g_writeFile = nullptr;
SetEndOfFileFn g_setEndOfFile = nullptr;
FlushFileBuffersFn g_flushFileBuffers = nullptr;
CreateFileWFn g_createFileW = nullptr;
CreateFileAFn g_createFileA = nullptr;
bool g_recording = false;
DWORD g_flushError = 0;     // flushes fail with it while it is not 0 ...
size_t g_passingFlushes = 0;  // ... after these many more have worked
std::vector<FileWrite> g_writes;
// Filled even while not recording, because a book may be opened before the recorder whose writes
// are wanted. A handle value that the system reuses gets its new path by overwriting the old one.
std::map<HANDLE, std::wstring> g_paths;  // every handle the library opened, recording or not

// Moving by zero from the current place reports the file pointer without changing it.
uint64_t Position(HANDLE h) {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    ::SetFilePointerEx(h, zero, &at, FILE_CURRENT);
    return static_cast<uint64_t>(at.QuadPart);
}

// Empty for a handle opened before the slots were first patched.
std::wstring PathOf(HANDLE h) {
    auto it = g_paths.find(h);
    return it == g_paths.end() ? std::wstring() : it->second;
}

BOOL WINAPI RecordingWriteFile(HANDLE h, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    // The entry is made before the real call, since that call moves the file pointer past the
    // data. The bytes are copied because the buffer belongs to the caller. A write with an
    // OVERLAPPED goes through unrecorded: its offset would come from that structure, not from the
    // file pointer.
    if (g_recording && !overlapped) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        g_writes.push_back({Position(h), std::vector<uint8_t>(bytes, bytes + size), false, false, PathOf(h)});
    }
    return g_writeFile(h, data, size, written, overlapped);
}

BOOL WINAPI RecordingSetEndOfFile(HANDLE h) {
    // SetEndOfFile cuts at the file pointer, so the position noted here is the file's new length.
    if (g_recording) g_writes.push_back({Position(h), {}, true, false, PathOf(h)});
    return g_setEndOfFile(h);
}

// Recorded once the flush has returned: what was written before is on the disk.
BOOL WINAPI RecordingFlushFileBuffers(HANDLE h) {
    if (g_flushError != 0 && g_passingFlushes == 0) {
        ::SetLastError(g_flushError);
        return FALSE;
    }
    if (g_flushError != 0) --g_passingFlushes;
    const BOOL ok = g_flushFileBuffers(h);
    if (g_recording && ok) g_writes.push_back({0, {}, false, true, PathOf(h)});
    return ok;
}

HANDLE WINAPI RecordingCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                   DWORD disposition, DWORD flags, HANDLE templateFile) {
    HANDLE h = g_createFileW(name, access, share, security, disposition, flags, templateFile);
    if (h != INVALID_HANDLE_VALUE) g_paths[h] = name;
    return h;
}

HANDLE WINAPI RecordingCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                   DWORD disposition, DWORD flags, HANDLE templateFile) {
    HANDLE h = g_createFileA(name, access, share, security, disposition, flags, templateFile);
    if (h != INVALID_HANDLE_VALUE) {
        wchar_t wide[MAX_PATH * 2] = {};
        ::MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH * 2);
        g_paths[h] = wide;
    }
    return h;
}

// The system's functions stay where they are when the library is loaded
// again; a slot already pointing at the recorder keeps it.
template <typename Fn>
void* Take(const char* name, const char* wanted, ULONG_PTR current, Fn& original, Fn replacement) {
    if (std::strcmp(name, wanted) != 0) return nullptr;
    // On a second patch of the same loaded library the slot already holds the recorder. Saving
    // that as the original would make the recorder call itself without end.
    if (current != reinterpret_cast<ULONG_PTR>(replacement)) original = reinterpret_cast<Fn>(current);
    return reinterpret_cast<void*>(replacement);
}

// Points the library's import slots for these calls at the recorders, in
// the library as it is loaded now (a store unloads it with itself).
void Patch() {
    // Loaded here when no call was made yet; it stays for the process.
    HMODULE module = ::GetModuleHandleW(L"cvnpbdb.dll");
    if (!module) module = ::LoadLibraryW((testing_support::BinFolder() + L"cvnpbdb.dll").c_str());
    auto* base = reinterpret_cast<uint8_t*>(module);
    if (!base) return;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import descriptors end with a zeroed one, so a zero Name stops the walk.
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        // Two parallel tables: the loader overwrites the slots with addresses, while this one
        // still has the names. Both must advance together so that a name matches its slot.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            const ULONG_PTR current = slots->u1.Function;
            void* replacement = Take(name, "WriteFile", current, g_writeFile, &RecordingWriteFile);
            if (!replacement) replacement = Take(name, "SetEndOfFile", current, g_setEndOfFile, &RecordingSetEndOfFile);
            if (!replacement)
                replacement = Take(name, "FlushFileBuffers", current, g_flushFileBuffers, &RecordingFlushFileBuffers);
            if (!replacement) replacement = Take(name, "CreateFileW", current, g_createFileW, &RecordingCreateFileW);
            if (!replacement) replacement = Take(name, "CreateFileA", current, g_createFileA, &RecordingCreateFileA);
            if (!replacement) continue;
            // The slot's page may be read-only once the library is loaded, so it is made writable
            // for this one store and then gets its former protection back.
            DWORD old = 0;
            ::VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            ::VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
        }
    }
}

}  // namespace

WriteRecorder::WriteRecorder() {
    Patch();
    g_writes.clear();
    g_recording = true;
}

WriteRecorder::~WriteRecorder() {
    g_recording = false;
    g_flushError = 0;
}

void WriteRecorder::FailFlushes(DWORD error, size_t passing) {
    g_flushError = error;
    g_passingFlushes = passing;
}

bool WriteRecorder::installed() const {
    // True once each of the five imports has been found by name; a missing one would leave gaps in
    // the log.
    return g_writeFile && g_setEndOfFile && g_flushFileBuffers && g_createFileW && g_createFileA;
}

std::vector<FileWrite> WriteRecorder::TakeAll() {
    std::vector<FileWrite> writes;
    writes.swap(g_writes);
    return writes;
}

std::vector<FileWrite> WriteRecorder::Take() {
    std::vector<FileWrite> writes;
    // This empties the log, so the flushes skipped here cannot be fetched afterwards with TakeAll.
    for (FileWrite& w : TakeAll()) {
        if (!w.flush) writes.push_back(std::move(w));
    }
    return writes;
}

// Only entry count - 1 is cut, and prefix must not exceed its size. With a 10-byte file and one
// 4-byte write at offset 10, count 1 and prefix 2 give 12 bytes. A count beyond the list applies
// every write whole.
std::vector<uint8_t> Replay(std::vector<uint8_t> file, const std::vector<FileWrite>& writes, size_t count,
                            size_t prefix) {
    for (size_t i = 0; i < count && i < writes.size(); ++i) {
        const FileWrite& w = writes[i];
        if (w.flush) continue;
        if (w.truncation) {
            file.resize(static_cast<size_t>(w.offset));
            continue;
        }
        const size_t n = i + 1 == count ? prefix : w.bytes.size();
        // A write starting past the end leaves a gap, which resize fills with zeros; this happens
        // even with a prefix of 0.
        if (file.size() < w.offset + n) file.resize(static_cast<size_t>(w.offset) + n);
        std::memcpy(file.data() + w.offset, w.bytes.data(), n);
    }
    return file;
}

}  // namespace pbdb_test
