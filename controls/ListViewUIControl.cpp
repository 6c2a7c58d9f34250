#include "controls/ListViewUIControl.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "shell/util/CorvaneString.h"

ListViewUIControl::ListViewUIControl(WORD controlId) : controlId_(controlId) {}

void ListViewUIControl::Attach(HWND dialog) {
    dialog_ = dialog;
    list_ = ::GetDlgItem(dialog, controlId_);
    ::SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ::SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    LRESULT size = ::SendMessageW(list_, LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(-1, -1));
    referenceWidth_ = LOWORD(size);
}

void ListViewUIControl::InsertColumn(int index, const std::wstring& title, unsigned percent) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = 1;
    column.pszText = const_cast<LPWSTR>(title.c_str());
    column.iSubItem = index;
    ::SendMessageW(list_, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
    ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, index, LVSCW_AUTOSIZE_USEHEADER);
    if (referenceWidth_ == 0) {
        referenceWidth_ = static_cast<unsigned>(::SendMessageW(list_, LVM_GETCOLUMNWIDTH, index, 0));
    }
    if (percent != 0) {
        ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, index, LOWORD(percent * referenceWidth_ / 100));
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
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = GetItemCount();
    item.lParam = data;
    int index = static_cast<int>(::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (redraw && index >= 0) ::SendMessageW(list_, LVM_UPDATE, index, 0);
    return index;
}

void ListViewUIControl::SetItemText(int index, int column, const std::wstring& text, bool redraw) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    ::SendMessageW(list_, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    if (redraw) ::SendMessageW(list_, LVM_UPDATE, index, 0);
}

bool ListViewUIControl::GetItemText(int index, int column, std::wstring& out, int limit) const {
    std::vector<wchar_t> buffer(static_cast<size_t>(limit) + 1, L'\0');
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = limit;
    if (!::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        out.clear();
        return false;
    }
    // The control may hand back its own buffer instead of filling ours.
    const wchar_t* text = item.pszText ? item.pszText : buffer.data();
    out.assign(text, wcsnlen(text, static_cast<size_t>(limit > 0 ? limit - 1 : 0)));
    return true;
}

LPARAM ListViewUIControl::GetItemData(int index) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 65535;
    return item.lParam;
}

int ListViewUIControl::FindItemByData(LPARAM data) const {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return static_cast<int>(::SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

int ListViewUIControl::GetNextSelectedItem(int start) const {
    for (int i = start < 0 ? 0 : start; i < GetItemCount(); ++i) {
        if (::SendMessageW(list_, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) return i;
    }
    return -1;
}

int ListViewUIControl::GetItemCount() const {
    return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

int ListViewUIControl::GetSelectedCount() const {
    return static_cast<int>(::SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0));
}

int ListViewUIControl::ClearSelection() {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    return GetItemCount();
}

void ListViewUIControl::DeleteAllItems() {
    ::EnableWindow(list_, FALSE);
    ::SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    ::EnableWindow(list_, TRUE);
}

void ListViewUIControl::DeleteSelectedItems() {
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (::SendMessageW(list_, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) {
            ::SendMessageW(list_, LVM_DELETEITEM, i, 0);
        }
    }
}

int ListViewUIControl::CopyItemTo(int index, ListViewUIControl& target) const {
    std::wstring text;
    GetItemText(index, 0, text, 260);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.lParam = GetItemData(index);
    int copy = static_cast<int>(::SendMessageW(target.list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (copy < 0) return -1;
    int columns = std::min(GetColumnCount(), target.GetColumnCount());
    for (int column = 1; column <= 5 && column < columns; ++column) {
        std::wstring cell;
        GetItemText(index, column, cell, 260);
        LVITEMW sub{};
        sub.mask = LVIF_TEXT;
        sub.iItem = copy;
        sub.iSubItem = column;
        sub.pszText = const_cast<LPWSTR>(cell.c_str());
        ::SendMessageW(target.list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&sub));
    }
    return copy;
}

namespace {

struct SortContext {
    // The sort key of each data value: the column text (first 49 characters,
    // square brackets removed) of the first item that carries the value.
    std::unordered_map<LPARAM, std::wstring> keys;
    bool descending;
};

int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM contextParam) {
    const auto* context = reinterpret_cast<const SortContext*>(contextParam);
    auto key = [&](LPARAM data) -> const std::wstring& {
        static const std::wstring kNone;
        auto it = context->keys.find(data);
        return it == context->keys.end() ? kNone : it->second;
    };
    return context->descending ? cvn::CompareNoCase(key(second), key(first))
                               : cvn::CompareNoCase(key(first), key(second));
}

}  // namespace

void ListViewUIControl::SortItems(int column, bool descending) {
    // The keys are read once before the sort: the texts do not change while
    // the control reorders, and finding each item by its data value at every
    // comparison would make a sort of thousands of rows take seconds.
    SortContext context{{}, descending};
    int count = GetItemCount();
    context.keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        LPARAM data = GetItemData(i);
        if (context.keys.count(data)) continue;
        std::wstring text;
        GetItemText(i, column, text, 50);
        context.keys.emplace(data, cvn::RemoveChar(cvn::RemoveChar(text, L'['), L']'));
    }
    ::SendMessageW(list_, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(&CompareItems));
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
            if (change->uChanged == LVIF_STATE && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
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
