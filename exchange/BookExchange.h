#pragma once
// The open book as the import adds to it and as the export reads it.
#include <string>
#include <vector>

#include "exchange/ExportWriter.h"
#include "exchange/ImportEngine.h"

class CPhonebook;

class BookImportTarget : public ImportTarget {
public:
    // `limit`: how many entries and groups the book holds at most.
    BookImportTarget(CPhonebook& model, unsigned limit);

    std::vector<Held> Records() override;
    unsigned Limit() const override { return limit_; }
    const EntryRules& Rules() const override;
    bool CanHold(std::wstring_view text) const override;
    StoreResult Add(const EntryFields& fields, uint16_t& id) override;
    bool PutInGroup(const std::wstring& group, const std::vector<uint16_t>& members) override;

private:
    CPhonebook& model_;
    const unsigned limit_;
    std::vector<Held> groups_;  // the book's groups, by name
};

// What the export reads: the entries the main list shows, or every entry of
// the book; with the names of their groups when `withGroups`.
struct ExportSource {
    std::vector<ExportEntry> entries;
    // With every entry and their groups: the book's groups that have no
    // members, which no entry names.
    std::vector<std::wstring> emptyGroups;
    bool complete = true;  // false when the book could not be read whole
};
ExportSource EntriesToExport(CPhonebook& model, bool all, bool withGroups);
// How many entries the main list shows, and how many the book holds.
unsigned ListedEntryCount(CPhonebook& model);
unsigned BookEntryCount(CPhonebook& model);
