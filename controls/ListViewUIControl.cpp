#include "controls/ListViewUIControl.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "controls/DisplayScale.h"
#include "shell/util/CorvaneString.h"

ListViewUIControl::ListViewUIControl(WORD controlId) : controlId_(controlId) {}

ListViewUIControl::~ListViewUIControl() {
    Detach();
}

void ListViewUIControl::Attach(HWND dialog) {
    Detach();
    rows_.clear();
    dialog_ = dialog;
    list_ = ::GetDlgItem(dialog, controlId_);
    // The list view must be made with LVS_OWNERDATA: its rows are here. Its
    // requests for texts come in UTF-16, whatever the dialog answered when
    // it asked (an 8-bit request would lose what the code page cannot hold).
    ::SendMessageW(list_, CCM_SETUNICODEFORMAT, TRUE, 0);
    dialog_route::Add(dialog, this);
    ::SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ::SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    percents_.clear();
    fittedRoom_ = -1;
}

void ListViewUIControl::InsertColumn(int index, const std::wstring& title, unsigned percent) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = 1;
    column.pszText = const_cast<LPWSTR>(title.c_str());
    column.iSubItem = index;
    const int at = static_cast<int>(::SendMessageW(list_, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column)));
    if (at < 0) return;
    ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, at, LVSCW_AUTOSIZE_USEHEADER);
    percents_.insert(percents_.begin() + std::min<size_t>(static_cast<size_t>(at), percents_.size()), percent);
    FitColumns();
}

void ListViewUIControl::FitColumns() {
    if (list_ == nullptr) return;
    SizeColumns(RoomForColumns());
}

void ListViewUIControl::RowsChanged() {
    if (list_ == nullptr) return;
    const int room = RoomForColumns();
    // Only when the room changed: widths the user dragged stay while it holds.
    if (room != fittedRoom_) SizeColumns(room);
}

int ListViewUIControl::RoomForColumns() const {
    RECT client{};
    ::GetClientRect(list_, &client);
    const LONG_PTR style = ::GetWindowLongPtrW(list_, GWL_STYLE);
    const UINT dpi = dpi::OfWindow(list_);
    const int bar = dpi::SystemMetric(SM_CXVSCROLL, dpi);
    // The room inside the border with neither scroll bar shown.
    int width = client.right - client.left + ((style & WS_VSCROLL) ? bar : 0);
    const int height = client.bottom - client.top + ((style & WS_HSCROLL) ? dpi::SystemMetric(SM_CYHSCROLL, dpi) : 0);
    if (NeedsVerticalBar(height)) width -= bar;
    return std::max(width, 0);
}

bool ListViewUIControl::NeedsVerticalBar(int height) const {
    const int count = static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    if (count <= 0) return false;
    RECT row{};
    row.left = LVIR_BOUNDS;
    if (!::SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) || row.bottom <= row.top) {
        return false;
    }
    int rowsShown = height;
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list_, LVM_GETHEADER, 0, 0));
    if (header && !(::GetWindowLongPtrW(list_, GWL_STYLE) & LVS_NOCOLUMNHEADER)) {
        RECT h{};
        ::GetWindowRect(header, &h);
        rowsShown -= h.bottom - h.top;
    }
    rowsShown = std::max(rowsShown, 0) / (row.bottom - row.top);
    // The list view shows its bar as soon as one row is not whole in view.
    return count > rowsShown;
}

void ListViewUIControl::SizeColumns(int room) {
    fittedRoom_ = room;
    const int columns = GetColumnCount();
    if (columns <= 0) return;
    // Columns made or removed behind the wrapper's back share the room evenly.
    std::vector<unsigned> shares = percents_;
    if (shares.size() != static_cast<size_t>(columns)) shares.assign(static_cast<size_t>(columns), 100u / columns);
    // Shares first, then the columns sized to their titles in what is left;
    // never more than the room still left, so the total never passes it.
    int left = room;
    for (int c = 0; c < columns; ++c) {
        const unsigned share = shares[static_cast<size_t>(c)];
        if (share == 0) continue;
        const int width = std::clamp(static_cast<int>(static_cast<long long>(room) * share / 100), 0, left);
        left -= width;
        ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, c, width);
    }
    // Equal shares that cannot make a whole (three of 33) split what they
    // leave over, a pixel a column, so the columns stay even and fill the list.
    unsigned total = 0;
    for (unsigned share : shares) total += share;
    if (total < 100 && std::all_of(shares.begin(), shares.end(), [&](unsigned s) { return s != 0 && s == shares[0]; })) {
        for (int c = 0; left > 0; c = (c + 1) % columns, --left) {
            ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, c, ::SendMessageW(list_, LVM_GETCOLUMNWIDTH, c, 0) + 1);
        }
    }
    for (int c = 0; c < columns; ++c) {
        if (shares[static_cast<size_t>(c)] != 0) continue;
        const int width = std::min(static_cast<int>(::SendMessageW(list_, LVM_GETCOLUMNWIDTH, c, 0)), left);
        left -= width;
        ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, c, width);
    }
}

