#include "exchange/BookExchange.h"

#include <unordered_map>

#include "model/Phonebook.h"
#include "model/RowData.h"
#include "model/StoredEntry.h"
#include "shell/util/CorvaneString.h"

namespace {

// Every record of the book, whatever the main window's search shows.
bool ListWholeBook(CPhonebook& model, ItemList& items) {
    PhonebookDB& store = model.store();
    store.SetSearchText(L"");
    const bool read = store.ListEntries(items, true).ok();
    store.SetSearchText(model.searchText());
    return read;
}

std::wstring GroupName(const PhonebookItem& item) {
    return cvn::RemoveChar(cvn::RemoveChar(item.GetText(PhonebookItem::kName), L'['), L']');
}

}  // namespace

BookImportTarget::BookImportTarget(CPhonebook& model, unsigned limit) : model_(model), limit_(limit) {}

std::vector<ImportTarget::Held> BookImportTarget::Records() {
    std::vector<Held> held;
    ItemList items;
    ListWholeBook(model_, items);
    held.reserve(items.size());
    for (const ItemPtr& item : items) {
        const uint16_t id = static_cast<uint16_t>(item->id);
        if (item->IsGroup()) {
            groups_.push_back({GroupName(*item), L"", id});
            held.push_back(groups_.back());
        } else {
            held.push_back({item->GetText(PhonebookItem::kName), item->GetText(PhonebookItem::kFax), id});
        }
    }
    return held;
}

const EntryRules& BookImportTarget::Rules() const {
    return model_.entryRules();
}

bool BookImportTarget::CanHold(std::wstring_view text) const {
    return model_.store().useWide() || cvn::FitsCodePage(text, CP_ACP);
}

StoreResult BookImportTarget::Add(const EntryFields& fields, uint16_t& id) {
    auto record = model_.store().MakeRecord();
    record->setKind(kKindEntry);
    model_.FillRecord(*record, fields);
    if (cvn::IsBlank(record->Name())) return StoreResult::Invalid();
    const StoreResult result = model_.store().AddEntry(*record, false);
    if (result.ok()) id = static_cast<uint16_t>(record->id());
    return result;
}

bool BookImportTarget::PutInGroup(const std::wstring& group, const std::vector<uint16_t>& members) {
    PhonebookDB& store = model_.store();
    uint16_t groupId = 0;
    for (const Held& held : groups_) {
        if (held.name == group) groupId = held.id;
    }
    if (groupId == 0) {
        std::wstring name = group;
        if (!store.AddGroup(name, &groupId, true)) return false;
        groups_.push_back({group, L"", groupId});
    }
    for (uint16_t member : members) {
        const StoreResult result = store.CallAddToGroup(groupId, member);
        // A member it has already is no refusal; a book that refuses is.
        if (!result.ok() && result != StoreOutcome::kDuplicate) return false;
    }
    return true;
}

unsigned ListedEntryCount(CPhonebook& model) {
    ListViewUIControl* list = model.primaryList();
    if (!list) return 0;
    unsigned count = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!row_data::IsGroup(list->GetItemData(row))) ++count;
    }
    return count;
}

unsigned BookEntryCount(CPhonebook& model) {
    ItemList items;
    ListWholeBook(model, items);
    unsigned count = 0;
    for (const ItemPtr& item : items) count += item->IsGroup() ? 0 : 1;
    return count;
}

ExportSource EntriesToExport(CPhonebook& model, bool all, bool withGroups) {
    ExportSource source;
    std::vector<uint16_t> ids;
    ItemList items;
    if (all || withGroups) source.complete = ListWholeBook(model, items);
    if (all) {
        for (const ItemPtr& item : items) {
            if (!item->IsGroup()) ids.push_back(static_cast<uint16_t>(item->id));
        }
    } else if (ListViewUIControl* list = model.primaryList()) {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const LPARAM data = list->GetItemData(row);
            if (!row_data::IsGroup(data)) ids.push_back(row_data::Id(data));
        }
    }
    // The groups each entry is a member of, from the groups' member lists.
    std::unordered_map<uint16_t, std::vector<std::wstring>> groupsOf;
    if (withGroups) {
        PhonebookDB& store = model.store();
        for (const ItemPtr& item : items) {
            if (!item->IsGroup() || !store.LoadGroup(static_cast<uint16_t>(item->id))) continue;
            const StoreRecord& group = *store.CurrentRecord();
            const size_t count = std::min<size_t>(group.memberCount(), group.memberRoom());
            const std::wstring name = GroupName(*item);
            for (size_t i = 0; i < count; ++i) groupsOf[group.members()[i]].push_back(name);
            if (count == 0 && all) source.emptyGroups.push_back(name);
        }
    }
    source.entries.reserve(ids.size());
    for (uint16_t id : ids) {
        ExportEntry entry;
        if (ReadStoredEntry(model, id, entry.fields) != StoredEntryRead::kRead) {
            source.complete = false;
            continue;
        }
        if (auto it = groupsOf.find(id); it != groupsOf.end()) entry.groups = std::move(it->second);
        source.entries.push_back(std::move(entry));
    }
    return source;
}
