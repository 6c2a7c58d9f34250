#pragma once
// Two people changing one entry at once: what the user typed is laid onto the
// record as the file holds it now, so that a change made meanwhile by someone
// else is not written over unless the user changed the same field too.
#include <vector>

#include "model/EntryFields.h"

struct EntryMerge {
    // Columns (kEntryColumns) the user changed from what the dialog loaded.
    std::vector<int> changedByUser;
    // Columns that both the user and someone else changed, to different texts.
    std::vector<int> clashes;
    // The current record with every change of the user on it.
    EntryFields mine;
    // The same, but the clashing fields keep the current record's texts.
    EntryFields theirs;

    bool UserChangedSomething() const { return !changedByUser.empty(); }
};

// `loaded`: the record as the dialog showed it; `typed`: the dialog's fields
// now; `current`: the record as the file holds it now.
EntryMerge MergeEntry(const EntryFields& loaded, const EntryFields& typed, const EntryFields& current);
