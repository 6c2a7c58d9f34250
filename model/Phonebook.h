#pragma once
// The open phonebook as the windows see it: the store, the item cache, the
// lists that show the phonebook, and row-based record operations. A window
// names a row of the current list; the model finds the stored record behind
// it by the id and kind the row carries.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

#include "controls/ListViewUIControl.h"
#include "model/EntryFields.h"
#include "model/EntryRules.h"
#include "model/WindowStoreReporter.h"
#include "store/PhonebookDB.h"

class CPhonebook {
public:
    explicit CPhonebook(HWND owner);
    virtual ~CPhonebook();
    CPhonebook(const CPhonebook&) = delete;
    CPhonebook& operator=(const CPhonebook&) = delete;

    PhonebookDB& store() { return store_; }

    // --- life and state
    void CloseBook();
    bool IsOpen() const;
    void Reload(bool withGroups);
    // Reads the primary list anew after another program changed the book:
    // the same search, the selection (by record), the top row and the sort
    // stay as the user left them, and no wait cursor shows.
    void RefreshList();
    // Whether the open file changed since the primary list was last read
    // from it (by anybody, this program included), or the last reading
    // could not read it.
    bool ListIsStale() const;
    // Why the last reading of the primary list could not read the book
    // (busy: another program holds it; others: unreadable), or ok. Such a
    // reading leaves the list as it was; the next look reads again.
    StoreResult listingProblem() const { return listingProblem_; }
    bool ConvertPhonebook(const std::wstring& sourcePath);

    // --- the lists
    ListViewUIControl* primaryList() const { return primary_; }
    ListViewUIControl* secondaryList() const { return secondary_; }
    void setPrimaryList(ListViewUIControl* list) { primary_ = list; }
    void setSecondaryList(ListViewUIControl* list) { secondary_ = list; }
    bool primaryListCurrent() const { return primaryCurrent_ != 0; }
    void setPrimaryListCurrent(bool on) { primaryCurrent_ = on ? 1 : 0; }
    ListViewUIControl* CurrentList() const { return primaryCurrent_ ? primary_ : secondary_; }
    const std::wstring& searchText() const { return searchText_; }
    void setSearchText(const std::wstring& text) { searchText_ = text; }
    const std::wstring& faxCharacters() const { return faxCharacters_; }
    const std::wstring& mailboxCharacters() const { return mailboxCharacters_; }
    // What each field may hold, for the entry dialog and the import.
    const EntryRules& entryRules() const { return rules_; }
    ItemList& itemCache() { return cache_; }

    // --- rows of the current list
    int GetItemCount() const;
    int GetSelectedCount() const;
    int GetSelectedIndex() const;
    void SelectItem(int index);

    // --- records behind rows
    // Reads the record `row` shows, by its id and kind; 0 when found.
    StoreResult FindRecord(StoreRecord& record, int row);
    void FillRecord(StoreRecord& record, const EntryFields& fields);
    // The fields that differ from what the record holds, each cut to the
    // entry dialog's limit; the others stay exactly as stored.
    void FillChangedFields(StoreRecord& record, const EntryFields& fields);
    // Invalid for a blank name, else the store's answer.
    StoreResult CreateEntry(const EntryFields& fields, bool report, bool show);
    bool IsUnchanged(int row, const EntryFields& fields);
    bool ModifySelected(const EntryFields& fields);
    void DeleteSelected();
    void CopySelectedToPhonebook(const std::wstring& openPath, const std::wstring& otherPath);
    // Adds the entries to the book at `otherPath` (the personal phonebook) as
    // CopySelectedToPhonebook adds the selected rows' records: each text whole
    // as far as its field holds it.
    void CopyEntriesToPhonebook(const std::vector<EntryFields>& entries, const std::wstring& otherPath);
    bool LoadGroupRecord(int row);

    // --- filling, reading and sorting lists
    void SetupColumns(ListViewUIControl& list);
    void AttachPrimaryList(ListViewUIControl* list);
    void RefillList(bool primary);
    // The row the record was shown in, or kNoRowMade.
    static constexpr int kNoRowMade = 65535;
    int ShowRecord(const StoreRecord& record, bool redraw);
    void SetRowTexts(int row, const StoreRecord& record, bool redraw);
    std::wstring GetRowText(int row, int column);
    std::wstring GetName(int row);
    std::wstring GetFaxNumber(int row) { return GetRowText(row, 1); }
    std::wstring GetOrganization(int row) { return GetRowText(row, 2); }
    std::wstring GetPhoneNumber(int row) { return GetRowText(row, 3); }
    std::wstring GetEmailAddress(int row) { return GetRowText(row, 4); }
    std::wstring GetMailbox(int row) { return GetRowText(row, 5); }
    // The six texts of `row` as the list shows them.
    EntryFields RowFields(int row);
    // The texts of the stored record behind `row`; false when it cannot be read.
    bool StoredFields(int row, EntryFields& fields);
    bool IsEntry(int row);
    bool SortByColumn(int column);
    int CopyListItems(ListViewUIControl& source, ListViewUIControl& target);
    bool ListContainsId(uint16_t id, ListViewUIControl& list);

    // The direction flag of a column of the primary (or secondary) list slot.
    bool SortDirection(bool primary, int column) const { return sortDirections_[(primary ? 6 : 0) + column]; }

private:
    // ShowRecord for a list known to have its columns (a refill checks once).
    int AppendRow(ListViewUIControl& list, const StoreRecord& record, bool redraw);
    static void WriteRowTexts(ListViewUIControl& list, int row, const StoreRecord& record, bool redraw);

    WindowStoreReporter reporter_;  // before the store: it outlives it
    PhonebookDB store_;
    ListViewUIControl* primary_ = nullptr;
    ListViewUIControl* secondary_ = nullptr;
    int primaryCurrent_ = 1;
    std::wstring searchText_;
    std::wstring faxCharacters_;
    std::wstring mailboxCharacters_;
    EntryRules rules_;
    bool sortDirections_[12] = {};
    ItemList cache_;
    bool refreshing_ = false;  // RefreshList at work: no wait cursor
    PhonebookDB::FileStamp listedStamp_;  // the file as the primary list was read from it
    StoreResult listingProblem_;
    // Lists the book into `items`; false (the problem noted) when it could
    // not be read, true (and the stamp noted) when it was.
    bool ListBook(ItemList& items, bool withGroups);
    // The one way records reach another book: `count` records, each filled
    // by `fill`, added to the book at `otherPath`, opened once for all of
    // them; what keeps them out is told once.
    void CopyIntoPhonebook(const std::wstring& otherPath, size_t count,
                           const std::function<void(size_t, StoreRecord&)>& fill);
};
