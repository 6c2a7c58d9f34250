#pragma once
// The main phonebook window: a modeless dialog over the hidden window.
#include <windows.h>
#include <string>

#include "controls/DialogBase.h"

class CPhoneBookDlg : public DialogBase {
public:
    CPhoneBookDlg();
    ~CPhoneBookDlg() override;

    // What start-up hands over before the window is created.
    void SetStartupOptions(const std::wstring& phonebookPath, const std::wstring& personalPath, bool fixedFile,
                           bool sharedFile);
    // Creates the dialog modeless, owned by `owner`.
    HWND CreateModeless(HINSTANCE instance, UINT templateId, HWND owner);

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    void UpdateTitle();
    void OnClose();

    static INT_PTR CALLBACK MainDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int locationKind_ = 0;
    HICON icon_ = nullptr;
    std::wstring currentPath_;
    std::wstring personalPath_;
    bool fixedFile_ = false;
    bool sharedFile_ = false;
    bool editable_ = true;
};
