#pragma once
// Picks entries for a group: above, the phonebook's entries filtered by a
// search box; below, the group's future members. OK hands the lower list
// back to the group dialog; nothing is written to the phonebook here.
#include <windows.h>
#include <memory>
#include <optional>
#include <string>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "controls/ListViewUIControl.h"
#include "controls/Observer.h"
#include "model/ListStateScope.h"

class CPhonebook;
class CPhonebookGroupDlg;

class CAddGroupMemberDlg : public DialogBase, public Observer {
public:
    CAddGroupMemberDlg(CPhonebookGroupDlg* owner, CPhonebook* model);
    ~CAddGroupMemberDlg() override;

    void Update(int subjectId) override;
    // Runs modally over `owner`; 1 after OK, 2 after Cancel. The model's
    // lists are given back when it ends.
    INT_PTR Run(HWND owner);

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header) override;
    void OnOK() override;

private:
    void Initialise();
    void UpdateButtons();
    void AddSelected();
    void ShowEntry(ListViewUIControl& list);

    CPhonebook* model_;
    std::unique_ptr<ListViewUIControl> entries_;
    std::unique_ptr<ListViewUIControl> newMembers_;
    CPhonebookGroupDlg* owner_;
    bool searchEnabled_ = false;
    bool rightToLeft_;
    bool initialised_ = false;
    BitmapButton add_, remove_, help_;
    // The model's lists and search as they were when the dialog started:
    // this dialog's box filters only its own list.
    std::optional<ListStateScope> lists_;
};
