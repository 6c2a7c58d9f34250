#include "dialogs/EntryDialog.h"

#include "controls/ButtonTooltip.h"
#include "controls/ListViewUIControl.h"
#include "dialogs/EntryMessageDialog.h"
#include "dialogs/ProfilePhonebook.h"
#include "model/Phonebook.h"
#include "model/RowData.h"
#include "model/StoredEntry.h"
#include "resources/BitmapRes.h"
#include "resources/EntryDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/CorvaneUtilities.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {

// The six edits in the order of the list's columns (kEntryColumns).
constexpr int kFieldIds[] = {IDC_ENTRY_NAME,  IDC_ENTRY_FAX,   IDC_ENTRY_ORGANIZATION,
                             IDC_ENTRY_PHONE, IDC_ENTRY_EMAIL, IDC_ENTRY_MAILBOX};
}  // namespace

CPhonebookEntryDlg::CPhonebookEntryDlg(CPhonebook* model, const Inputs& inputs)
    : model_(model),
      rows_(inputs.mode == Mode::kNew || inputs.shown ? nullptr : inputs.rows),
      firstId_(inputs.entryId),
      newEntry_(inputs.mode == Mode::kNew),
      viewOnly_(inputs.mode == Mode::kView),
      offerProfileCopy_(inputs.offerProfileCopy && !inputs.shown),
      shown_(inputs.mode == Mode::kView ? inputs.shown : nullptr),
      rightToLeft_(app::RightToLeft()) {
    previous_.LoadBitmaps(IDB_PREVIOUS_ENTRY, 0);
    next_.LoadBitmaps(IDB_NEXT_ENTRY, 0);
    help_.LoadBitmaps(IDB_HELP, 0);
    AddPictureButton(IDC_ENTRY_PREVIOUS, previous_);
    AddPictureButton(IDC_ENTRY_NEXT, next_);
    AddPictureButton(IDC_ENTRY_HELP, help_);
}

CPhonebookEntryDlg::~CPhonebookEntryDlg() = default;

INT_PTR CPhonebookEntryDlg::Run(HWND owner) {
    return RunModal(app::Instance(), rightToLeft_ ? IDD_ENTRY_RTL : IDD_ENTRY, owner);
}

std::wstring CPhonebookEntryDlg::FieldText(int id, size_t limit) const {
    std::wstring text = cvn::GetWindowTextString(::GetDlgItem(hwnd_, id));
    if (limit && text.size() > limit) text.resize(limit);
    return text;
}

bool CPhonebookEntryDlg::IsMissing(const std::wstring& text) const {
    return cvn::IsBlank(text) || cvn::EqualsNoCase(text, placeholder_);
}

void CPhonebookEntryDlg::SetTexts() {
    ::SetWindowTextW(hwnd_, app::Text(newEntry_ ? txt::NewEntry : txt::EntryProperties).c_str());
    const std::pair<int, UINT> texts[] = {
        {IDC_ENTRY_NAME_LABEL, txt::NameLabel},     {IDC_ENTRY_FAX_LABEL, txt::FaxLabel},
        {IDC_ENTRY_ORGANIZATION_LABEL, txt::OrganizationLabel}, {IDC_ENTRY_PHONE_LABEL, txt::PhoneLabel},
        {IDC_ENTRY_EMAIL_LABEL, txt::EmailLabel},   {IDC_ENTRY_MAILBOX_LABEL, txt::MailboxLabel},
        {IDC_ENTRY_ADD_TO_PROFILE, txt::CopyToPersonal}, {IDC_ENTRY_PREVIOUS, txt::PreviousEntry},
        {IDC_ENTRY_NEXT, txt::NextEntry},           {IDOK, txt::Ok},
        {IDCANCEL, txt::Cancel},
    };
    for (const auto& [id, text] : texts) ::SetDlgItemTextW(hwnd_, id, app::Text(text).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ENTRY_NAME, placeholder_.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ENTRY_FAX, placeholder_.c_str());
}

