#pragma once
// A modeless dialog that hosts the controls under test: it hands the button's
// and the list's WM_DRAWITEM and WM_DELETEITEM to them and records every
// WM_COMMAND it gets.
#include <windows.h>
#include <utility>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckList.h"
#include "controls/DialogBase.h"
#include "tests/controls/TestDialogsRes.h"

namespace testing_support {

class HostDialog : public DialogBase {
public:
    explicit HostDialog(bool rightToLeft = false);
    ~HostDialog() override;

    HWND button() const { return ::GetDlgItem(hwnd_, IDC_HOST_BUTTON); }
    HWND list() const { return ::GetDlgItem(hwnd_, IDC_HOST_LIST); }

    BitmapButton* bitmapButton = nullptr;
    CheckList* checkList = nullptr;
    std::vector<std::pair<int, int>> commands;  // control id, notification

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Adds items with these texts to a list box.
void AddItems(HWND list, std::initializer_list<const wchar_t*> texts);

}  // namespace testing_support
