#include "dialogs/GroupDialog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "controls/ButtonTooltip.h"
#include "dialogs/AddGroupMemberDialog.h"
#include "dialogs/EntryDialog.h"
#include "model/Phonebook.h"
#include "model/RowData.h"
#include "model/StoredEntry.h"
#include "resources/BitmapRes.h"
#include "resources/GroupDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

CPhonebookGroupDlg::CPhonebookGroupDlg(CPhonebook& model, uint16_t groupId, bool newGroup)
    : model_(&model), newGroup_(newGroup), groupId_(groupId), rightToLeft_(app::RightToLeft()) {
    AddPictureButton(IDC_GROUP_ADD, add_);
    AddPictureButton(IDC_GROUP_REMOVE, remove_);
    AddPictureButton(IDC_GROUP_HELP, help_);
}

CPhonebookGroupDlg::~CPhonebookGroupDlg() {
    // The model gets its lists back and no longer refers to this dialog's.
    if (lists_) {
        // A value here means that Load ran and allocated the current record; a dialog that was
        // never loaded has neither to give back.
        lists_.reset();
        model_->store().FreeCurrentRecord();
    }
    // Destroyed only after the lists are back, because FillMembers gave the model a plain pointer
    // to this list.
    memberList_.reset();
}

bool CPhonebookGroupDlg::Load() {
    lists_.emplace(*model_);
    readOnly_ = model_->store().readOnly();
    model_->store().AllocateCurrentRecord();
    // The group is read by its id, whatever the lists show now.
    if (!newGroup_ && (!model_->store().LoadGroup(groupId_) || model_->store().CurrentRecord()->kind() != kKindGroup)) {
        return false;
    }
    model_->setPrimaryListCurrent(model_->secondaryList() == nullptr);
    return true;
}

INT_PTR CPhonebookGroupDlg::Run(HWND owner) {
    return RunModal(app::Instance(), rightToLeft_ ? IDD_GROUP_RTL : IDD_GROUP, owner);
}

std::wstring CPhonebookGroupDlg::NameText() const {
    return cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_GROUP_NAME));
}

void CPhonebookGroupDlg::OnCommand(int id, int code) {
    switch (id) {
        case IDC_GROUP_HELP:
            ShowHelpTopic(newGroup_ ? L"db_new_book_group" : L"db_book_group");
            break;
        case IDC_GROUP_REMOVE:
            memberList_->DeleteSelectedItems();
            UpdateButtons();
            break;
        case IDC_GROUP_ADD:
            AddMembers();
            break;
        case IDC_GROUP_NAME:
            // Text set from code raises EN_CHANGE too, so the stored name that FillMembers writes
            // enables OK for an existing group.
            if (code == EN_CHANGE) UpdateOkButton();
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

bool CPhonebookGroupDlg::OnNotify(const NMHDR& header) {
    // memberList_ is null until OnInit creates it; a notification before that is passed over.
    if (header.idFrom == IDC_GROUP_MEMBERS && memberList_) {
        memberList_->HandleNotify(WM_NOTIFY, IDC_GROUP_MEMBERS, &header);
        UpdateButtons();
    }
    return false;
}

INT_PTR CPhonebookGroupDlg::OnInit() {
    // Needed before the edit gets its first text: UpdateOkButton compares with it, and against an
    // empty placeholder the text would pass for a real name.
    placeholder_ = app::Text(txt::Placeholder);
    ::SetWindowTextW(hwnd_, app::Text(newGroup_ ? txt::NewGroup : txt::GroupProperties).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_NAME_LABEL, app::Text(txt::GroupNameLabel).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_NAME, placeholder_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_ADD, app::Text(txt::AddMembers).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_REMOVE, app::Text(txt::Remove).c_str());
    ::SetDlgItemTextW(hwnd_, IDOK, app::Text(txt::Ok).c_str());
    ::SetDlgItemTextW(hwnd_, IDCANCEL, app::Text(txt::Cancel).c_str());
    ::EnableWindow(::GetDlgItem(hwnd_, IDOK), FALSE);

    // A read-only book gets a disabled edit without limit or filter. Otherwise the limit of 29
    // characters holds for typing only and does not cut a longer stored name that FillMembers puts
    // in.
    if (readOnly_) {
        ::EnableWindow(::GetDlgItem(hwnd_, IDC_GROUP_NAME), FALSE);
    } else {
        ::SendDlgItemMessageW(hwnd_, IDC_GROUP_NAME, EM_LIMITTEXT, 29, 0);
        nameFilter_.Attach(IDC_GROUP_NAME, hwnd_, nullptr);
        nameFilter_.SetCharacters(L"|[]", false);
    }

    memberList_ = std::make_unique<ListViewUIControl>(IDC_GROUP_MEMBERS);
    memberList_->Attach(hwnd_);
    memberList_->AddObserver(this);

    add_.AttachToControl(hwnd_, IDC_GROUP_ADD, IDB_ADD_MEMBERS, IDB_ADD_MEMBERS_DISABLED);
    remove_.AttachToControl(hwnd_, IDC_GROUP_REMOVE, IDB_REMOVE_MEMBERS, IDB_REMOVE_MEMBERS_DISABLED);
    help_.AttachToControl(hwnd_, IDC_GROUP_HELP, IDB_HELP);
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_HELP, app::Text(txt::Help).c_str());

    FillMembers();
    UpdateButtons();
    // FillMembers leaves the primary list current. From here on the model must work on the member
    // list, or ShowMember and SortByColumn would act on the main window's rows.
    model_->setPrimaryListCurrent(false);
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_GROUP_REMOVE), app::Text(txt::Remove));
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_GROUP_ADD), app::Text(txt::AddMembers));
    return TRUE;
}