int ListViewUIControl::GetColumnCount() const {
    if (list_ == nullptr) return -1;
    int count = 0;
    for (;;) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        if (!::SendMessageW(list_, LVM_GETCOLUMNW, count, reinterpret_cast<LPARAM>(&column))) return count;
        ++count;
    }
}

int ListViewUIControl::InsertItem(LPARAM data, bool redraw) {
    if (list_ == nullptr) return -1;
    rows_.push_back(Row{data, {}, {}});
    if (!filling_) SyncCount();
    const int index = static_cast<int>(rows_.size()) - 1;
    if (redraw) ::SendMessageW(list_, LVM_UPDATE, index, 0);
    return index;
}

void ListViewUIControl::BeginFill(size_t rows) {
    filling_ = true;
    rows_.reserve(rows_.size() + rows);
}

void ListViewUIControl::EndFill() {
    filling_ = false;
    SyncCount();
}

void ListViewUIControl::SetItemText(int index, int column, std::wstring text, bool redraw) {
    if (index < 0 || index >= GetItemCount() || column < 0 || column >= 6) return;
    Row& row = rows_[static_cast<size_t>(index)];
    row.texts[static_cast<size_t>(column)] = std::move(text);
    if (row.keys) (*row.keys)[static_cast<size_t>(column)].clear();
    if (redraw) ::SendMessageW(list_, LVM_UPDATE, index, 0);
}

bool ListViewUIControl::GetItemText(int index, int column, std::wstring& out, int limit) const {
    out.clear();
    if (index < 0 || index >= GetItemCount() || column < 0 || column >= 6) return false;
    const std::wstring& text = rows_[static_cast<size_t>(index)].texts[static_cast<size_t>(column)];
    out.assign(text, 0, std::min(text.size(), static_cast<size_t>(limit > 0 ? limit - 1 : 0)));
    return true;
}

LPARAM ListViewUIControl::GetItemData(int index) const {
    if (index < 0 || index >= GetItemCount()) return 65535;
    return rows_[static_cast<size_t>(index)].data;
}

int ListViewUIControl::FindItemByData(LPARAM data) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].data == data) return static_cast<int>(i);
    }
    return -1;
}

int ListViewUIControl::GetNextSelectedItem(int start) const {
    if (list_ == nullptr) return -1;
    return static_cast<int>(
        ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(start <= 0 ? -1 : start - 1), LVNI_SELECTED));
}

int ListViewUIControl::GetItemCount() const {
    return static_cast<int>(rows_.size());
}

int ListViewUIControl::GetSelectedCount() const {
    return static_cast<int>(::SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0));
}

int ListViewUIControl::ClearSelection() {
    // The list view clears a state row by row, all of them even when none is
    // set, which a refill of thousands of rows would pay on every keystroke.
    if (::SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0) == 0 &&
        ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) == -1) {
        return GetItemCount();
    }
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    return GetItemCount();
}

void ListViewUIControl::DeleteAllItems() {
    rows_.clear();
    sorted_ = false;
    ::EnableWindow(list_, FALSE);
    ::SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    ::EnableWindow(list_, TRUE);
    RowsChanged();
}

void ListViewUIControl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    rows_.erase(rows_.begin() + index);
    // The list view moves the selection and focus of the rows after it.
    ::SendMessageW(list_, LVM_DELETEITEM, index, 0);
    RowsChanged();
}

void ListViewUIControl::DeleteSelectedItems() {
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (::SendMessageW(list_, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) DeleteItem(i);
    }
}

int ListViewUIControl::CopyItemTo(int index, ListViewUIControl& target) const {
    if (index < 0 || index >= GetItemCount() || target.list_ == nullptr) return -1;
    Row copy{rows_[static_cast<size_t>(index)].data, {}, {}};
    const int columns = std::min(GetColumnCount(), target.GetColumnCount());
    copy.texts[0] = rows_[static_cast<size_t>(index)].texts[0];
    for (int column = 1; column <= 5 && column < columns; ++column) {
        copy.texts[static_cast<size_t>(column)] = rows_[static_cast<size_t>(index)].texts[static_cast<size_t>(column)];
    }
    // On top: the target's selected rows move down one with their rows.
    LPARAM focused = 0;
    const std::vector<LPARAM> selected = target.SelectedData(&focused);
    target.rows_.insert(target.rows_.begin(), std::move(copy));
    target.SyncCount();
    target.Reselect(selected, focused);
    ::InvalidateRect(target.list_, nullptr, FALSE);
    return 0;
}

