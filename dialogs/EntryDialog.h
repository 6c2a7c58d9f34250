#pragma once
// Shows, adds or changes one phonebook entry: six fields with their limits
// and filters, checks on the way out, stepping through the entries of the
// model's current list, and adding the entry to the profile phonebook too.
#include <windows.h>
#include <string>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "dialogs/CorvaneEdit.h"

class CPhoneBookDlg;
class CPhonebook;

class CPhonebookEntryDlg : public DialogBase {
public:
    // `mainWindow`: the main window object when opened from it, else null.
    explicit CPhonebookEntryDlg(CPhoneBookDlg* mainWindow);
    ~CPhonebookEntryDlg() override;

    void SetModel(CPhonebook* model) { model_ = model; }
    void SetNewEntry(bool on) { newEntry_ = on; }
    void SetViewOnly(bool on) { viewOnly_ = on; }
    // Runs modally over `owner` (the mirrored template for right to left);
    // ends with 1 after OK, 2 after Cancel.
    INT_PTR Run(HWND owner);

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    void SetTexts();
    void AttachFilters();
    void OnCommand(WORD id, WORD code);
    void UpdateOkButton(bool restorePlaceholders);
    void NormalizeMailbox();
    // What a lost focus does to the fields the user changed, for OK and the
    // step buttons, which end the editing without one.
    void CleanChangedFields();
    bool UserChanged(int id) const;
    bool Validate();
    bool HasChanges(int row);
    bool Save();
    void OnOK();
    void AddToProfilePhonebook();
    void ShowPreviousEntry() { Step(-1); }
    void ShowNextEntry() { Step(+1); }
    void Step(int direction);
    void FillFromItem(int row);
    void ReadFields();
    bool IsMissing(const std::wstring& text) const;
    std::wstring FieldText(int id, size_t limit = 0) const;

    CorvaneEdit faxFilter_, emailFilter_, mailboxFilter_, nameFilter_, organizationFilter_, phoneFilter_;
    BitmapButton previous_, next_, help_;
    CPhoneBookDlg* mainWindow_;
    std::wstring name_, fax_, mailbox_, organization_, phone_, email_;
    bool newEntry_ = false;
    bool viewOnly_ = false;
    bool rightToLeft_;
    CPhonebook* model_ = nullptr;
    std::wstring placeholder_;
};