void CPhonebookGroupDlg::FillMembers() {
    model_->setSecondaryList(memberList_.get());
    model_->SetupColumns(*memberList_);
    model_->setPrimaryListCurrent(true);
    ListViewUIControl* main = model_->primaryList();
    if (newGroup_) {
        // The entries selected in the main window become the first members,
        // the last selected on top.
        if (!main) return;
        for (int row = main->GetNextSelectedItem(0); row != -1; row = main->GetNextSelectedItem(row + 1)) {
            if (model_->IsEntry(row)) main->CopyItemTo(row, *memberList_);
        }
        return;
    }
    model_->itemCache().clear();
    StoreRecord* group = model_->store().CurrentRecord();
    storedName_ = group ? group->Name() : model_->GetName(model_->GetSelectedIndex());
    ::SetDlgItemTextW(hwnd_, IDC_GROUP_NAME, storedName_.c_str());
    if (group && group->memberCount() > 0) {
        model_->store().ListGroupMembers(model_->itemCache());
        model_->RefillList(false);
    }
    storedMembers_ = ListedIds();
}

std::vector<uint16_t> CPhonebookGroupDlg::ListedIds() const {
    std::vector<uint16_t> ids;
    for (int row = 0, n = memberList_->GetItemCount(); row < n; ++row)
        ids.push_back(row_data::Id(memberList_->GetItemData(row)));
    return ids;
}

void CPhonebookGroupDlg::Update(int subjectId) {
    if (!memberList_ || subjectId != memberList_->GetSubjectId()) return;
    // Asked first, so that an event which is both a double click and a selection change opens the
    // entry. With no row selected, a double click does nothing.
    if (memberList_->WasDoubleClicked()) {
        if (memberList_->GetNextSelectedItem(0) != -1) ShowMember();
    } else if (memberList_->WasSelectionChanged()) {
        UpdateButtons();
    } else if (memberList_->WasColumnClicked()) {
        model_->SortByColumn(memberList_->GetClickedColumn());
    }
}

void CPhonebookGroupDlg::UpdateOkButton() {
    std::wstring name = NameText();
    if (name.size() > 259) name.resize(259);
    bool missing = cvn::IsBlank(name) || cvn::EqualsNoCase(name, placeholder_);
    ::EnableWindow(::GetDlgItem(hwnd_, IDOK), !missing);
}

void CPhonebookGroupDlg::UpdateButtons() {
    HWND add = ::GetDlgItem(hwnd_, IDC_GROUP_ADD);
    HWND remove = ::GetDlgItem(hwnd_, IDC_GROUP_REMOVE);
    if (readOnly_) {
        ::ShowWindow(add, SW_HIDE);
        ::ShowWindow(remove, SW_HIDE);
        return;
    }
    ::EnableWindow(add, TRUE);
    ::EnableWindow(remove, memberList_ && memberList_->GetSelectedCount() > 0);
}

