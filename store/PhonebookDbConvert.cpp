// Copying an old-format phonebook into a new current-format file beside it.
#include <unordered_map>

#include "pbdb/client/NewFileBeside.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {

// The source with its extension replaced by "cpb2", or with ".cpb2" added
// when its file name has none. Only a dot in the file name starts an
// extension: a dot in a folder name (C:\fax.books\faxbook) is part of the
// folder, and the new book belongs beside the old one.
std::wstring TargetPathOf(const std::wstring& source) {
    const size_t nameStart = source.find_last_of(L"\\/:") + 1;  // npos + 1 == 0: no folder part
    const size_t dot = source.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart) return source + L".cpb2";
    return source.substr(0, dot + 1) + L"cpb2";
}

// The file at `path` (first match of a directory search), if any.
bool FindExisting(const std::wstring& path, DWORD* attributes) {
    WIN32_FIND_DATAW data{};
    if (!cvn::UniqueFind(::FindFirstFileW(path.c_str(), &data))) return false;
    *attributes = data.dwFileAttributes;
    return true;
}

// Adds the entry `id` of `from` to `to`, its texts copied whole from record
// to record; its id in `to`, or 0 when it was not added.
uint16_t CopyEntry(PhonebookDB& from, StoreRecord& source, uint16_t id, PhonebookDB& to, StoreRecord& target) {
    source.Clear();
    if (!from.GetEntry(source, L"", L"", id).ok() || source.kind() != kKindEntry) return 0;
    target.Clear();
    target.CopyTextsFrom(source);
    return to.AddEntry(target, false).ok() ? static_cast<uint16_t>(target.id()) : 0;
}

}  // namespace

std::wstring ConversionTargetPath(const std::wstring& source) {
    return TargetPathOf(source);
}

bool PhonebookDB::ConvertToCurrentFormat() {
    if (path_.empty()) return false;
    bool opened = Open(path_);
    bool convertible = opened && !readOnly_ && !currentFormat_;
    Close();
    if (!convertible) return false;

    const std::wstring source = path_;
    const std::wstring target = TargetPathOf(source);
    path_ = target;

    DWORD attributes = 0;
    if (FindExisting(target, &attributes)) {
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            reporter_->ConversionTargetReadOnly();
            return false;
        }
        if (!reporter_->ReplaceConversionTarget()) return false;
        if (!::DeleteFileW(target.c_str())) return false;
    }

    // The new book is built under a new name of its own beside the target
    // and takes the target's name only when complete: a conversion that
    // fails or is cut short never leaves a file that a later open would take
    // for a finished one, and nothing is written through a planted link.
    bool result = false;
    TakeFileRefusal();
    {
        pbfile::NewFileBeside building(target);
        building.Close();  // the library writes it; meanwhile the name stays taken
        if (!building.valid()) lastFileRefusal_ = static_cast<int32_t>(building.error());
        ItemList items;
        if (building.valid()) {
            PhonebookDB old;
            old.setReporter(reporter_);
            old.IsLibraryPresent();
            if (old.Open(source, {.readOnly = true})) {
                old.SetSearchText(L"");
                // A listing that could not read the old book (another program
                // holds it) would make a new book without its records.
                const StoreResult listing = old.ListEntries(items, true);
                if (!listing.ok()) lastFileRefusal_ = listing.code();
                if (listing.ok() && Create(building.path())) {
                    result = true;
                    // Written as one: the new book takes its name only when whole anyway.
                    ChangesInOneGo inOneGo(*this);
                    StoreRecord record(true);
                    InitRecord(record);
                    std::unique_ptr<StoreRecord> oldRecord = old.MakeRecord();
                    // Every entry first: a group may name members listed after it.
                    // The members are then each entry's id in the new book.
                    std::unordered_map<uint16_t, uint16_t> newIdOf;
                    for (const ItemPtr& item : items) {
                        if (!result) break;
                        if (!item || item->IsGroup()) continue;
                        const uint16_t id = static_cast<uint16_t>(item->id);
                        const uint16_t added = CopyEntry(old, *oldRecord, id, *this, record);
                        result = added != 0;
                        newIdOf[id] = added;
                    }
                    for (const ItemPtr& item : items) {
                        if (!result) break;
                        if (!item || !item->IsGroup()) continue;
                        result = old.LoadGroup(static_cast<uint16_t>(item->id));
                        if (!result) break;
                        ItemList members;
                        old.ListGroupMembers(members);
                        // The name as stored, whole: the bracketed item name is cut.
                        std::wstring name = old.CurrentRecord()->Name();
                        uint16_t groupId = 0;
                        result = AddGroup(name, &groupId, false);
                        for (const ItemPtr& member : members) {
                            if (!result) break;
                            auto newId = newIdOf.find(static_cast<uint16_t>(member->id));
                            result = newId != newIdOf.end() && CallAddToGroup(groupId, newId->second).ok();
                        }
                    }
                }
                old.Close();
            }
        }
        Close();
        items.clear();
        if (result) {
            const DWORD error = building.MoveIntoPlace(true);
            result = error == ERROR_SUCCESS;
            if (!result) lastFileRefusal_ = static_cast<int32_t>(error);
        }
    }  // a new book that did not take its name is deleted here, before the user is told
    const StoreResult refusal = TakeFileRefusal();
    if (!result && !refusal.ok()) {
        // The disk or the drive refused the new book: say so, with its reason.
        reporter_->ConversionNotWritten(source, refusal.code());
    }
    path_ = target;
    return result;
}
