#pragma once
// Binding cvnpbdb.dll by name, the way the editor does, for the tools, tests
// and benchmarks: the calls of both families, records with their buffers,
// and handle records that close their file as the editor would.
#include <windows.h>

#include <string>
#include <vector>

#include "pbdb/include/PbRecords.h"

namespace pbdb {

struct WideCalls {
    WPbCreatePhonebookFn CreatePhonebook = nullptr;
    WPbOpenPhonebookFn OpenPhonebook = nullptr;
    WPbFreePBEFn FreePBE = nullptr;
    WPbFindFirstOrNextFn FindFirstOrNext = nullptr;
    WPbFindFirstOrNext2Fn FindFirstOrNext2 = nullptr;
    WPbAddEntryFn AddEntry = nullptr;
    WPbGetEntryFn GetEntry = nullptr;
    WPbAddToGroupFn AddToGroup = nullptr;
    WPbModifyEntryFn ModifyEntry = nullptr;
    WPbRemoveEntryFn RemoveEntry = nullptr;
    WPbRemoveFromGroupFn RemoveFromGroup = nullptr;
};

struct AnsiCalls {
    PbCreatePhonebookFn CreatePhonebook = nullptr;
    PbOpenPhonebookFn OpenPhonebook = nullptr;
    PbFreePBEFn FreePBE = nullptr;
    PbFindFirstOrNextFn FindFirstOrNext = nullptr;
    PbFindFirstOrNext2Fn FindFirstOrNext2 = nullptr;
    PbAddEntryFn AddEntry = nullptr;
    PbGetEntryFn GetEntry = nullptr;
    PbAddToGroupFn AddToGroup = nullptr;
    PbModifyEntryFn ModifyEntry = nullptr;
    PbRemoveEntryFn RemoveEntry = nullptr;
    PbRemoveFromGroupFn RemoveFromGroup = nullptr;
};

// The optional calls; null where the library has none.
struct WideExtras {
    WPbBeginChangesFn BeginChanges = nullptr;
    WPbEndChangesFn EndChanges = nullptr;
    WPbGetOpenReportFn GetOpenReport = nullptr;
};

struct AnsiExtras {
    PbBeginChangesFn BeginChanges = nullptr;
    PbEndChangesFn EndChanges = nullptr;
    PbGetOpenReportFn GetOpenReport = nullptr;
};

// Loads cvnpbdb.dll from the folder of the running executable, or the
// library file given.
class Library {
public:
    Library() : Library(ProgramFolder() + L"cvnpbdb.dll") {}
    explicit Library(const std::wstring& file) {
        module_ = ::LoadLibraryW(file.c_str());
        if (!module_) return;
        Resolve(wideExtras.BeginChanges, "WPbBeginChanges");
        Resolve(wideExtras.EndChanges, "WPbEndChanges");
        Resolve(wideExtras.GetOpenReport, "WPbGetOpenReport");
        Resolve(ansiExtras.BeginChanges, "PbBeginChanges");
        Resolve(ansiExtras.EndChanges, "PbEndChanges");
        Resolve(ansiExtras.GetOpenReport, "PbGetOpenReport");
        ok_ = Resolve(wide.CreatePhonebook, "WPbCreatePhonebook") & Resolve(wide.OpenPhonebook, "WPbOpenPhonebook") &
              Resolve(wide.FreePBE, "WPbFreePBE") & Resolve(wide.FindFirstOrNext, "WPbFindFirstOrNext") &
              Resolve(wide.FindFirstOrNext2, "WPbFindFirstOrNext2") & Resolve(wide.AddEntry, "WPbAddEntry") &
              Resolve(wide.GetEntry, "WPbGetEntry") & Resolve(wide.AddToGroup, "WPbAddToGroup") &
              Resolve(wide.ModifyEntry, "WPbModifyEntry") & Resolve(wide.RemoveEntry, "WPbRemoveEntry") &
              Resolve(wide.RemoveFromGroup, "WPbRemoveFromGroup") &
              Resolve(ansi.CreatePhonebook, "PbCreatePhonebook") & Resolve(ansi.OpenPhonebook, "PbOpenPhonebook") &
              Resolve(ansi.FreePBE, "PbFreePBE") & Resolve(ansi.FindFirstOrNext, "PbFindFirstOrNext") &
              Resolve(ansi.FindFirstOrNext2, "PbFindFirstOrNext2") & Resolve(ansi.AddEntry, "PbAddEntry") &
              Resolve(ansi.GetEntry, "PbGetEntry") & Resolve(ansi.AddToGroup, "PbAddToGroup") &
              Resolve(ansi.ModifyEntry, "PbModifyEntry") & Resolve(ansi.RemoveEntry, "PbRemoveEntry") &
              Resolve(ansi.RemoveFromGroup, "PbRemoveFromGroup");
    }
    ~Library() {
        if (module_) ::FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool ok() const { return ok_; }
    WideCalls wide;
    AnsiCalls ansi;
    WideExtras wideExtras;
    AnsiExtras ansiExtras;

    static std::wstring ProgramFolder() {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder = path;
        folder.resize(folder.rfind(L'\\') + 1);
        return folder;
    }

private:
    template <typename Fn>
    bool Resolve(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
        return fn != nullptr;
    }
    HMODULE module_ = nullptr;
    bool ok_ = false;
};

// A record with its extra-field buffers and member array, as the editor
// allocates them: five buffers of 60 units, room for `limit` member ids.
template <typename Pbe, typename Char>
class Record {
public:
    explicit Record(int limit = kCurrentEntryLimit)
        : buffers_(kExtraFieldCount, std::vector<Char>(kExtraFieldUnits)), table_(kExtraFieldCount),
          members_(static_cast<size_t>(limit)) {
        for (size_t i = 0; i < buffers_.size(); ++i) table_[i] = buffers_[i].data();
        Clear();
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    void Clear() {
        Pbe blank{};
        pbe = blank;
        pbe.kind = kKindEntry;
        pbe.extraFields = table_.data();
        pbe.members = members_.data();
        for (auto& buffer : buffers_) std::fill(buffer.begin(), buffer.end(), Char(0));
    }
    Char* extra(int index) { return buffers_[index].data(); }
    const uint16_t* members() const { return members_.data(); }
    size_t memberRoom() const { return members_.size(); }

    Pbe pbe;

private:
    std::vector<std::vector<Char>> buffers_;
    std::vector<Char*> table_;
    std::vector<uint16_t> members_;
};

using WideRecord = Record<WidePBE, wchar_t>;
using AnsiRecord = Record<AnsiPBE, char>;

// Handle records that close their file at the end, as the editor does.
struct WideBook {
    WidePhonebookHandle h{};
    WideBook() { h.fileHandle = ~0ull; }
    ~WideBook() { Close(); }
    WideBook(const WideBook&) = delete;
    WideBook& operator=(const WideBook&) = delete;
    bool open() const { return h.signature == kWideSignature && h.fileHandle != ~0ull; }
    void Close() {
        if (h.fileHandle != ~0ull) ::CloseHandle(reinterpret_cast<HANDLE>(h.fileHandle));
        h.fileHandle = ~0ull;
        h.signature = 0;
        h.fileKind = 0;
        h.extraFieldCount = 0;
    }
};

struct AnsiBook {
    AnsiPhonebookHandle h{};
    AnsiBook() { h.fileHandle = ~0u; }
    ~AnsiBook() { Close(); }
    AnsiBook(const AnsiBook&) = delete;
    AnsiBook& operator=(const AnsiBook&) = delete;
    bool open() const { return h.signature == kAnsiSignature && h.fileHandle != ~0u; }
    void Close() {
        if (h.fileHandle != ~0u) ::_lclose(static_cast<HFILE>(h.fileHandle));
        h.fileHandle = ~0u;
        h.signature = 0;
        h.fileKind = 0;
        h.extraFieldCount = 0;
    }
};

}  // namespace pbdb
