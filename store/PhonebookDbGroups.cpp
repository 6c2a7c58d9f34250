// Groups: reading one into the current record, its members, creating,
// renaming and giving it members.
#include <cstdlib>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {
// Group rows carry brackets that AppendItemFromRecord puts around the name; the stored name has
// none, so "[Sales]" is stored as "Sales".
std::wstring WithoutBrackets(const std::wstring& name) {
    return cvn::RemoveChar(cvn::RemoveChar(name, L'['), L']');
}
}  // namespace

bool PhonebookDB::LoadGroup(uint16_t groupId) {
    if (!CurrentRecord()) AllocateCurrentRecord();
    StoreRecord& current = *CurrentRecord();
    current.Clear();
    return GetEntry(current, L"", L"", groupId).ok();
}

void PhonebookDB::ListGroupMembers(ItemList& list) {
    list.reserve(200);
    list.clear();
    StoreRecord* current = CurrentRecord();
    if (!BindLibrary() || !current || current->memberCount() == 0) return;
    StoreRecord record(useWide_);
    InitRecord(record);
    // Never read past the room of the member array, whatever the count says.
    size_t count = std::min<size_t>(current->memberCount(), current->memberRoom());
    for (size_t i = 0; i < count; ++i) {
        record.Clear();
        if (GetEntry(record, L"", L"", current->members()[i]).ok() && record.kind() == kKindEntry) {
            AppendItemFromRecord(list, record);
        }
    }
}

bool PhonebookDB::AddGroup(std::wstring& name, uint16_t* newId, bool showMessages) {
    if (newId) *newId = 0;
    if (!CurrentRecord()) AllocateCurrentRecord();
    StoreRecord& current = *CurrentRecord();
    current.Clear();
    if (!name.empty()) {
        current.SetName(WithoutBrackets(name));
        current.setKind(kKindGroup);
        if (!AddEntry(current, showMessages).ok()) return false;
        if (newId) *newId = static_cast<uint16_t>(current.id());
        return true;
    }
    name = app::Text(txt::NewGroup);
    std::srand(::GetTickCount());
    for (;;) {
        current.SetName(cvn::FormatText(L"%s%u", {name, static_cast<unsigned>(std::rand())}));
        current.setKind(kKindGroup);
        const StoreResult result = AddEntry(current, showMessages);
        if (result.ok()) {
            if (newId) *newId = static_cast<uint16_t>(current.id());
            return true;
        }
        if (result != StoreOutcome::kDuplicate) return false;
    }
}

bool PhonebookDB::RenameGroup(const std::wstring& newName) {
    if (newName.empty()) return true;
    std::wstring bare = WithoutBrackets(newName);
    int32_t result = -1;
    if (!MayChange()) return false;  // the user has been told
    if (BindLibrary() && InUse().available()) {
        if (!CurrentRecord()) AllocateCurrentRecord();
        StoreRecord& current = *CurrentRecord();
        current.SetName(bare);
        result = 0;
        InUse().Modify(static_cast<uint16_t>(current.id()), current, &result);
    }
    if (result == 0) return true;
    // A refusal for any reason is said: the old name stays in the file.
    reporter_->GroupNotRenamed(bare, StoreResult::Of(result) == StoreOutcome::kDuplicate);
    return false;
}

bool PhonebookDB::AddToGroup(uint16_t groupId, const std::wstring& name, const std::wstring& fax) {
    if (name.empty() || fax.empty() || !BindLibrary()) return false;
    StoreRecord record(useWide_);
    InitRecord(record);
    record.Clear();
    bool added = false;
    if (GetEntry(record, name, fax, kIdByName).ok() && record.kind() == kKindEntry) {
        added = CallAddToGroup(groupId, static_cast<uint16_t>(record.id())).ok();
    }
    if (!CurrentRecord()) AllocateCurrentRecord();
    GetEntry(*CurrentRecord(), L"", L"", groupId);
    return added;
}

bool PhonebookDB::AddGroupMembers(uint16_t groupId, const ItemList& items) {
    if (!CurrentRecord() || items.empty()) return false;
    for (const ItemPtr& item : items) {
        // Each by the entry it stands for, its id.
        if (!item || item->IsGroup() || !CallAddToGroup(groupId, static_cast<uint16_t>(item->id)).ok()) return false;
    }
    GetEntry(*CurrentRecord(), L"", L"", groupId);
    return true;
}

StoreResult PhonebookDB::ChangeMembership(bool add, uint16_t groupId, uint16_t entryId) {
    if (!BindLibrary()) return StoreResult::Invalid();
    if (!MayChange()) return StoreResult::Gone();
    int32_t code = -1;
    if (add) InUse().AddToGroup(groupId, entryId, &code);
    else InUse().RemoveFromGroup(groupId, entryId, &code);
    NoteResult(code);
    return StoreResult::Of(code);
}

StoreResult PhonebookDB::CallAddToGroup(uint16_t groupId, uint16_t entryId) {
    return ChangeMembership(true, groupId, entryId);
}

StoreResult PhonebookDB::CallRemoveFromGroup(uint16_t groupId, uint16_t entryId) {
    return ChangeMembership(false, groupId, entryId);
}