void CPhonebookGroupDlg::ShowMember() {
    int row = model_->GetSelectedIndex();
    if (row == -1 || !model_->IsEntry(row)) return;
    CPhonebookEntryDlg entry(model_, {.mode = CPhonebookEntryDlg::Mode::kView,
                                      .entryId = RowRecordId(*model_, row),
                                      .rows = model_->CurrentList()});
    entry.Run(hwnd_);
}

void CPhonebookGroupDlg::AddMembers() {
    {
        // The inner block ends the add dialog's life before the buttons are set from the state it
        // leaves behind.
        CAddGroupMemberDlg add(this, model_);
        add.Run(hwnd_);
    }
    UpdateButtons();
}

void CPhonebookGroupDlg::OnOK() {
    nameFilter_.CleanUserText();  // Enter ends the editing as Tab does
    std::wstring name = NameText();
    // The placeholder counts as no name.
    if (name.empty() || cvn::EqualsNoCase(name, placeholder_)) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::MissingGroupName), app::Text(txt::MissingInfoTitle),
                           MB_ICONEXCLAMATION | app::MessageBoxReading());
        ::SetFocus(::GetDlgItem(hwnd_, IDC_GROUP_NAME));
        return;
    }
    PhonebookDB& store = model_->store();
    if (newGroup_) {
        bool added = store.AddGroup(name, &groupId_, true);
        // The secondary list is this dialog's own by now, so this makes the member list current,
        // and it does so before the failure return as well.
        model_->setPrimaryListCurrent(model_->secondaryList() == nullptr);
        if (!added) {
            ::SetFocus(::GetDlgItem(hwnd_, IDC_GROUP_NAME));
            return;
        }
        // From here on the group exists: a second OK must not add it again.
        newGroup_ = false;
        // When the record holds the name as typed, the comparison below finds no difference and
        // the rename is skipped. The members are not written yet, hence the empty list.
        storedName_ = store.CurrentRecord()->Name();
        storedMembers_.clear();
    } else if (RecheckStoredGroup(name) == Recheck::kStay) {
        return;
    }
    if (name != storedName_) {
        // The name is written only when the user changed it.
        if (!store.RenameGroup(name)) {
            ::SetFocus(::GetDlgItem(hwnd_, IDC_GROUP_NAME));
            return;
        }
        storedName_ = store.CurrentRecord()->Name();
    }
    // The name is stored by now even if members are refused; only a complete save closes the
    // window.
    if (SaveMemberChanges()) End(IDOK);
}

CPhonebookGroupDlg::Recheck CPhonebookGroupDlg::RecheckStoredGroup(std::wstring& name) {
    PhonebookDB& store = model_->store();
    auto now = store.MakeRecord();
    const StoreResult read = store.GetEntry(*now, L"", L"", groupId_);
    if (read == StoreOutcome::kNotFound || (read.ok() && now->kind() != kKindGroup)) {
        // Nothing is written: a rename or a member would bring back what
        // someone deleted.
        ui::Beep(MB_ICONWARNING);
        ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::GroupDeletedMeanwhile), {storedName_}),
                           app::Text(txt::ChangedMeanwhileTitle), MB_ICONWARNING | app::MessageBoxReading());
        return Recheck::kStay;
    }
    // Unreadable: the write that follows meets the same trouble and says so.
    if (!read.ok()) return Recheck::kGoOn;
    const std::wstring theirs = now->Name();
    // The current record is what a rename writes over, members included.
    store.LoadGroup(groupId_);
    if (theirs == storedName_) return Recheck::kGoOn;
    const bool userRenamed = name != storedName_;
    const std::wstring loadedName = storedName_;
    storedName_ = theirs;
    if (!userRenamed || name == theirs) {
        // Only they renamed it (or both to the same name): their name stays,
        // and the dialog shows it should it stay open.
        if (!userRenamed) ::SetDlgItemTextW(hwnd_, IDC_GROUP_NAME, theirs.c_str());
        name = theirs;
        return Recheck::kGoOn;
    }
    ui::Beep(MB_ICONQUESTION);
    const int answer = ui::ShowMessageBox(
        hwnd_, cvn::FormatText(app::Text(txt::GroupRenamedMeanwhile), {loadedName, theirs, name}),
        app::Text(txt::ChangedMeanwhileTitle),
        MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3 | app::MessageBoxReading());
    if (answer == IDNO) return Recheck::kGoOn;  // theirs is now the stored name: the user's is written
    if (answer == IDYES) {
        name = theirs;
        ::SetDlgItemTextW(hwnd_, IDC_GROUP_NAME, theirs.c_str());
        return Recheck::kGoOn;
    }
    // Look again (or no answer): the user's name stays in the edit, and the
    // next OK compares it with the name stored now.
    ::SetFocus(::GetDlgItem(hwnd_, IDC_GROUP_NAME));
    return Recheck::kStay;
}

