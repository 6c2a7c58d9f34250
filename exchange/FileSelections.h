#pragma once
// The file choices the program offers, each configured once here.
#include <memory>

#include "exchange/FileSelectionDialog.h"

namespace file_selection {

std::unique_ptr<UIFileSelectionDialog> ImportBrowse(HWND owner);
std::unique_ptr<UIFileSelectionDialog> ExportBrowse(HWND owner);
std::unique_ptr<UIFileSelectionDialog> NewPhonebook(HWND owner);
std::unique_ptr<UIFileSelectionDialog> OpenPhonebook(HWND owner);
// The pattern and extension follow the kind of the open phonebook.
std::unique_ptr<UIFileSelectionDialog> SavePhonebookAs(HWND owner, const wchar_t* pattern, const wchar_t* extension);

}  // namespace file_selection
