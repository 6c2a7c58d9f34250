#include "model/StoredEntry.h"

#include "model/Phonebook.h"
#include "model/RowData.h"

EntryFields FieldsOfRecord(const StoreRecord& record) {
    return EntryFields{record.Name(),
                       record.Fax(),
                       record.Extra(kExtraOrganization),
                       record.Extra(kExtraPhone),
                       record.Extra(kExtraEmail),
                       record.Extra(kExtraMailbox)};
}

StoredEntryRead ReadStoredEntry(CPhonebook& model, uint16_t id, EntryFields& fields) {
    auto record = model.store().MakeRecord();
    const StoreResult result = model.store().GetEntry(*record, L"", L"", id);
    // An id that now names a group is no longer the entry.
    if (result == StoreOutcome::kNotFound || (result.ok() && record->kind() != kKindEntry)) {
        return StoredEntryRead::kGone;
    }
    if (!result.ok()) return StoredEntryRead::kFailed;
    fields = FieldsOfRecord(*record);
    return StoredEntryRead::kRead;
}

bool WriteStoredEntry(CPhonebook& model, uint16_t id, int row, const EntryFields& fields) {
    PhonebookDB& store = model.store();
    auto record = store.MakeRecord();
    if (!store.GetEntry(*record, L"", L"", id).ok() || record->kind() != kKindEntry) return false;
    model.FillChangedFields(*record, fields);
    if (!store.ModifyEntry(id, *record).ok()) return false;
    if (row >= 0) model.SetRowTexts(row, *record, true);
    return true;
}

uint16_t RowRecordId(const CPhonebook& model, int row) {
    ListViewUIControl* list = model.CurrentList();
    return list ? row_data::Id(list->GetItemData(row)) : 0;
}
