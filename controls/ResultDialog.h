#pragma once
// The small message window on the result template: an icon, a message and
// one button. The store reports its own failures in it, the import and
// export dialog its summaries and refusals.
#include <string>

#include "controls/DialogBase.h"

class CResultDialog : public DialogBase {
public:
    enum class Closing {
        kAnyWay,      // its button, Escape or the close box end it, with 1
        kButtonOnly,  // only its button ends it, with 0; the button has the focus
    };
    CResultDialog(std::wstring title, std::wstring text, std::wstring button, Closing closing = Closing::kAnyWay);
    // Runs modally over `owner`; false when the dialog could not be created.
    bool Run(HWND owner);

    INT_PTR endedWith = -1;  // what the dialog ended with

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    void OnOK() override {}  // Enter presses the button (the template's default)
    void OnCancel() override;

private:
    // A message longer than the template's text box (a long import summary,
    // a failure naming a long path) makes the box and the window taller.
    void GrowToMessage();

    std::wstring title_;
    std::wstring text_;
    std::wstring button_;
    Closing closing_;
};