void CPhonebookEntryDlg::AttachFilters() {
    // The same rules as the import's: what a field cannot hold is not typed.
    CorvaneEdit* filters[6] = {&nameFilter_,  &faxFilter_,   &organizationFilter_,
                               &phoneFilter_, &emailFilter_, &mailboxFilter_};
    for (int column = 0; column < 6; ++column) {
        const FieldRule& rule = model_->entryRules()[column];
        ::SendDlgItemMessageW(hwnd_, kFieldIds[column], EM_LIMITTEXT, rule.room(), 0);
        filters[column]->Attach(kFieldIds[column], hwnd_, rule.set(), rule.aboveLatin1());
    }
}

INT_PTR CPhonebookEntryDlg::OnInit() {
    placeholder_ = app::Text(txt::Placeholder);
    SetTexts();

    previous_.SetButtonSize(24, 23);
    previous_.SetPictureBox(14, 11);
    previous_.AttachButton(hwnd_, ::GetDlgItem(hwnd_, IDC_ENTRY_PREVIOUS));
    next_.SetButtonSize(24, 23);
    next_.SetPictureBox(14, 11);
    next_.AttachButton(hwnd_, ::GetDlgItem(hwnd_, IDC_ENTRY_NEXT));
    help_.AttachButton(hwnd_, ::GetDlgItem(hwnd_, IDC_ENTRY_HELP));
    ::SetDlgItemTextW(hwnd_, IDC_ENTRY_HELP, app::Text(txt::Help).c_str());

    if (viewOnly_) {
        for (int id : kFieldIds) ::SendDlgItemMessageW(hwnd_, id, EM_SETREADONLY, TRUE, 0);
    } else {
        AttachFilters();
    }

    if (offerProfileCopy_) {
        ::CheckDlgButton(hwnd_, IDC_ENTRY_ADD_TO_PROFILE, BST_UNCHECKED);
        ::ShowWindow(::GetDlgItem(hwnd_, IDC_ENTRY_ADD_TO_PROFILE), SW_SHOW);
    }

    if (newEntry_ || !rows_) {
        ::ShowWindow(::GetDlgItem(hwnd_, IDC_ENTRY_PREVIOUS), SW_HIDE);
        ::ShowWindow(::GetDlgItem(hwnd_, IDC_ENTRY_NEXT), SW_HIDE);
    }
    if (shown_) Show(*shown_);
    else if (!newEntry_) Load(firstId_);

    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_ENTRY_NEXT), app::Text(txt::NextEntry));
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_ENTRY_PREVIOUS), app::Text(txt::PreviousEntry));
    UpdateOkButton(false);
    return TRUE;
}

