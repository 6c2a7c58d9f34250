#pragma once
// A modeless dialog that hosts the controls under test: the dialog base
// draws the picture button it is given, the list gets its WM_DRAWITEM and
// WM_DELETEITEM, and every WM_COMMAND is recorded.
#include <windows.h>
#include <functional>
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
    // The base draws the host's button with `button` from now on (when `drawn`
    // says so, if given).
    void UsePictureButton(BitmapButton& button, std::function<bool()> drawn = {}) {
        AddPictureButton(IDC_HOST_BUTTON, button, std::move(drawn));
    }

    CheckList* checkList = nullptr;
    std::vector<std::pair<int, int>> commands;  // control id, notification

protected:
    void OnCommand(int id, int code) override { commands.emplace_back(id, code); }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
};

// Adds items with these texts to a list box.
void AddItems(HWND list, std::initializer_list<const wchar_t*> texts);

}  // namespace testing_support
