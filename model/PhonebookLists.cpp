// Filling the lists that show the phonebook, reading their rows, sorting.
#include "model/Phonebook.h"

#include <optional>

#include "model/RowData.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"

void CPhonebook::SetupColumns(ListViewUIControl& list) {
    for (int column = list.GetColumnCount() - 1; column >= 1; --column) {
        ::SendMessageW(list.GetHandle(), LVM_DELETECOLUMN, column, 0);
    }
    list.InsertColumn(0, app::Text(txt::ColumnName), 50);
    list.InsertColumn(1, app::Text(txt::ColumnFax), 50);
}

void CPhonebook::AttachPrimaryList(ListViewUIControl* list) {
    primary_ = list;
    primaryCurrent_ = 1;
    if (!list) return;
    if (list->GetItemCount() > 0) list->DeleteAllItems();
    if (list->GetColumnCount() != 2) SetupColumns(*list);
}

bool CPhonebook::ListBook(ItemList& items, bool withGroups) {
    // Taken before the listing: a change while it runs is seen next time.
    const PhonebookDB::FileStamp stamp = store_.OpenFileStamp();
    store_.SetSearchText(searchText_);
    const StoreResult result = store_.ListEntries(items, withGroups);
    // A book that is gone is the window's to let go of, rows and all.
    if (!result.ok() && !store_.lost()) {
        listingProblem_ = result;
        return false;
    }
    listingProblem_ = {};
    listedStamp_ = stamp;
    return true;
}

void CPhonebook::Reload(bool withGroups) {
    if (!store_.IsFileOpen() || !primary_) {
        cache_.clear();
        listingProblem_ = {};
        return;
    }
    cvn::WaitCursor wait;
    ItemList items;
    // A book another program holds is not a book without records: the rows
    // stay as they were.
    if (!ListBook(items, withGroups)) return;
    cache_ = std::move(items);
    RefillList(true);
}

void CPhonebook::RefreshList() {
    ListViewUIControl* list = primary_;
    if (!list || CurrentList() != list || !store_.IsFileOpen()) return;
    ItemList items;
    if (!ListBook(items, true)) return;
    const ListViewUIControl::View view = list->SaveView();
    cache_ = std::move(items);
    refreshing_ = true;
    RefillList(true);
    refreshing_ = false;
    list->RestoreView(view);
}

bool CPhonebook::ListIsStale() const {
    return store_.IsFileOpen() && (!listingProblem_.ok() || !(store_.OpenFileStamp() == listedStamp_));
}

void CPhonebook::RefillList(bool primary) {
    primaryCurrent_ = (primary || !secondary_) ? 1 : 0;
    ListViewUIControl* list = CurrentList();
    if (!list) return;
    std::optional<cvn::WaitCursor> wait;
    if (!refreshing_) wait.emplace();
    // Nothing is drawn until the new rows are in: emptied with drawing on, the
    // list would lay out and draw its scroll bars once more for nothing.
    ::SendMessageW(list->GetHandle(), WM_SETREDRAW, FALSE, 0);
    list->DeleteAllItems();
    list->BeginFill(cache_.size());
    if (!cache_.empty() && list->GetColumnCount() > 0) {
        // The rows are written from the items straight away: a record made
        // from each item would show the same texts, at a cost every keystroke
        // of a search pays.
        for (size_t i = 0; i < cache_.size(); ++i) {
            const ItemPtr& item = cache_[i];
            // Every record gets its row, whatever its fax number holds, so the
            // user can open, correct or delete it.
            int row = list->InsertItem(row_data::Make(static_cast<uint16_t>(item->id), item->IsGroup()), false);
            if (row < 0) continue;
            list->SetItemText(row, 0, item->GetText(PhonebookItem::kName), false);
            if (!item->IsGroup()) list->SetItemText(row, 1, item->GetText(PhonebookItem::kFax), false);
        }
    }
    list->EndFill();
    list->ClearSelection();
    ListView_SetItemState(list->GetHandle(), 0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetRedraw(true);
}

int CPhonebook::ShowRecord(const StoreRecord& record, bool redraw) {
    ListViewUIControl* list = CurrentList();
    if (!list || list->GetColumnCount() <= 0) return kNoRowMade;
    return AppendRow(*list, record, redraw);
}

int CPhonebook::AppendRow(ListViewUIControl& list, const StoreRecord& record, bool redraw) {
    int row = list.InsertItem(row_data::Make(static_cast<uint16_t>(record.id()), record.kind() != kKindEntry), redraw);
    if (row < 0) return kNoRowMade;
    WriteRowTexts(list, row, record, redraw);
    return row;
}

void CPhonebook::SetRowTexts(int row, const StoreRecord& record, bool redraw) {
    if (ListViewUIControl* list = CurrentList()) WriteRowTexts(*list, row, record, redraw);
}

void CPhonebook::WriteRowTexts(ListViewUIControl& list, int row, const StoreRecord& record, bool redraw) {
    if (record.kind() == kKindEntry) {
        list.SetItemText(row, 0, record.Name(), redraw);
        list.SetItemText(row, 1, record.Fax(), redraw);
    } else {
        list.SetItemText(row, 0, L"[" + record.Name() + L"]", redraw);
    }
}

std::wstring CPhonebook::GetRowText(int row, int column) {
    ListViewUIControl* list = CurrentList();
    if (!list) return {};
    if (column < list->GetColumnCount()) {
        std::wstring text;
        list->GetItemText(row, column, text, 60);
        return text;
    }
    static const int kFieldOfColumn[6] = {-1, -1, kExtraOrganization, kExtraPhone, kExtraEmail, kExtraMailbox};
    if (column < 2 || column > 5) return {};
    auto record = store_.MakeRecord();
    if (!FindRecord(*record, row).ok()) return {};
    return record->Extra(kFieldOfColumn[column]);
}

std::wstring CPhonebook::GetName(int row) {
    std::wstring text = GetRowText(row, 0);
    if (IsEntry(row)) return text;
    // A group row shows its name in brackets.
    if (!text.empty() && text.front() == L'[') text.erase(0, 1);
    if (!text.empty() && text.back() == L']') text.pop_back();
    return text;
}

bool CPhonebook::IsEntry(int row) {
    ListViewUIControl* list = CurrentList();
    return !list || !row_data::IsGroup(list->GetItemData(row));
}

bool CPhonebook::SortByColumn(int column) {
    ListViewUIControl* list = CurrentList();
    if (!list || column < 0 || column > 5) return false;
    bool& descending = sortDirections_[(primaryCurrent_ ? 6 : 0) + column];
    list->SortItems(column, descending);
    descending = !descending;
    return descending;
}

int CPhonebook::CopyListItems(ListViewUIControl& source, ListViewUIControl& target) {
    int count = source.GetItemCount();
    for (int i = count - 1; i >= 0; --i) source.CopyItemTo(i, target);
    return count;
}

bool CPhonebook::ListContainsId(uint16_t id, ListViewUIControl& list) {
    for (int i = 0, n = list.GetItemCount(); i < n; ++i) {
        if (row_data::Id(list.GetItemData(i)) == id) return true;
    }
    return false;
}
