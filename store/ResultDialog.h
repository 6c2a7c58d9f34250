#pragma once
// The small message window in which the store reports its own failures.
#include <string>

#include "controls/DialogBase.h"

class CResultDialog : public DialogBase {
public:
    CResultDialog(std::wstring title, std::wstring text, std::wstring button);
    // Runs modally over `owner`; false when the dialog could not be created.
    bool Run(HWND owner);

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring title_;
    std::wstring text_;
    std::wstring button_;
};