std::vector<LPARAM> ListViewUIControl::SelectedData(LPARAM* focused) const {
    std::vector<LPARAM> selected;
    *focused = 65535;
    for (int i = GetNextSelectedItem(0); i != -1; i = GetNextSelectedItem(i + 1)) selected.push_back(GetItemData(i));
    int focus = static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focus >= 0) *focused = GetItemData(focus);
    return selected;
}

void ListViewUIControl::Reselect(const std::vector<LPARAM>& selected, LPARAM focused) {
    if (selected.empty() && focused == 65535) return;
    const std::unordered_set<LPARAM> wanted(selected.begin(), selected.end());
    quiet_ = true;
    ClearSelection();
    for (int i = 0; i < GetItemCount(); ++i) {
        const LPARAM data = rows_[static_cast<size_t>(i)].data;
        UINT state = 0;
        if (wanted.count(data)) state |= LVIS_SELECTED;
        if (data == focused) state |= LVIS_FOCUSED;
        if (state != 0) ListView_SetItemState(list_, i, state, LVIS_SELECTED | LVIS_FOCUSED);
    }
    quiet_ = false;
}

std::wstring ListViewUIControl::SortText(const Row& row, int column) {
    const std::wstring& cell = row.texts[static_cast<size_t>(column)];
    return cvn::RemoveChar(cvn::RemoveChar(cell.substr(0, 49), L'['), L']');
}

void ListViewUIControl::SortItems(int column, bool descending) {
    if (column < 0 || column >= 6) return;
    // Case-blind on the first 49 characters, square brackets left out; rows
    // that compare equal keep their order. The selection moves with its rows.
    // Each row keeps the system's sort key of a column once made, until the
    // column's text changes: thousands of rows take tens of thousands of
    // comparisons, and a user clicks the headers of the same rows in turn.
    const size_t c = static_cast<size_t>(column);
    bool keys = true;
    for (Row& row : rows_) {
        if (!row.keys) row.keys = std::make_unique<std::array<std::string, 6>>();
        std::string& key = (*row.keys)[c];
        if (key.empty()) key = cvn::SortKeyNoCase(SortText(row, column));
        keys = keys && !key.empty();
    }
    auto compare = [&](const Row& a, const Row& b) {
        return keys ? (*a.keys)[c].compare((*b.keys)[c])
                    : cvn::CompareNoCase(SortText(a, column), SortText(b, column));
    };
    std::vector<uint32_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return descending ? compare(rows_[b], rows_[a]) < 0 : compare(rows_[a], rows_[b]) < 0;
    });
    LPARAM focused = 0;
    const std::vector<LPARAM> selected = SelectedData(&focused);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (uint32_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_.swap(sorted);
    Reselect(selected, focused);
    sorted_ = true;
    sortColumn_ = column;
    sortDescending_ = descending;
    ::InvalidateRect(list_, nullptr, FALSE);
}

ListViewUIControl::View ListViewUIControl::SaveView() const {
    View view;
    view.selected = SelectedData(&view.focused);
    view.topIndex = static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
    view.top = GetItemData(view.topIndex);
    view.sorted = sorted_;
    view.sortColumn = sortColumn_;
    view.sortDescending = sortDescending_;
    return view;
}

void ListViewUIControl::RestoreView(const View& view) {
    if (list_ == nullptr) return;
    if (view.sorted) SortItems(view.sortColumn, view.sortDescending);
    quiet_ = true;
    ClearSelection();
    quiet_ = false;
    Reselect(view.selected, view.focused);
    const int count = GetItemCount();
    if (count == 0) return;
    int top = view.top == 65535 ? -1 : FindItemByData(view.top);
    if (top < 0) top = std::min(view.topIndex, count - 1);
    const int now = static_cast<int>(::SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
    RECT row{};
    row.left = LVIR_BOUNDS;
    if (top != now && ::SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row))) {
        ::SendMessageW(list_, LVM_SCROLL, 0, (top - now) * (row.bottom - row.top));
    }
}