void CPhonebookEntryDlg::OnCommand(int id, int code) {
    switch (id) {
        case IDC_ENTRY_HELP:
            ShowHelpTopic(newEntry_ ? L"db_new_book_entry" : L"db_book_entry");
            break;
        case IDC_ENTRY_NAME:
        case IDC_ENTRY_FAX:
            if (code == EN_CHANGE) UpdateOkButton(false);
            else if (code == EN_KILLFOCUS) UpdateOkButton(true);
            break;
        case IDC_ENTRY_MAILBOX:
            if (code == EN_KILLFOCUS) NormalizeMailbox();
            break;
        case IDC_ENTRY_PREVIOUS:
            ShowPreviousEntry();
            break;
        case IDC_ENTRY_NEXT:
            ShowNextEntry();
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

void CPhonebookEntryDlg::UpdateOkButton(bool restorePlaceholders) {
    std::wstring name = FieldText(IDC_ENTRY_NAME, 259);
    std::wstring fax = FieldText(IDC_ENTRY_FAX, 259);
    bool ok = !IsMissing(name) && !IsMissing(fax);
    ::EnableWindow(::GetDlgItem(hwnd_, IDOK), ok);
    if (restorePlaceholders) {
        if (cvn::IsBlank(fax)) ::SetDlgItemTextW(hwnd_, IDC_ENTRY_FAX, placeholder_.c_str());
        if (cvn::IsBlank(name)) ::SetDlgItemTextW(hwnd_, IDC_ENTRY_NAME, placeholder_.c_str());
    }
    // What the fax filter leaves of a placeholder.
    if (cvn::EqualsNoCase(FieldText(IDC_ENTRY_FAX, 259), L"()")) {
        ::SetDlgItemTextW(hwnd_, IDC_ENTRY_FAX, placeholder_.c_str());
        ::EnableWindow(::GetDlgItem(hwnd_, IDOK), FALSE);
    }
}

bool CPhonebookEntryDlg::UserChanged(int id) const {
    // Set by typing and pasting; cleared whenever the program sets the text.
    return ::SendDlgItemMessageW(hwnd_, id, EM_GETMODIFY, 0, 0) != 0;
}

void CPhonebookEntryDlg::NormalizeMailbox() {
    // A stored mailbox ("007", or one the fax client wrote otherwise) stays
    // as it is until the user edits it.
    if (!UserChanged(IDC_ENTRY_MAILBOX)) return;
    std::wstring text = FieldText(IDC_ENTRY_MAILBOX);
    if (text.empty()) return;
    int value = _wtoi(text.c_str());
    if (value <= 0) value = 1;
    if (value > 999) value = 999;
    ::SetDlgItemTextW(hwnd_, IDC_ENTRY_MAILBOX, std::to_wstring(value).c_str());
    ::SendDlgItemMessageW(hwnd_, IDC_ENTRY_MAILBOX, EM_SETMODIFY, TRUE, 0);
}

void CPhonebookEntryDlg::CleanChangedFields() {
    if (viewOnly_) return;
    for (CorvaneEdit* filter : {&nameFilter_, &faxFilter_, &organizationFilter_, &phoneFilter_, &emailFilter_,
                                &mailboxFilter_}) {
        filter->CleanUserText();
    }
    NormalizeMailbox();
}

bool CPhonebookEntryDlg::Validate() {
    auto missing = [this](UINT message, int field) {
        CEntryMessageDlg dialog({txt::MissingInfoTitle, message, txt::ResultButton, ::LoadIconW(nullptr, IDI_WARNING)});
        dialog.Run(hwnd_);
        ::SetFocus(::GetDlgItem(hwnd_, field));
        return false;
    };
    if (IsMissing(FieldText(IDC_ENTRY_NAME))) return missing(txt::MissingName, IDC_ENTRY_NAME);
    if (IsMissing(FieldText(IDC_ENTRY_FAX))) return missing(txt::MissingFax, IDC_ENTRY_FAX);
    // Only an address the user typed is questioned: a stored one is theirs already.
    std::wstring email = FieldText(IDC_ENTRY_EMAIL);
    if (!email.empty() && UserChanged(IDC_ENTRY_EMAIL) && !CorvaneUtilities::IsEmailAddressValid(email)) {
        ui::Beep(MB_ICONEXCLAMATION);
        int answer = ui::ShowMessageBox(nullptr, cvn::FormatText(app::Text(txt::EmailQuestion), {email}),
                                        app::Text(txt::EmailQuestionTitle),
                                        MB_YESNO | MB_ICONQUESTION | app::MessageBoxReading());
        if (answer == IDNO) {
            ::SetDlgItemTextW(hwnd_, IDC_ENTRY_EMAIL, L"");
            ::SetFocus(::GetDlgItem(hwnd_, IDC_ENTRY_EMAIL));
            return false;
        }
        if (answer != IDYES) return false;  // no answer (the program is ending): nothing is saved
    }
    return true;
}

bool CPhonebookEntryDlg::BookKeepsTypedLetters() {
    if (model_->store().useWide()) return true;
    for (int column = 0; column < 6; ++column) {
        const int id = kFieldIds[column];
        if (!UserChanged(id)) continue;
        std::wstring letters;
        for (wchar_t c : FieldText(id)) {
            const wchar_t one[] = {c, 0};
            if (!cvn::FitsCodePage(one, CP_ACP) && letters.find(c) == std::wstring::npos) letters.push_back(c);
        }
        if (letters.empty()) continue;
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::EntryNotInCodePage), {letters}),
                           app::Text(txt::ChangeNotWrittenTitle), MB_ICONEXCLAMATION | app::MessageBoxReading());
        ::SetFocus(::GetDlgItem(hwnd_, id));
        return false;
    }
    return true;
}

