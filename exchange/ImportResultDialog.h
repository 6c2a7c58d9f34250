#pragma once
// The import and export dialog's message window (on the store's result
// template): it closes only through its button.
#include <string>

#include "controls/DialogBase.h"

class CImportResultDlg : public DialogBase {
public:
    CImportResultDlg(std::wstring title, std::wstring message, std::wstring button)
        : title_(std::move(title)), message_(std::move(message)), button_(std::move(button)) {}
    INT_PTR Run(HWND owner);

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring title_, message_, button_;
};
