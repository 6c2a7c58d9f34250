#pragma once
// The entry dialog's message window: an icon, a message and one button.
#include <windows.h>

#include "controls/DialogBase.h"

struct EntryMessageParams {
    UINT title;    // text id of the caption; 0 keeps the template's
    UINT message;  // text id of the message; 0 leaves it empty
    UINT button;   // text id of the one button; 0 keeps the template's
    HICON icon;    // shown at the left; null shows none
};

class CEntryMessageDlg : public DialogBase {
public:
    explicit CEntryMessageDlg(const EntryMessageParams& params) : params_(params) {}
    // Runs modally over `owner`; ends with 2.
    INT_PTR Run(HWND owner);

protected:
    INT_PTR OnInit() override;
    // Its one button is IDCANCEL; it, Escape and the close box end it with 2.
    void OnOK() override {}

private:
    EntryMessageParams params_;
};