std::vector<std::wstring> CPhonebookGroupDlg::DropDeletedEntries(const std::vector<uint16_t>& added) {
    std::vector<std::wstring> names;
    PhonebookDB& store = model_->store();
    auto record = store.MakeRecord();
    for (uint16_t id : added) {
        record->Clear();
        const StoreResult read = store.GetEntry(*record, L"", L"", id);
        if (read != StoreOutcome::kNotFound && !(read.ok() && record->kind() != kKindEntry)) continue;
        for (int row = memberList_->GetItemCount() - 1; row >= 0; --row) {
            if (row_data::Id(memberList_->GetItemData(row)) != id) continue;
            std::wstring text;
            memberList_->GetItemText(row, 0, text, 60);
            names.push_back(text);
            memberList_->DeleteItem(row);
        }
    }
    return names;
}

bool CPhonebookGroupDlg::SaveMemberChanges() {
    PhonebookDB& store = model_->store();
    auto contains = [](const std::vector<uint16_t>& ids, uint16_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Entries the user added that someone else deleted meanwhile are left
    // out, and named once the rest is written.
    std::vector<uint16_t> added;
    for (uint16_t id : ListedIds())
        if (!contains(storedMembers_, id)) added.push_back(id);
    const std::vector<std::wstring> skipped = DropDeletedEntries(added);
    const std::vector<uint16_t> listed = ListedIds();
    // A member the user removed that is no longer in the group (someone
    // else removed it, or deleted its entry) needs no removing.
    std::vector<uint16_t> current;
    if (StoreRecord* group = store.CurrentRecord()) {
        const size_t count = std::min<size_t>(group->memberCount(), group->memberRoom());
        current.assign(group->members(), group->members() + count);
    }
    bool refused = false;
    std::vector<uint16_t> stored;
    store.TakeFileRefusal();
    // One wait for the disk for all of them, ended before anything is said.
    std::optional<PhonebookDB::ChangesInOneGo> inOneGo(std::in_place, store);
    for (uint16_t id : storedMembers_) {
        if (contains(listed, id)) {
            stored.push_back(id);
            continue;
        }
        if (!contains(current, id)) continue;
        if (!store.CallRemoveFromGroup(groupId_, id).ok()) {
            refused = true;
            stored.push_back(id);
        }
    }
    for (uint16_t id : listed) {
        if (contains(stored, id)) continue;
        if (store.CallAddToGroup(groupId_, id).ok()) stored.push_back(id);
        else refused = true;
    }
    inOneGo.reset();
    storedMembers_ = stored;
    // The last wait for the disk failed: the changes may not all be kept.
    // What the group holds now is what is measured from at the next OK.
    if (!store.TakeFileRefusal().ok()) {
        refused = true;
        if (store.LoadGroup(groupId_)) {
            const StoreRecord& group = *store.CurrentRecord();
            const size_t count = std::min<size_t>(group.memberCount(), group.memberRoom());
            storedMembers_.assign(group.members(), group.members() + count);
        }
    }
    if (!skipped.empty()) {
        std::wstring names;
        for (const std::wstring& n : skipped) names += n + L"\n";
        ui::Beep(MB_ICONWARNING);
        ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::MembersDeletedMeanwhile), {storedName_, names}),
                           app::Text(txt::ChangedMeanwhileTitle), MB_ICONWARNING | app::MessageBoxReading());
    }
    if (!refused) return true;
    ui::Beep(MB_ICONEXCLAMATION);
    ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::GroupMembersNotSaved), {storedName_}),
                       app::Text(txt::GroupProperties), MB_ICONEXCLAMATION | app::MessageBoxReading());
    return false;
}
