#include "dialogs/AddGroupMemberDialog.h"

#include "model/RowData.h"

#include "controls/ButtonTooltip.h"
#include "dialogs/EntryDialog.h"
#include "dialogs/GroupDialog.h"
#include "model/Phonebook.h"
#include "resources/BitmapRes.h"
#include "resources/GroupDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"

CAddGroupMemberDlg::CAddGroupMemberDlg(CPhonebookGroupDlg* owner, CPhonebook* model)
    : model_(model), owner_(owner), rightToLeft_(app::RightToLeft()) {
    AddPictureButton(IDC_ADD_ADD, add_);
    AddPictureButton(IDC_ADD_REMOVE, remove_);
    AddPictureButton(IDC_ADD_HELP, help_);
}

CAddGroupMemberDlg::~CAddGroupMemberDlg() {
    entries_.reset();
    newMembers_.reset();
}

INT_PTR CAddGroupMemberDlg::Run(HWND owner) {
    INT_PTR result = RunModal(app::Instance(), rightToLeft_ ? IDD_ADD_MEMBERS_RTL : IDD_ADD_MEMBERS, owner);
    lists_.reset();
    return result;
}

INT_PTR CAddGroupMemberDlg::OnInit() {
    initialised_ = false;
    Initialise();
    initialised_ = true;
    return TRUE;
}

void CAddGroupMemberDlg::OnCommand(int id, int code) {
    switch (id) {
        case IDC_ADD_HELP:
            ShowHelpTopic(L"db_add_to_group");
            break;
        case IDC_ADD_ADD:
            AddSelected();
            break;
        case IDC_ADD_REMOVE:
            newMembers_->DeleteSelectedItems();
            UpdateButtons();
            break;
        case IDC_ADD_SEARCH:
            if (code == EN_CHANGE && searchEnabled_) {
                model_->setSearchText(cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_ADD_SEARCH)));
                model_->store().SetSearchText(model_->searchText());
                model_->Reload(false);
            }
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

bool CAddGroupMemberDlg::OnNotify(const NMHDR& header) {
    if (header.idFrom == IDC_ADD_NEW_MEMBERS && newMembers_) {
        UpdateButtons();
        newMembers_->HandleNotify(WM_NOTIFY, IDC_ADD_NEW_MEMBERS, &header);
    } else if (header.idFrom == IDC_ADD_ENTRIES && entries_) {
        UpdateButtons();
        entries_->HandleNotify(WM_NOTIFY, IDC_ADD_ENTRIES, &header);
    }
    return false;
}

void CAddGroupMemberDlg::Initialise() {
    HWND search = ::GetDlgItem(hwnd_, IDC_ADD_SEARCH);
    searchEnabled_ = false;
    ::SetWindowTextW(search, app::Text(txt::AddMembersSearchStart).c_str());
    // The hint shows while the box is empty; typing searches only what was typed.
    ::SendMessageW(search, EM_SETCUEBANNER, TRUE,
                   reinterpret_cast<LPARAM>(app::Text(txt::AddMembersSearchHint).c_str()));
    searchEnabled_ = true;
    ::SetWindowTextW(hwnd_, app::Text(txt::AddMembersCaption).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ADD_ADD, app::Text(txt::AddButton).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ADD_REMOVE, app::Text(txt::Remove).c_str());
    ::SetDlgItemTextW(hwnd_, IDOK, app::Text(txt::Ok).c_str());
    ::SetDlgItemTextW(hwnd_, IDCANCEL, app::Text(txt::Cancel).c_str());

    lists_.emplace(*model_);
    // The entries list shows what this dialog's own box says: nothing typed yet.
    model_->setSearchText(cvn::GetWindowTextString(search));

    entries_ = std::make_unique<ListViewUIControl>(IDC_ADD_ENTRIES);
    entries_->Attach(hwnd_);
    entries_->AddObserver(this);
    model_->AttachPrimaryList(entries_.get());
    model_->Reload(false);

    newMembers_ = std::make_unique<ListViewUIControl>(IDC_ADD_NEW_MEMBERS);
    newMembers_->Attach(hwnd_);
    newMembers_->AddObserver(this);
    model_->setSecondaryList(newMembers_.get());
    model_->SetupColumns(*newMembers_);
    if (owner_ && owner_->memberList()) model_->CopyListItems(*owner_->memberList(), *newMembers_);

    add_.AttachToControl(hwnd_, IDC_ADD_ADD, IDB_ADD_ENTRIES, IDB_ADD_ENTRIES_DISABLED);
    remove_.AttachToControl(hwnd_, IDC_ADD_REMOVE, IDB_REMOVE_MEMBERS, IDB_REMOVE_MEMBERS_DISABLED);
    help_.AttachToControl(hwnd_, IDC_ADD_HELP, IDB_HELP);
    ::SetDlgItemTextW(hwnd_, IDC_ADD_HELP, app::Text(txt::Help).c_str());

    UpdateButtons();
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_ADD_ADD), app::Text(txt::AddSelectedEntries));
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_ADD_REMOVE), app::Text(txt::Remove));
}

void CAddGroupMemberDlg::UpdateButtons() {
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_ADD_ADD), entries_ && entries_->GetSelectedCount() > 0);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_ADD_REMOVE), newMembers_ && newMembers_->GetSelectedCount() > 0);
}

void CAddGroupMemberDlg::Update(int subjectId) {
    if (!initialised_) return;
    if (newMembers_ && subjectId == newMembers_->GetSubjectId() && newMembers_->WasDoubleClicked() &&
        newMembers_->GetNextSelectedItem(0) != -1) {
        ShowEntry(*newMembers_);
    }
    if (entries_ && subjectId == entries_->GetSubjectId() && entries_->WasDoubleClicked() &&
        entries_->GetNextSelectedItem(0) != -1) {
        ShowEntry(*entries_);
    }
}

void CAddGroupMemberDlg::AddSelected() {
    for (int row = entries_->GetNextSelectedItem(0); row != -1; row = entries_->GetNextSelectedItem(row + 1)) {
        ListView_SetItemState(entries_->GetHandle(), row, 0, LVIS_SELECTED);
        LPARAM id = entries_->GetItemData(row);
        if (!model_->ListContainsId(static_cast<uint16_t>(id), *newMembers_)) {
            entries_->CopyItemTo(row, *newMembers_);
            ::UpdateWindow(newMembers_->GetHandle());
        }
    }
    UpdateButtons();
}

void CAddGroupMemberDlg::ShowEntry(ListViewUIControl& list) {
    const int row = list.GetSelectedCount() == 1 ? list.GetNextSelectedItem(0) : -1;
    const LPARAM data = row == -1 ? 0 : list.GetItemData(row);
    if (row == -1 || row_data::IsGroup(data)) return;
    {
        CPhonebookEntryDlg entry(model_,
                                 {.mode = CPhonebookEntryDlg::Mode::kView, .entryId = row_data::Id(data), .rows = &list});
        entry.Run(hwnd_);
    }
    UpdateButtons();
}

void CAddGroupMemberDlg::OnOK() {
    if (owner_ && owner_->memberList()) {
        owner_->memberList()->DeleteAllItems();
        model_->CopyListItems(*newMembers_, *owner_->memberList());
    }
    End(IDOK);
}
