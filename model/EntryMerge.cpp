/*
 * Merges a user's edits into a record that may have changed meanwhile, comparing each column with
 * the text first loaded.
 */
#include "model/EntryMerge.h"

EntryMerge MergeEntry(const EntryFields& loaded, const EntryFields& typed, const EntryFields& current) {
    EntryMerge merge;
    merge.mine = current;
    merge.theirs = current;
    for (int column = 0; column < 6; ++column) {
        const EntryField field = kEntryColumns[column];
        if (typed.*field == loaded.*field) continue;
        merge.changedByUser.push_back(column);
        merge.mine.*field = typed.*field;
        // Both changed it, and not to the same text.
        if (current.*field != loaded.*field && current.*field != typed.*field) {
            // Loaded 12, typed 34, current 56: mine holds 34, theirs keeps 56.
            merge.clashes.push_back(column);
        } else {
            merge.theirs.*field = typed.*field;
        }
    }
    return merge;
}
