#include "tests/harness/ListViews.h"

#include <commctrl.h>

#include <cstdlib>

#include "tests/harness/Input.h"
#include "tests/harness/Windows.h"

namespace testing_support {

int RowCount(HWND list) {
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring CellText(HWND list, int row, int column) {
    wchar_t buffer[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    // The size includes the terminating null, so a longer cell is cut to 511 characters.
    item.cchTextMax = 512;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

std::vector<std::wstring> ColumnTexts(HWND list, int column) {
    std::vector<std::wstring> out;
    for (int i = 0, n = RowCount(list); i < n; ++i) out.push_back(CellText(list, i, column));
    return out;
}

std::vector<int> SelectedRows(HWND list) {
    std::vector<int> out;
    // Starting at -1 includes row 0 in the search. Each search begins after the row given, so with
    // rows 1 and 3 selected the calls return 1, 3 and then -1.
    int i = -1;
    while ((i = static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) != -1) out.push_back(i);
    return out;
}

LPARAM RowData(HWND list, int row) {
    // The program's lists keep their rows' data values themselves and give
    // them on this message (controls/ListViewUIControl.h).
    static const UINT message = ::RegisterWindowMessageW(L"CorvanePhonebookListRowData");
    // The message goes to the list's parent, with the list's handle along to say which list is
    // meant.
    return ::SendMessageW(::GetParent(list), message, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(list));
}

namespace {
POINT RowCenter(HWND list, int row) {
    ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT r{};
    // LVM_GETITEMRECT reads from left which part of the row to measure, then overwrites the whole
    // rectangle. The row is scrolled into view first, since a rectangle outside the client area
    // could not be clicked.
    r.left = LVIR_LABEL;
    ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    // Four pixels in from the label's left edge, halfway down the row, so the point falls on the
    // label even when its text is short.
    POINT p{r.left + 4, (r.top + r.bottom) / 2};
    ::ClientToScreen(list, &p);
    return p;
}
}  // namespace

void ClickRow(HWND list, int row, bool ctrl) {
    if (ctrl) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = VK_CONTROL;
        ::SendInput(1, &in, sizeof(in));
    }
    ClickAt(RowCenter(list, row));
    // Ctrl comes up after ClickAt has pumped the click's messages, so the list still sees the key
    // down while it handles the click.
    if (ctrl) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = VK_CONTROL;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(1, &in, sizeof(in));
        PumpMessages(20);
    }
}

void DoubleClickRow(HWND list, int row) {
    // A click shortly before would turn the first click into the second of a
    // double click.
    PumpMessages(::GetDoubleClickTime() + 50);
    ClickAt(RowCenter(list, row), true);
}

void ClickHeader(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT r{};
    ::SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
    // The rectangle is in the header's own client coordinates, so the header and not the list
    // converts it.
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(header, &p);
    // Two calls in quick succession would otherwise reach the header as a double click.
    PumpMessages(::GetDoubleClickTime() + 50);
    ClickAt(p);
}

std::string ColumnsMisfit(HWND list) {
    std::string found;
    const LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
    if (style & WS_HSCROLL) found += " a horizontal scroll bar;";
    RECT client{};
    ::GetClientRect(list, &client);
    const int room = client.right - client.left;
    std::vector<int> widths;
    for (int c = 0;; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        if (!::SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&column))) break;
        widths.push_back(column.cx);
    }
    int total = 0;
    for (int w : widths) total += w;
    const int columns = static_cast<int>(widths.size());
    if (total > room || total < room - columns) found += " columns " + std::to_string(total) + " wide in " + std::to_string(room);
    for (int w : widths)
        if (std::abs(w - widths.front()) > 1) found += " uneven columns (" + std::to_string(w) + " and " + std::to_string(widths.front()) + ");";
    const int rows = RowCount(list);
    const int perPage = static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    if (((style & WS_VSCROLL) != 0) != (rows > perPage))
        found += " a vertical bar " + std::string(style & WS_VSCROLL ? "shown" : "missing") + " for " +
                 std::to_string(rows) + " rows, " + std::to_string(perPage) + " in view;";
    return found;
}

}  // namespace testing_support
