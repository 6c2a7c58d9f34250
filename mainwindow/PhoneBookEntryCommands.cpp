// The main window's commands for entries and groups, help and About.
#include "dialogs/EntryDialog.h"
#include "dialogs/GroupDialog.h"
#include "mainwindow/PhoneBookDlg.h"
#include "model/StoredEntry.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"

// Makes the main window's list the model's primary and current list again once a dialog on the
// same model is done. model_ is used unchecked, so it must not be null here.
void CPhoneBookDlg::BackToOwnList() {
    model_->setPrimaryList(list_.get());
    model_->setPrimaryListCurrent(true);
}

void CPhoneBookDlg::Properties() {
    if (!model_) return;
    int row = model_->GetSelectedIndex();
    if (row == -1) return;
    if (model_->IsEntry(row)) {
        CPhonebookEntryDlg dialog(model_.get(), {.mode = model_->store().readOnly() ? CPhonebookEntryDlg::Mode::kView
                                                                                    : CPhonebookEntryDlg::Mode::kEdit,
                                                 .entryId = RowRecordId(*model_, row),
                                                 .rows = list_.get(),
                                                 .offerProfileCopy = locationKind_ == kSharedBook});
        dialog.Run(hwnd_);
    } else {
        OpenGroup(row);
    }
    model_->Reload(true);
    BackToOwnList();
}

void CPhoneBookDlg::NewEntry() {
    if (!model_ || model_->store().IsAtEntryLimit(model_->GetItemCount(), true)) return;
    CPhonebookEntryDlg dialog(model_.get(),
                              {.mode = CPhonebookEntryDlg::Mode::kNew, .offerProfileCopy = locationKind_ == kSharedBook});
    dialog.Run(hwnd_);
    model_->AttachPrimaryList(list_.get());
    model_->Reload(true);
}

void CPhoneBookDlg::OpenGroup(int row) {
    CPhonebookGroupDlg dialog(*model_, RowRecordId(*model_, row), false);
    if (dialog.Load()) dialog.Run(hwnd_);
    BackToOwnList();
}

void CPhoneBookDlg::NewGroup() {
    if (!model_ || model_->store().IsAtEntryLimit(model_->GetItemCount(), true)) return;
    {
        // The inner block destroys the dialog before the list is attached and reloaded below.
        CPhonebookGroupDlg dialog(*model_, 0, true);
        if (dialog.Load()) dialog.Run(hwnd_);
    }
    model_->AttachPrimaryList(list_.get());
    model_->Reload(true);
}

void CPhoneBookDlg::Delete() {
    if (!model_ || !list_ || list_->GetSelectedCount() < 1 || !editable_) return;
    model_->DeleteSelected();
}

void CPhoneBookDlg::CopyToPersonalPhonebook() {
    if (!model_) return;
    model_->CopySelectedToPhonebook(currentPath_, personalPath_);
}

void CPhoneBookDlg::Help() {
    ShowHelpTopic(L"wi_fax_phonebook");
}

void CPhoneBookDlg::About() {
    // showAbout_ is null by default, and then nothing opens.
    if (showAbout_) showAbout_(hwnd_, rightToLeft_);
}
