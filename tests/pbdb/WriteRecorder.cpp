#include "tests/pbdb/WriteRecorder.h"

#include <cstring>

namespace pbdb_test {
namespace {

using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using SetEndOfFileFn = BOOL(WINAPI*)(HANDLE);

WriteFileFn g_writeFile = nullptr;
SetEndOfFileFn g_setEndOfFile = nullptr;
bool g_recording = false;
std::vector<FileWrite> g_writes;

uint64_t Position(HANDLE h) {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    ::SetFilePointerEx(h, zero, &at, FILE_CURRENT);
    return static_cast<uint64_t>(at.QuadPart);
}

BOOL WINAPI RecordingWriteFile(HANDLE h, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (g_recording && !overlapped) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        g_writes.push_back({Position(h), std::vector<uint8_t>(bytes, bytes + size), false});
    }
    return g_writeFile(h, data, size, written, overlapped);
}

BOOL WINAPI RecordingSetEndOfFile(HANDLE h) {
    if (g_recording) g_writes.push_back({Position(h), {}, true});
    return g_setEndOfFile(h);
}

// Points the library's import slots for the two calls at the recorders.
void Patch() {
    if (g_writeFile) return;
    auto* base = reinterpret_cast<uint8_t*>(::GetModuleHandleW(L"cvnpbdb.dll"));
    if (!base) return;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            void* replacement = nullptr;
            if (std::strcmp(name, "WriteFile") == 0) {
                g_writeFile = reinterpret_cast<WriteFileFn>(slots->u1.Function);
                replacement = reinterpret_cast<void*>(&RecordingWriteFile);
            } else if (std::strcmp(name, "SetEndOfFile") == 0) {
                g_setEndOfFile = reinterpret_cast<SetEndOfFileFn>(slots->u1.Function);
                replacement = reinterpret_cast<void*>(&RecordingSetEndOfFile);
            }
            if (!replacement) continue;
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

WriteRecorder::~WriteRecorder() { g_recording = false; }

bool WriteRecorder::installed() const { return g_writeFile != nullptr && g_setEndOfFile != nullptr; }

std::vector<FileWrite> WriteRecorder::Take() {
    std::vector<FileWrite> writes;
    writes.swap(g_writes);
    return writes;
}

std::vector<uint8_t> Replay(std::vector<uint8_t> file, const std::vector<FileWrite>& writes, size_t count,
                            size_t prefix) {
    for (size_t i = 0; i < count && i < writes.size(); ++i) {
        const FileWrite& w = writes[i];
        if (w.truncation) {
            file.resize(static_cast<size_t>(w.offset));
            continue;
        }
        const size_t n = i + 1 == count ? prefix : w.bytes.size();
        if (file.size() < w.offset + n) file.resize(static_cast<size_t>(w.offset) + n);
        std::memcpy(file.data() + w.offset, w.bytes.data(), n);
    }
    return file;
}

}  // namespace pbdb_test
