#pragma once
// The one way the program fills, reads, sorts and watches a report-style list
// view of a dialog. Each item carries a data value (the record id) and up to
// six texts. The rows live here; the list view (LVS_OWNERDATA) asks for the
// texts of the rows it shows, so filling thousands of rows costs no more than
// keeping them. The wrapper answers those requests on the dialog's route
// (DialogMessageRoute), which also keeps the texts readable with
// LVM_GETITEMTEXT from any process.
#include <windows.h>
#include <commctrl.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/DialogMessageRoute.h"
#include "controls/Observer.h"

// Sent to the list's dialog (wParam: the row, lParam: the list) for the data
// value of a row; 65535 when there is none.
inline constexpr wchar_t kRowDataMessageName[] = L"CorvanePhonebookListRowData";

class ListViewUIControl : public ObserverSubject, private DialogMessageSink {
public:
    explicit ListViewUIControl(WORD controlId);
    ~ListViewUIControl() override;
    ListViewUIControl(const ListViewUIControl&) = delete;
    ListViewUIControl& operator=(const ListViewUIControl&) = delete;

    // Finds the list in the dialog and prepares it (grid lines, full-row
    // selection, no items, reference width).
    void Attach(HWND dialog);
    HWND GetHandle() const { return list_; }
    WORD GetControlId() const { return controlId_; }

    // `percent`: the column's share of the room the list has for its
    // columns (its width less a vertical scroll bar); 0 sizes it to its
    // title, within the room the shares leave.
    void InsertColumn(int index, const std::wstring& title, unsigned percent);
    int GetColumnCount() const;
    // Gives the columns their shares of the room the list has, so that they
    // never need a horizontal scroll bar. The wrapper does it again by itself
    // whenever the rows come to need a vertical bar or stop needing it; call
    // it when the list's size changes.
    void FitColumns();
    int InsertItem(LPARAM data, bool redraw);
    // Between these the rows inserted reach the list view once, at the end,
    // not row by row: each count the list view takes lays out its scroll bar.
    // `rows`: how many are coming, so the rows are placed once.
    void BeginFill(size_t rows);
    void EndFill();
    void SetItemText(int index, int column, std::wstring text, bool redraw);
    // At most limit-1 characters arrive; false (and empty) when the item or
    // column does not exist.
    bool GetItemText(int index, int column, std::wstring& out, int limit) const;
    // 65535 when there is no such item.
    LPARAM GetItemData(int index) const;
    int FindItemByData(LPARAM data) const;
    int GetNextSelectedItem(int start) const;
    int GetItemCount() const;
    int GetSelectedCount() const;
    // Clears the selected and focused states of every item; returns the count.
    int ClearSelection();
    void DeleteAllItems();
    void DeleteItem(int index);
    void DeleteSelectedItems();
    // Copies the item to the top of `target`; the new index, or -1.
    int CopyItemTo(int index, ListViewUIControl& target) const;
    void SortItems(int column, bool descending);
    void SetRedraw(bool on);

    // What the user sees of the list, by row data rather than position: the
    // selected and focused rows, the top row, and the last sort since the
    // rows were last replaced. Given back after the rows were read anew.
    struct View {
        std::vector<LPARAM> selected;
        LPARAM focused = 65535;
        LPARAM top = 65535;
        int topIndex = 0;
        bool sorted = false;
        int sortColumn = 0;
        bool sortDescending = false;
    };
    View SaveView() const;
    // Sorts by the view's sort again, selects and focuses the rows still
    // there (and no other), and scrolls the top row back to the top, or
    // failing that the same position. Tells no observer: the user changed
    // nothing.
    void RestoreView(const View& view);

    // For WM_NOTIFY of this list; records what happened and tells the observers.
    bool HandleNotify(UINT message, WORD controlId, const NMHDR* notification);
    bool WasDoubleClicked() const { return doubleClicked_; }
    bool WasSelectionChanged() const { return selectionChanged_; }
    bool WasColumnClicked() const { return columnClicked_; }
    int GetClickedColumn() const { return clickedColumn_; }

private:
    struct Row {
        LPARAM data = 0;
        std::array<std::wstring, 6> texts;
        // Sort keys, made by the first sort on a column; none until a sort,
        // so a refill does not build and free six empty keys a row.
        std::unique_ptr<std::array<std::string, 6>> keys;
    };
    static std::wstring SortText(const Row& row, int column);
    bool OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Answers the list view's requests for texts and searches; false for
    // anything else.
    bool Answer(const NMHDR& notification, LRESULT& result);
    int FindText(const LVFINDINFOW& find, int start) const;
    void SyncCount();
    // The rows came or went: the columns follow when the room changed.
    void RowsChanged();
    // The width the columns have without a horizontal scroll bar, less the
    // vertical bar when the rows need one.
    int RoomForColumns() const;
    bool NeedsVerticalBar(int height) const;
    void SizeColumns(int room);
    // Which rows are selected and focused, by data value, to give them back
    // after the rows moved.
    std::vector<LPARAM> SelectedData(LPARAM* focused) const;
    void Reselect(const std::vector<LPARAM>& selected, LPARAM focused);
    void Detach();

    std::vector<Row> rows_;
    bool quiet_ = false;  // the wrapper itself moves the selection: no news
    bool sorted_ = false;  // the last sort, until the rows are replaced
    bool filling_ = false;  // between BeginFill and EndFill
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    WORD controlId_;
    HWND list_ = nullptr;
    HWND dialog_ = nullptr;
    std::vector<unsigned> percents_;  // per column, in the order inserted
    int fittedRoom_ = -1;             // the room the columns were last given
    bool doubleClicked_ = false;
    bool selectionChanged_ = false;
    bool columnClicked_ = false;
    int clickedColumn_ = 0;
};
