#pragma once
// Creates a group or changes one: its name and its members. The members are
// edited in a list; OK writes the name and brings the group's membership in
// the phonebook in line with the list.
#include <windows.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "controls/ListViewUIControl.h"
#include "dialogs/CorvaneEdit.h"
#include "controls/Observer.h"
#include "model/ListStateScope.h"

class CPhonebook;

class CPhonebookGroupDlg : public DialogBase, public Observer {
public:
    // A new group (`newGroup`) or the group `groupId` of `model`'s open book.
    CPhonebookGroupDlg(CPhonebook& model, uint16_t groupId, bool newGroup);
    ~CPhonebookGroupDlg() override;

    void Update(int subjectId) override;

    // Reads the group of the selected row and takes over the model's lists;
    // false when the row is not a group that can be read (the dialog is then
    // not shown).
    bool Load();
    // Runs modally over `owner`; 1 after OK, 2 after Cancel.
    INT_PTR Run(HWND owner);

    ListViewUIControl* memberList() const { return memberList_.get(); }
    uint16_t groupId() const { return groupId_; }

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header) override;
    void OnOK() override;

private:
    void FillMembers();
    void UpdateOkButton();
    void UpdateButtons();
    void ShowMember();
    void AddMembers();
    std::wstring NameText() const;
    std::vector<uint16_t> ListedIds() const;
    // Writes the members the user added and removed; false when the
    // phonebook refused some of it (the user was told).
    bool SaveMemberChanges();
    // Before an existing group is written: reads it again from the file.
    // kGoOn: write (`name` may become the other side's name, when the user
    // chose theirs); kStay: back to the dialog (gone, or the user looks again).
    enum class Recheck { kGoOn, kStay };
    Recheck RecheckStoredGroup(std::wstring& name);
    // Takes out of the list the rows of entries that are no longer in the
    // book among `added`; returns their names.
    std::vector<std::wstring> DropDeletedEntries(const std::vector<uint16_t>& added);

    CorvaneEdit nameFilter_;
    CPhonebook* const model_;
    std::optional<ListStateScope> lists_;  // the model's lists while this dialog shows its own
    std::unique_ptr<ListViewUIControl> memberList_;
    bool newGroup_ = false;
    bool readOnly_ = false;
    uint16_t groupId_;
    bool rightToLeft_;
    BitmapButton add_, remove_, help_;
    std::wstring placeholder_;
    // What the phonebook holds as far as this dialog knows: the stored name,
    // and the members it listed (members it could not list are not here, and
    // are never touched). OK writes only the differences.
    std::wstring storedName_;
    std::vector<uint16_t> storedMembers_;
};
