#pragma once
// Binding cvnpbdb.dll by name, for the editor's store, the tools, tests and
// benchmarks alike: the calls of both families, records with their buffers,
// and handle records that close their file as the editor would.
#include <windows.h>

#include <string>
#include <vector>

#include "pbdb/client/PbFamilies.h"
#include "pbdb/include/PbRecords.h"

namespace pbdb {

// Loads cvnpbdb.dll by full path (never through the search path) and
// resolves each family on its own: a family is there only when all eleven
// of its names are, its optional calls only where it is. The module is
// unloaded with the object.
class Library {
public:
    Library() : Library(ProgramFolder() + L"cvnpbdb.dll") {}
    explicit Library(const std::wstring& file) : module_(::LoadLibraryW(file.c_str())) {
        if (!module_) return;
        wideAvailable_ = Resolve(module_, wide);
        ansiAvailable_ = Resolve(module_, ansi);
        if (wideAvailable_) Resolve(module_, wideExtras);
        if (ansiAvailable_) Resolve(module_, ansiExtras);
    }
    ~Library() {
        if (module_) ::FreeLibrary(module_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Both families are there.
    bool ok() const { return wideAvailable_ && ansiAvailable_; }
    bool wideAvailable() const { return wideAvailable_; }
    bool ansiAvailable() const { return ansiAvailable_; }

    template <typename F>
    const Calls<F>& calls() const {
        if constexpr (F::kWide) return wide;
        else return ansi;
    }
    template <typename F>
    const Extras<F>& extras() const {
        if constexpr (F::kWide) return wideExtras;
        else return ansiExtras;
    }
    template <typename F>
    bool available() const {
        return F::kWide ? wideAvailable_ : ansiAvailable_;
    }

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
    HMODULE module_ = nullptr;
    bool wideAvailable_ = false;
    bool ansiAvailable_ = false;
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

}  // namespace pbdb
