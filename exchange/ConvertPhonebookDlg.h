#pragma once
// Asks, after an old-format phonebook was opened, whether to convert it.
// Ends only with IDYES or IDNO: closing or Escape do not end it.
#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "controls/TransparentPicture.h"

class CPhonebook;

class CConvertPhonebookDlg : public DialogBase {
public:
    CConvertPhonebookDlg(CPhonebook* model, HWND mainWindow);
    ~CConvertPhonebookDlg() override = default;

    // IDYES or IDNO.
    INT_PTR Run();
    virtual void Yes();
    virtual void No();

protected:
    INT_PTR OnInit() override;
    // The picture this dialog draws itself, drawn for the new display.
    void OnDpiChanged(UINT dpi) override;
    // Yes, No and help; Escape (IDCANCEL) does not end it.
    void OnCommand(int id, int code) override;
    void OnCancel() override {}  // nor does the close box
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    CPhonebook* model_;
    HWND mainWindow_;
    TransparentPicture picture_;
    BitmapButton help_;
};
