#include "directory/DirectorySearchDlg.h"

#include <commctrl.h>

#include "controls/ResultDialog.h"
#include "dialogs/EntryDialog.h"
#include "directory/DirectorySettingsDlg.h"
#include "directory/DirectoryTexts.h"
#include "exchange/BookExchange.h"
#include "exchange/ImportEngine.h"
#include "exchange/ImportSummary.h"
#include "model/Phonebook.h"
#include "resources/DirectorySearchRes.h"
#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"

namespace {

// The directory's page: "More" reads this many more.
constexpr unsigned kPage = 100;

}  // namespace

CDirectorySearchDlg::CDirectorySearchDlg(DirectorySearchInputs inputs)
    : inputs_(std::move(inputs)), rightToLeft_(app::RightToLeft()) {}

CDirectorySearchDlg::~CDirectorySearchDlg() {
    // The search thread lets go on its own; nothing it posts arrives here.
    search_.reset();
    list_.reset();
}

INT_PTR CDirectorySearchDlg::Run(HWND owner) {
    return RunModal(app::Instance(), rightToLeft_ ? IDD_DIRECTORY_SEARCH_RTL : IDD_DIRECTORY_SEARCH, owner);
}

void CDirectorySearchDlg::SetTexts() {
    ::SetWindowTextW(hwnd_, app::Text(txt::DirSearchTitle).c_str());
    const std::pair<int, UINT> texts[] = {
        {IDC_DS_SEARCH_LABEL, txt::DirSearchLabel}, {IDC_DS_PROPERTIES, txt::DirPropertiesButton},
        {IDC_DS_ADD, txt::DirAddButton},            {IDC_DS_COPY_PERSONAL, txt::DirCopyButton},
        {IDC_DS_MORE, txt::DirMoreButton},          {IDC_DS_SETTINGS, txt::DirSettingsButton},
        {IDCANCEL, txt::DirCloseButton},
    };
    for (const auto& [id, text] : texts) ::SetDlgItemTextW(hwnd_, id, app::Text(text).c_str());
    ::SendDlgItemMessageW(hwnd_, IDC_DS_SEARCH, EM_SETCUEBANNER, TRUE,
                          reinterpret_cast<LPARAM>(app::Text(txt::DirSearchHint).c_str()));
    ::SendDlgItemMessageW(hwnd_, IDC_DS_SEARCH, EM_LIMITTEXT, 100, 0);
}

INT_PTR CDirectorySearchDlg::OnInit() {
    SetTexts();
    list_ = std::make_unique<ListViewUIControl>(IDC_DS_LIST);
    list_->Attach(hwnd_);
    list_->AddObserver(this);
    list_->InsertColumn(0, app::Text(txt::ColumnName), 33);
    list_->InsertColumn(1, app::Text(txt::ColumnFax), 33);
    list_->InsertColumn(2, app::Text(txt::DirColumnOrganization), 33);
    settings_ = LoadDirectorySettings();
    search_ = std::make_unique<DirectorySearch>(hwnd_, kResultMessage, settings_);
    SetStatus(app::Text(txt::DirStatusType));
    UpdateButtons();
    ::SetFocus(::GetDlgItem(hwnd_, IDC_DS_SEARCH));
    return FALSE;  // the focus is in the search box
}

void CDirectorySearchDlg::OnCommand(int id, int code) {
    switch (id) {
        case IDC_DS_SEARCH:
            if (code == EN_CHANGE) {
                typed_ = cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_DS_SEARCH));
                wanted_ = settings_.firstMatches ? settings_.firstMatches : kPage;
                Search();
            }
            break;
        case IDC_DS_PROPERTIES:
            ShowProperties();
            break;
        case IDC_DS_ADD:
            AddToPhonebook();
            break;
        case IDC_DS_COPY_PERSONAL:
            CopyToPersonalPhonebook();
            break;
        case IDC_DS_MORE:
            if (more_) {
                wanted_ += kPage;
                Search();
            }
            break;
        case IDC_DS_SETTINGS:
            ChangeSettings();
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

bool CDirectorySearchDlg::OnNotify(const NMHDR& header) {
    if (header.idFrom == IDC_DS_LIST && list_) {
        list_->HandleNotify(WM_NOTIFY, IDC_DS_LIST, &header);
        UpdateButtons();
    }
    return false;
}

bool CDirectorySearchDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (message != kResultMessage) return false;
    result = 0;
    // A superseded search's result is none: the user typed on.
    if (!search_) return true;
    if (std::optional<DirectoryResult> found = search_->Take(static_cast<unsigned>(wParam))) ShowResult(*found);
    return true;
}

void CDirectorySearchDlg::Update(int subjectId) {
    if (!list_ || subjectId != list_->GetSubjectId()) return;
    if (list_->WasDoubleClicked()) {
        ShowProperties();
    } else if (list_->WasColumnClicked()) {
        const int column = list_->GetClickedColumn();
        sortDescending_ = column == sortColumn_ && !sortDescending_;
        sortColumn_ = column;
        list_->SortItems(column, sortDescending_);
    }
}

void CDirectorySearchDlg::Search() {
    more_ = false;
    search_->Start(typed_, wanted_);
    if (cvn::IsBlank(typed_)) {
        // Nothing typed searches for nothing: the list empties at once.
        recipients_.clear();
        list_->DeleteAllItems();
        SetStatus(app::Text(txt::DirStatusType));
    } else {
        SetStatus(app::Text(txt::DirStatusSearching));
    }
    UpdateButtons();
}