void CPhonebookEntryDlg::ReadFields() {
    for (int column = 0; column < 6; ++column) typed_.*kEntryColumns[column] = FieldText(kFieldIds[column]);
}

bool CPhonebookEntryDlg::HasChanges() {
    if (viewOnly_) return false;
    ReadFields();
    if (newEntry_) return true;
    return typed_ != loadedFields_;
}

CPhonebookEntryDlg::SaveResult CPhonebookEntryDlg::Save() {
    if (viewOnly_) return SaveResult::kNotSaved;
    if (!Validate() || !BookKeepsTypedLetters()) return SaveResult::kNotSaved;
    ReadFields();
    if (newEntry_) return model_->CreateEntry(typed_, true, true).ok() ? SaveResult::kSaved : SaveResult::kNotSaved;
    return SaveOverCurrent();
}

CPhonebookEntryDlg::SaveResult CPhonebookEntryDlg::SaveOverCurrent() {
    // The library reads the file on each call: this is the record as it is now.
    EntryFields current;
    switch (ReadStoredEntry(*model_, loadedId_, current)) {
        case StoredEntryRead::kFailed:
            return SaveResult::kNotSaved;
        case StoredEntryRead::kGone:
            // Not written back: that would bring back what someone deleted.
            ui::Beep(MB_ICONWARNING);
            ui::ShowMessageBox(hwnd_,
                               cvn::FormatText(app::Text(txt::EntryDeletedMeanwhile),
                                               {loadedFields_.name, loadedFields_.fax}),
                               app::Text(txt::ChangedMeanwhileTitle), MB_ICONWARNING | app::MessageBoxReading());
            return SaveResult::kGone;
        case StoredEntryRead::kRead:
            break;
    }
    const EntryMerge merge = MergeEntry(loadedFields_, typed_, current);
    if (!merge.UserChangedSomething()) return SaveResult::kSaved;  // what is stored stays as it is
    bool keepMine = true;
    if (!merge.clashes.empty() && !AskAboutClashes(merge, current, &keepMine)) {
        LookAgain(current);
        return SaveResult::kNotSaved;
    }
    const EntryFields& written = keepMine ? merge.mine : merge.theirs;
    // The row shows the texts written when the stepping list is the model's.
    const int row = rows_ && rows_ == model_->CurrentList() ? RowOf(loadedId_) : -1;
    if (!WriteStoredEntry(*model_, loadedId_, row, written)) return SaveResult::kNotSaved;
    loadedFields_ = written;
    return SaveResult::kSaved;
}

bool CPhonebookEntryDlg::AskAboutClashes(const EntryMerge& merge, const EntryFields& current, bool* keepMine) {
    static const UINT kLabels[6] = {txt::NameLabel,  txt::FaxLabel,   txt::OrganizationLabel,
                                    txt::PhoneLabel, txt::EmailLabel, txt::MailboxLabel};
    std::wstring lines;
    for (int column : merge.clashes) {
        const EntryField field = kEntryColumns[column];
        lines += cvn::FormatText(app::Text(txt::ChangedFieldLine),
                                 {app::Text(kLabels[column]), current.*field, typed_.*field}) + L"\n";
    }
    ui::Beep(MB_ICONQUESTION);
    const int answer = ui::ShowMessageBox(
        hwnd_, cvn::FormatText(app::Text(txt::EntryChangedMeanwhile), {loadedFields_.name, lines}),
        app::Text(txt::ChangedMeanwhileTitle),
        MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3 | app::MessageBoxReading());
    // No answer (the program is ending) writes nothing, as Cancel.
    if (answer != IDYES && answer != IDNO) return false;
    *keepMine = answer == IDNO;
    return true;
}

