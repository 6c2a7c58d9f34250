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
    const int32_t result = model.store().GetEntry(*record, L"", L"", id);
    // An id that now names a group is no longer the entry.
    if (result == pbdb::kPbNotFound || (result == kResultOk && record->kind() != kKindEntry)) {
        return StoredEntryRead::kGone;
    }
    if (result != kResultOk) return StoredEntryRead::kFailed;
    fields = FieldsOfRecord(*record);
    return StoredEntryRead::kRead;
}

bool WriteStoredEntry(CPhonebook& model, uint16_t id, int row, const EntryFields& fields) {
    PhonebookDB& store = model.store();
    auto record = store.MakeRecord();
    if (store.GetEntry(*record, L"", L"", id) != kResultOk || record->kind() != kKindEntry) return false;
    model.FillChangedFields(*record, fields);
    int32_t result = kResultOk;
    store.ModifyEntry(id, *record, result);
    if (result != kResultOk) return false;
    if (row >= 0) model.SetRowTexts(row, *record, true);
    return true;
}

uint16_t RowRecordId(const CPhonebook& model, int row) {
    ListViewUIControl* list = model.CurrentList();
    return list ? row_data::Id(list->GetItemData(row)) : 0;
}