void ListViewUIControl::SyncCount() {
    ::SendMessageW(list_, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    RowsChanged();
}

bool ListViewUIControl::Answer(const NMHDR& notification, LRESULT& result) {
    switch (notification.code) {
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(notification)).item;
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                std::wstring text;
                GetItemText(item.iItem, item.iSubItem, text, item.cchTextMax);
                wcsncpy(item.pszText, text.c_str(), static_cast<size_t>(item.cchTextMax));
                item.pszText[item.cchTextMax - 1] = L'\0';
            }
            if (item.mask & LVIF_PARAM) item.lParam = GetItemData(item.iItem);
            result = 0;
            return true;
        }
        case LVN_GETDISPINFOA: {
            LVITEMA& item = reinterpret_cast<NMLVDISPINFOA&>(const_cast<NMHDR&>(notification)).item;
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                std::wstring text;
                GetItemText(item.iItem, item.iSubItem, text, item.cchTextMax);
                const std::string bytes = cvn::ToMultiByte(text, CP_ACP);
                strncpy(item.pszText, bytes.c_str(), static_cast<size_t>(item.cchTextMax));
                item.pszText[item.cchTextMax - 1] = '\0';
            }
            if (item.mask & LVIF_PARAM) item.lParam = GetItemData(item.iItem);
            result = 0;
            return true;
        }
        case LVN_ODFINDITEMW: {
            const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(notification);
            result = FindText(find.lvfi, find.iStart);
            return true;
        }
        case LVN_ODCACHEHINT:
            result = 0;
            return true;
        default:
            return false;
    }
}

// Type-ahead and LVM_FINDITEM: the first row from `start` on whose name
// begins with (or is) the text, going round when asked; or the data value.
int ListViewUIControl::FindText(const LVFINDINFOW& find, int start) const {
    const int count = GetItemCount();
    if (count == 0) return -1;
    if (start < 0 || start >= count) start = 0;
    for (int n = 0; n < count; ++n) {
        const int i = start + n;
        if (i >= count && !(find.flags & LVFI_WRAP)) return -1;
        const Row& row = rows_[static_cast<size_t>(i % count)];
        if (find.flags & LVFI_PARAM) {
            if (row.data == find.lParam) return i % count;
            continue;
        }
        if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.psz == nullptr) return -1;
        const std::wstring wanted = find.psz;
        const std::wstring& name = row.texts[0];
        const bool partial = (find.flags & LVFI_PARTIAL) != 0;
        const std::wstring head = partial ? name.substr(0, wanted.size()) : name;
        if (cvn::EqualsNoCase(head, wanted)) return i % count;
    }
    return -1;
}

bool ListViewUIControl::OnDialogMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // A row's data value for the tests and tools that ask for it: the list
    // view keeps no per-row data of its own.
    static const UINT kRowDataMessage = ::RegisterWindowMessageW(kRowDataMessageName);
    if (message == kRowDataMessage && reinterpret_cast<HWND>(lParam) == list_) {
        result = GetItemData(static_cast<int>(wParam));
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* notification = reinterpret_cast<const NMHDR*>(lParam);
        return notification && notification->hwndFrom == list_ && Answer(*notification, result);
    }
    if (message == WM_NCDESTROY) Detach();
    return false;
}

void ListViewUIControl::Detach() {
    if (dialog_) dialog_route::Remove(dialog_, this);
    dialog_ = nullptr;
}

void ListViewUIControl::SetRedraw(bool on) {
    if (list_ == nullptr) return;
    ::SendMessageW(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) ::InvalidateRect(list_, nullptr, TRUE);
}

bool ListViewUIControl::HandleNotify(UINT message, WORD, const NMHDR* notification) {
    if (message != WM_NOTIFY || notification == nullptr) return false;
    doubleClicked_ = false;
    selectionChanged_ = false;
    columnClicked_ = false;
    switch (notification->code) {
        case LVN_ITEMCHANGED: {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(notification);
            if (!quiet_ && change->uChanged == LVIF_STATE &&
                ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
                selectionChanged_ = true;
                NotifyObservers();
                return true;
            }
            return false;
        }
        case LVN_ODSTATECHANGED: {
            // A range of rows selected at once (shift-click, Ctrl+A).
            const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(notification);
            if (!quiet_ && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
                selectionChanged_ = true;
                NotifyObservers();
                return true;
            }
            return false;
        }
        case NM_DBLCLK:
            doubleClicked_ = true;
            NotifyObservers();
            return true;
        case LVN_COLUMNCLICK: {
            const auto* click = reinterpret_cast<const NMLISTVIEW*>(notification);
            if (click->iItem == -1) {
                columnClicked_ = true;
                clickedColumn_ = click->iSubItem;
                NotifyObservers();
            }
            return false;
        }
        default:
            return false;
    }
}