void CDirectorySearchDlg::ShowResult(const DirectoryResult& result) {
    if (result.outcome == DirectoryOutcome::kCancelled) return;
    // The old rows go and the new come in one paint: every change of the
    // row count drawn on its own redraws the scroll bars.
    list_->SetRedraw(false);
    recipients_.clear();
    list_->DeleteAllItems();
    more_ = false;
    if (result.outcome != DirectoryOutcome::kOk) {
        list_->SetRedraw(true);
        SetStatus(DirectoryOutcomeText(result.outcome));
        UpdateButtons();
        return;
    }
    recipients_ = result.recipients;
    more_ = result.more;
    list_->BeginFill(recipients_.size());
    for (size_t i = 0; i < recipients_.size(); ++i) {
        const EntryFields& fields = recipients_[i].fields;
        const int row = list_->InsertItem(static_cast<LPARAM>(i), false);
        list_->SetItemText(row, 0, fields.name, false);
        list_->SetItemText(row, 1, fields.fax, false);
        list_->SetItemText(row, 2, fields.organization, false);
    }
    list_->EndFill();
    if (sortColumn_ >= 0) list_->SortItems(sortColumn_, sortDescending_);
    list_->SetRedraw(true);
    const unsigned count = static_cast<unsigned>(recipients_.size());
    if (cvn::IsBlank(typed_)) SetStatus(app::Text(txt::DirStatusType));
    else if (more_) SetStatus(cvn::FormatText(app::Text(txt::DirStatusMore), {count}));
    else if (count == 0) SetStatus(app::Text(txt::DirStatusNone));
    else SetStatus(CountedText({txt::DirStatusFound, txt::DirStatusFoundOne}, count));
    UpdateButtons();
}

void CDirectorySearchDlg::SetStatus(const std::wstring& text) {
    ::SetDlgItemTextW(hwnd_, IDC_DS_STATUS, text.c_str());
}

bool CDirectorySearchDlg::CanAdd() const {
    return inputs_.model && !inputs_.readOnly && inputs_.model->IsOpen();
}

void CDirectorySearchDlg::UpdateButtons() {
    const int selected = list_ ? list_->GetSelectedCount() : 0;
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DS_PROPERTIES), selected == 1);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DS_ADD), selected > 0 && CanAdd());
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DS_COPY_PERSONAL),
                   selected > 0 && inputs_.model && !inputs_.personalPath.empty());
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DS_MORE), more_);
}

std::vector<const DirectoryRecipient*> CDirectorySearchDlg::Selected() const {
    std::vector<const DirectoryRecipient*> selected;
    for (int row = list_->GetNextSelectedItem(0); row != -1; row = list_->GetNextSelectedItem(row + 1)) {
        const size_t index = static_cast<size_t>(list_->GetItemData(row));
        if (index < recipients_.size()) selected.push_back(&recipients_[index]);
    }
    return selected;
}

void CDirectorySearchDlg::ShowProperties() {
    const std::vector<const DirectoryRecipient*> selected = Selected();
    if (selected.size() != 1) return;
    // A copy: a result arriving while the entry shows replaces the rows.
    const EntryFields fields = selected[0]->fields;
    CPhonebookEntryDlg entry(inputs_.model, {.mode = CPhonebookEntryDlg::Mode::kView, .shown = &fields});
    entry.Run(hwnd_);
}

void CDirectorySearchDlg::AddToPhonebook() {
    if (!CanAdd()) return;
    std::vector<ImportedContact> contacts;
    for (const DirectoryRecipient* recipient : Selected()) contacts.push_back({recipient->fields, {}});
    if (contacts.empty()) return;
    PhonebookDB& store = inputs_.model->store();
    const unsigned limit = static_cast<unsigned>(store.entryLimit());
    store.TakeFileRefusal();
    ImportReport report;
    {
        cvn::WaitCursor wait;
        BookImportTarget target(*inputs_.model, limit);
        // One wait for the disk at the end instead of one an entry.
        PhonebookDB::ChangesInOneGo inOneGo(store);
        const ImportOptions options{};
        report = ImportEngine(options, target).AddContacts(contacts);
    }
    added = added || report.imported > 0;
    // Refused by the file: that is what the user must hear, not a count.
    if (const StoreResult refusal = store.TakeFileRefusal(); !refusal.ok()) {
        store.ReportWriteFailure(refusal);
        return;
    }
    if (report.stopped) return;  // the book went away: the store has said so
    std::wstring summary = ImportSummaryText(report, limit);
    if (summary.empty()) summary = CountedText({txt::DirAddedAll, txt::DirAddedOne}, report.imported);
    CResultDialog(app::Text(txt::DirAddTitle), summary, app::Text(txt::ResultButton)).Run(hwnd_);
}

void CDirectorySearchDlg::CopyToPersonalPhonebook() {
    if (!inputs_.model || inputs_.personalPath.empty()) return;
    std::vector<EntryFields> entries;
    for (const DirectoryRecipient* recipient : Selected()) entries.push_back(recipient->fields);
    inputs_.model->CopyEntriesToPhonebook(entries, inputs_.personalPath);
}

void CDirectorySearchDlg::ChangeSettings() {
    CDirectorySettingsDlg dialog(settings_);
    if (dialog.Run(hwnd_) != IDOK || !dialog.saved) return;
    settings_ = LoadDirectorySettings();
    // The search in flight asked the old directory: a new one asks again.
    search_ = std::make_unique<DirectorySearch>(hwnd_, kResultMessage, settings_);
    Search();
}
