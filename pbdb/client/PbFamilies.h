#pragma once
// The two families of cvnpbdb.dll as a caller sees them: what tells them
// apart (records, texts, file handles, the prefix of their names) in one
// traits type each, their calls in one table type, and how a table is
// resolved from the loaded library by name.
#include <windows.h>

#include <string>

#include "pbdb/include/PbRecords.h"

namespace pbdb {

struct WideFamily {
    using Handle = WidePhonebookHandle;
    using Pbe = WidePBE;
    using Char = wchar_t;
    using Fragment = WideFragment;
    using CreateFn = WPbCreatePhonebookFn;
    using OpenFn = WPbOpenPhonebookFn;
    using FreeFn = WPbFreePBEFn;
    using FindFn = WPbFindFirstOrNextFn;
    using Find2Fn = WPbFindFirstOrNext2Fn;
    using AddFn = WPbAddEntryFn;
    using GetFn = WPbGetEntryFn;
    using AddToGroupFn = WPbAddToGroupFn;
    using ModifyFn = WPbModifyEntryFn;
    using RemoveFn = WPbRemoveEntryFn;
    using RemoveFromGroupFn = WPbRemoveFromGroupFn;
    using BeginChangesFn = WPbBeginChangesFn;
    using EndChangesFn = WPbEndChangesFn;
    using OpenReportFn = WPbGetOpenReportFn;
    using FindResultFn = WPbGetFindResultFn;

    static constexpr bool kWide = true;
    static constexpr const char* kPrefix = "W";
    static constexpr uint16_t kSignature = kWideSignature;
    static constexpr uint64_t kNoFile = ~uint64_t{0};

    static HANDLE FileHandle(const Handle& h) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h.fileHandle)); }
    static void CloseFile(const Handle& h) { ::CloseHandle(FileHandle(h)); }
};

struct AnsiFamily {
    using Handle = AnsiPhonebookHandle;
    using Pbe = AnsiPBE;
    using Char = char;
    using Fragment = AnsiFragment;
    using CreateFn = PbCreatePhonebookFn;
    using OpenFn = PbOpenPhonebookFn;
    using FreeFn = PbFreePBEFn;
    using FindFn = PbFindFirstOrNextFn;
    using Find2Fn = PbFindFirstOrNext2Fn;
    using AddFn = PbAddEntryFn;
    using GetFn = PbGetEntryFn;
    using AddToGroupFn = PbAddToGroupFn;
    using ModifyFn = PbModifyEntryFn;
    using RemoveFn = PbRemoveEntryFn;
    using RemoveFromGroupFn = PbRemoveFromGroupFn;
    using BeginChangesFn = PbBeginChangesFn;
    using EndChangesFn = PbEndChangesFn;
    using OpenReportFn = PbGetOpenReportFn;
    using FindResultFn = PbGetFindResultFn;

    static constexpr bool kWide = false;
    static constexpr const char* kPrefix = "";
    static constexpr uint16_t kSignature = kAnsiSignature;
    static constexpr uint32_t kNoFile = ~uint32_t{0};

    // A 32-bit handle value, sign-extended as _lclose takes it.
    static HANDLE FileHandle(const Handle& h) {
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(static_cast<int32_t>(h.fileHandle)));
    }
    static void CloseFile(const Handle& h) { ::_lclose(static_cast<HFILE>(h.fileHandle)); }
};

// The eleven calls of family F; the family is there only when all eleven are.
template <typename F>
struct Calls {
    typename F::CreateFn CreatePhonebook = nullptr;
    typename F::OpenFn OpenPhonebook = nullptr;
    typename F::FreeFn FreePBE = nullptr;
    typename F::FindFn FindFirstOrNext = nullptr;
    typename F::Find2Fn FindFirstOrNext2 = nullptr;
    typename F::AddFn AddEntry = nullptr;
    typename F::GetFn GetEntry = nullptr;
    typename F::AddToGroupFn AddToGroup = nullptr;
    typename F::ModifyFn ModifyEntry = nullptr;
    typename F::RemoveFn RemoveEntry = nullptr;
    typename F::RemoveFromGroupFn RemoveFromGroup = nullptr;
};

// The optional calls of family F, each found on its own; null where the
// library has none (an earlier library has none of them).
template <typename F>
struct Extras {
    typename F::BeginChangesFn BeginChanges = nullptr;  // changes until EndChanges reach the disk together
    typename F::EndChangesFn EndChanges = nullptr;
    typename F::OpenReportFn GetOpenReport = nullptr;   // what the last open found: damage, and the copy kept
    typename F::FindResultFn GetFindResult = nullptr;   // why the last listing step ended: read, or busy, gone...
};

using WideCalls = Calls<WideFamily>;
using AnsiCalls = Calls<AnsiFamily>;
using WideExtras = Extras<WideFamily>;
using AnsiExtras = Extras<AnsiFamily>;

namespace detail {
template <typename Fn>
bool Find(HMODULE module, const char* prefix, const char* name, Fn& fn) {
    const std::string full = std::string(prefix) + name;
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, full.c_str())));
    return fn != nullptr;
}
}  // namespace detail

// Resolves the eleven calls of F; true only when all of them exist, else
// the table is left empty.
template <typename F>
bool Resolve(HMODULE module, Calls<F>& c) {
    const char* p = F::kPrefix;
    using detail::Find;
    const bool all = Find(module, p, "PbCreatePhonebook", c.CreatePhonebook) &&
                     Find(module, p, "PbOpenPhonebook", c.OpenPhonebook) && Find(module, p, "PbFreePBE", c.FreePBE) &&
                     Find(module, p, "PbFindFirstOrNext", c.FindFirstOrNext) &&
                     Find(module, p, "PbFindFirstOrNext2", c.FindFirstOrNext2) &&
                     Find(module, p, "PbAddEntry", c.AddEntry) && Find(module, p, "PbGetEntry", c.GetEntry) &&
                     Find(module, p, "PbAddToGroup", c.AddToGroup) &&
                     Find(module, p, "PbModifyEntry", c.ModifyEntry) &&
                     Find(module, p, "PbRemoveEntry", c.RemoveEntry) &&
                     Find(module, p, "PbRemoveFromGroup", c.RemoveFromGroup);
    if (!all) c = {};
    return all;
}

template <typename F>
void Resolve(HMODULE module, Extras<F>& e) {
    const char* p = F::kPrefix;
    detail::Find(module, p, "PbBeginChanges", e.BeginChanges);
    detail::Find(module, p, "PbEndChanges", e.EndChanges);
    detail::Find(module, p, "PbGetOpenReport", e.GetOpenReport);
    detail::Find(module, p, "PbGetFindResult", e.GetFindResult);
}

// Closes the file of a handle record, if any, and marks the record closed.
template <typename F>
void CloseBook(typename F::Handle& h) {
    if (h.fileHandle != F::kNoFile) F::CloseFile(h);
    h.fileHandle = F::kNoFile;
    h.signature = 0;
    h.fileKind = 0;
    h.extraFieldCount = 0;
}

// A handle record of family F that closes its file at the end, as the editor does.
template <typename F>
struct Book {
    typename F::Handle h{};
    Book() { h.fileHandle = F::kNoFile; }
    ~Book() { Close(); }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    bool open() const { return h.signature == F::kSignature && h.fileHandle != F::kNoFile; }
    void Close() { CloseBook<F>(h); }
};

using WideBook = Book<WideFamily>;
using AnsiBook = Book<AnsiFamily>;

}  // namespace pbdb
