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
// How the list's columns fail to fit it as a user should see them; empty when
// they fit: no horizontal scroll bar, the columns side by side fill the
// client width (less the vertical bar, shown exactly when the rows need it)
// within a pixel a column, and share it evenly.
std::string ColumnsMisfit(HWND list);

}  // namespace testing_support
