#pragma once
// One record read and written by its id, whatever its name and fax number
// became meanwhile: a dialog that held an entry while someone else changed
// it finds it again by the id of its row.
#include <cstdint>

#include "model/EntryFields.h"
#include "store/StoreRecord.h"

class CPhonebook;

// The texts of a stored record as the windows show them.
EntryFields FieldsOfRecord(const StoreRecord& record);

enum class StoredEntryRead {
    kRead,    // the entry is there; its fields are filled in
    kGone,    // no entry has this id any more: it was deleted
    kFailed,  // the file could not be read
};

// Reads the entry `id` of `model`'s open book from the file as it is now.
StoredEntryRead ReadStoredEntry(CPhonebook& model, uint16_t id, EntryFields& fields);

// Writes `fields` into the entry `id` and, on success, shows them in `row` of
// the model's current list (-1: no row). False when the store refused it (it
// has told the user why).
bool WriteStoredEntry(CPhonebook& model, uint16_t id, int row, const EntryFields& fields);

// The record id that `row` of the model's current list carries.
uint16_t RowRecordId(const CPhonebook& model, int row);