void CPhonebookEntryDlg::LookAgain(const EntryFields& current) {
    for (int column = 0; column < 6; ++column) {
        const EntryField field = kEntryColumns[column];
        if (typed_.*field == loadedFields_.*field) {
            ::SetDlgItemTextW(hwnd_, kFieldIds[column], (current.*field).c_str());
        }
    }
    loadedFields_ = current;
    UpdateOkButton(false);
    ::SetFocus(::GetDlgItem(hwnd_, IDC_ENTRY_NAME));
}

void CPhonebookEntryDlg::OnOK() {
    // Enter ends the editing as Tab does: the changed fields are cleaned first.
    CleanChangedFields();
    HWND box = ::GetDlgItem(hwnd_, IDC_ENTRY_ADD_TO_PROFILE);
    if (::IsWindowVisible(box) && ::IsDlgButtonChecked(hwnd_, IDC_ENTRY_ADD_TO_PROFILE) == BST_CHECKED) {
        AddToProfilePhonebook();
    }
    if (viewOnly_) {
        End(IDOK);
        return;
    }
    // Nothing changed: nothing is written, nothing is asked.
    if (!newEntry_ && !HasChanges()) {
        End(IDOK);
        return;
    }
    switch (Save()) {
        case SaveResult::kSaved:
            End(IDOK);
            break;
        case SaveResult::kGone:
            End(IDCANCEL);  // nothing was written
            break;
        case SaveResult::kNotSaved:
            ::SetFocus(::GetDlgItem(hwnd_, IDC_ENTRY_NAME));
            break;
    }
}

void CPhonebookEntryDlg::AddToProfilePhonebook() {
    if (!Validate()) return;
    ReadFields();
    CPhonebook profile(hwnd_);
    std::wstring path = GetProfilePhonebookPath();
    if (path.empty()) return;
    if (!profile.store().Open(path)) return;
    profile.CreateEntry(typed_, true, true);
    profile.CloseBook();
}

void CPhonebookEntryDlg::Step(int direction) {
    if (!rows_) return;
    const int start = RowOf(loadedId_);
    if (start == -1) return;
    CleanChangedFields();
    // An entry deleted meanwhile has been told of; the stepping goes on.
    if (!viewOnly_ && HasChanges() && Save() == SaveResult::kNotSaved) {
        ::SetFocus(::GetDlgItem(hwnd_, IDC_ENTRY_NAME));
        return;
    }
    const int count = rows_->GetItemCount();
    int row = start;
    do {
        row = (row + direction + count) % count;
    } while (row_data::IsGroup(rows_->GetItemData(row)) && row != start);
    rows_->ClearSelection();
    ListView_SetItemState(rows_->GetHandle(), row, LVIS_SELECTED, LVIS_SELECTED);
    Load(row_data::Id(rows_->GetItemData(row)));
}

int CPhonebookEntryDlg::RowOf(uint16_t id) const {
    if (!rows_) return -1;
    for (int row = 0; row < rows_->GetItemCount(); ++row) {
        const LPARAM data = rows_->GetItemData(row);
        if (!row_data::IsGroup(data) && row_data::Id(data) == id) return row;
    }
    return -1;
}

void CPhonebookEntryDlg::Load(uint16_t id) {
    EntryFields fields;
    // Read from the book by its id; a book that cannot be read now shows
    // the row's name and number, and OK reads it again.
    if (ReadStoredEntry(*model_, id, fields) != StoredEntryRead::kRead) {
        const int row = RowOf(id);
        if (row != -1) {
            rows_->GetItemText(row, 0, fields.name, 260);
            rows_->GetItemText(row, 1, fields.fax, 260);
        }
    }
    loadedId_ = id;
    Show(fields);
}

void CPhonebookEntryDlg::Show(const EntryFields& fields) {
    for (int column = 0; column < 6; ++column) {
        ::SetDlgItemTextW(hwnd_, kFieldIds[column], (fields.*kEntryColumns[column]).c_str());
    }
    // What the user sees is what their changes are measured from.
    loadedFields_ = fields;
}
