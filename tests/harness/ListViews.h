#pragma once
// Reading a list view the way the user sees it, and clicking its rows.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

int RowCount(HWND list);
std::wstring CellText(HWND list, int row, int column);
// Column 0 of every row, top to bottom.
std::vector<std::wstring> ColumnTexts(HWND list, int column = 0);
std::vector<int> SelectedRows(HWND list);
LPARAM RowData(HWND list, int row);
// Real mouse clicks (the list's window must be foreground).
void ClickRow(HWND list, int row, bool ctrl = false);
void DoubleClickRow(HWND list, int row);
void ClickHeader(HWND list, int column);

}  // namespace testing_support
