#pragma once
// The eleven functions of one family of the storage library, in slot order.
// The wide family's names begin with "WPb", the ANSI family's with "Pb".
#include <windows.h>

#include "store/StorageRecords.h"

template <typename CreateFn, typename OpenFn, typename FreeFn, typename FindFn, typename Find2Fn, typename AddFn,
          typename GetFn, typename AddToGroupFn, typename ModifyFn, typename RemoveFn, typename RemoveFromGroupFn>
struct StorageFunctionTable {
    CreateFn CreatePhonebook = nullptr;
    OpenFn OpenPhonebook = nullptr;
    FreeFn FreePBE = nullptr;
    FindFn FindFirstOrNext = nullptr;
    Find2Fn FindFirstOrNext2 = nullptr;
    AddFn AddEntry = nullptr;
    GetFn GetEntry = nullptr;
    AddToGroupFn AddToGroup = nullptr;
    ModifyFn ModifyEntry = nullptr;
    RemoveFn RemoveEntry = nullptr;
    RemoveFromGroupFn RemoveFromGroup = nullptr;

    // Resolves every slot from `module`; true only when all eleven exist.
    bool Resolve(HMODULE module, bool wide) {
        static const char* const kNames[11] = {"PbCreatePhonebook", "PbOpenPhonebook", "PbFreePBE",
                                               "PbFindFirstOrNext", "PbFindFirstOrNext2", "PbAddEntry",
                                               "PbGetEntry", "PbAddToGroup", "PbModifyEntry",
                                               "PbRemoveEntry", "PbRemoveFromGroup"};
        FARPROC slots[11] = {};
        for (int i = 0; i < 11; ++i) {
            char name[32] = "W";
            lstrcpynA(wide ? name + 1 : name, kNames[i], 30);
            slots[i] = ::GetProcAddress(module, name);
            if (slots[i] == nullptr) return false;
        }
        Assign(CreatePhonebook, slots[0]);
        Assign(OpenPhonebook, slots[1]);
        Assign(FreePBE, slots[2]);
        Assign(FindFirstOrNext, slots[3]);
        Assign(FindFirstOrNext2, slots[4]);
        Assign(AddEntry, slots[5]);
        Assign(GetEntry, slots[6]);
        Assign(AddToGroup, slots[7]);
        Assign(ModifyEntry, slots[8]);
        Assign(RemoveEntry, slots[9]);
        Assign(RemoveFromGroup, slots[10]);
        return true;
    }

private:
    template <typename Fn>
    static void Assign(Fn& slot, FARPROC address) {
        slot = reinterpret_cast<Fn>(address);
    }
};

using WideStorageTable =
    StorageFunctionTable<pbdb::WPbCreatePhonebookFn, pbdb::WPbOpenPhonebookFn, pbdb::WPbFreePBEFn,
                         pbdb::WPbFindFirstOrNextFn, pbdb::WPbFindFirstOrNext2Fn, pbdb::WPbAddEntryFn,
                         pbdb::WPbGetEntryFn, pbdb::WPbAddToGroupFn, pbdb::WPbModifyEntryFn,
                         pbdb::WPbRemoveEntryFn, pbdb::WPbRemoveFromGroupFn>;
using AnsiStorageTable =
    StorageFunctionTable<pbdb::PbCreatePhonebookFn, pbdb::PbOpenPhonebookFn, pbdb::PbFreePBEFn,
                         pbdb::PbFindFirstOrNextFn, pbdb::PbFindFirstOrNext2Fn, pbdb::PbAddEntryFn,
                         pbdb::PbGetEntryFn, pbdb::PbAddToGroupFn, pbdb::PbModifyEntryFn, pbdb::PbRemoveEntryFn,
                         pbdb::PbRemoveFromGroupFn>;

// The optional calls of one family, each found by name on its own: an
// earlier library has none of them, and the editor then does without.
template <typename BeginFn, typename EndFn, typename ReportFn>
struct StorageExtras {
    BeginFn BeginChanges = nullptr;    // changes until EndChanges reach the disk together
    EndFn EndChanges = nullptr;
    ReportFn GetOpenReport = nullptr;  // what the last open found: damage, and the copy kept of it

    void Resolve(HMODULE module, bool wide) {
        const char* prefix = wide ? "W" : "";
        BeginChanges = Find<BeginFn>(module, prefix, "PbBeginChanges");
        EndChanges = Find<EndFn>(module, prefix, "PbEndChanges");
        GetOpenReport = Find<ReportFn>(module, prefix, "PbGetOpenReport");
    }

private:
    template <typename Fn>
    static Fn Find(HMODULE module, const char* prefix, const char* name) {
        char full[40] = {};
        lstrcpynA(full, prefix, 2);
        lstrcatA(full, name);
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, full)));
    }
};

using WideStorageExtras = StorageExtras<pbdb::WPbBeginChangesFn, pbdb::WPbEndChangesFn, pbdb::WPbGetOpenReportFn>;
using AnsiStorageExtras = StorageExtras<pbdb::PbBeginChangesFn, pbdb::PbEndChangesFn, pbdb::PbGetOpenReportFn>;
