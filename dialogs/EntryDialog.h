#pragma once
// Shows, adds or changes one phonebook entry: six fields with their limits
// and filters, checks on the way out, stepping through the entries of the
// model's current list, and adding the entry to the profile phonebook too.
#include <windows.h>
#include <cstdint>
#include <string>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "dialogs/CorvaneEdit.h"
#include "model/EntryFields.h"
#include "model/EntryMerge.h"

class CPhonebook;
class ListViewUIControl;

class CPhonebookEntryDlg : public DialogBase {
public:
    enum class Mode { kNew, kEdit, kView };
    struct Inputs {
        Mode mode = Mode::kNew;
        // The entry shown and changed, by its id (none for a new one).
        uint16_t entryId = 0;
        // The list whose entry rows Previous and Next step through, the row
        // shown selected in it; none: no stepping.
        ListViewUIControl* rows = nullptr;
        // Show the check box that adds the entry to the user's profile
        // phonebook as well (the caller's book is a shared one).
        bool offerProfileCopy = false;
        // View mode: these fields are shown instead of a book's record (an
        // entry of the directory): no record, no stepping, no profile copy.
        // The caller keeps them alive while the dialog runs.
        const EntryFields* shown = nullptr;
    };
    // `model`: the phonebook the entry is read from and written to.
    CPhonebookEntryDlg(CPhonebook* model, const Inputs& inputs);
    ~CPhonebookEntryDlg() override;

    // Runs modally over `owner` (the mirrored template for right to left);
    // ends with 1 after OK, 2 after Cancel.
    INT_PTR Run(HWND owner);

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void SetTexts();
    void AttachFilters();
    void UpdateOkButton(bool restorePlaceholders);
    void NormalizeMailbox();
    // What a lost focus does to the fields the user changed, for OK and the
    // step buttons, which end the editing without one.
    void CleanChangedFields();
    bool UserChanged(int id) const;
    bool Validate();
    // A book of an older kind keeps only its code page's letters: typed ones
    // it cannot keep are said, and nothing is saved (never a "?" for them).
    bool BookKeepsTypedLetters();
    bool HasChanges();
    enum class SaveResult { kSaved, kNotSaved, kGone };
    SaveResult Save();
    // An existing entry: the user's changes laid onto the record as the file
    // holds it now, asking when someone else changed the same fields.
    SaveResult SaveOverCurrent();
    bool AskAboutClashes(const EntryMerge& merge, const EntryFields& current, bool* keepMine);
    // Back to the dialog after a clash: the fields the user left alone show
    // what is stored now, and the next OK compares against that.
    void LookAgain(const EntryFields& current);
    void AddToProfilePhonebook();
    void ShowPreviousEntry() { Step(-1); }
    void ShowNextEntry() { Step(+1); }
    void Step(int direction);
    // Reads the entry `id` from the book and shows it; what the user
    // changes is measured from it.
    void Load(uint16_t id);
    // Shows the fields; what the user changes is measured from them.
    void Show(const EntryFields& fields);
    // The row of the entry `id` in the stepping list, or -1.
    int RowOf(uint16_t id) const;
    void ReadFields();
    bool IsMissing(const std::wstring& text) const;
    std::wstring FieldText(int id, size_t limit = 0) const;

    CorvaneEdit faxFilter_, emailFilter_, mailboxFilter_, nameFilter_, organizationFilter_, phoneFilter_;
    BitmapButton previous_, next_, help_;
    CPhonebook* model_;
    ListViewUIControl* const rows_;
    const uint16_t firstId_;
    const bool newEntry_;
    const bool viewOnly_;
    const bool offerProfileCopy_;
    const EntryFields* const shown_;
    EntryFields typed_;  // the fields as read at the last OK or step
    // The entry as the dialog loaded it (its id and texts), so that OK
    // writes only what the user changed, not what someone else changed since.
    uint16_t loadedId_ = 0;
    EntryFields loadedFields_;
    bool rightToLeft_;
    std::wstring placeholder_;
};
