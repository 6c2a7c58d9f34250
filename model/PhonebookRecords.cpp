// The model's record operations: find, fill, create, compare, modify,
// delete and copy records behind rows.
#include <cstring>

#include "model/Phonebook.h"
#include "model/RowData.h"
#include "model/StoredEntry.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"

CPhonebook::CPhonebook(HWND owner)
    : reporter_(owner),
      faxCharacters_(app::Text(txt::FaxCharacters)),
      mailboxCharacters_(app::Text(txt::MailboxCharacters)),
      rules_(faxCharacters_, mailboxCharacters_) {
    store_.setReporter(&reporter_);
    store_.setUseWide(true);
    store_.setCurrentFormat(true);
    store_.setEntryLimit(0);
    store_.IsLibraryPresent();
}

CPhonebook::~CPhonebook() {
    cache_.clear();
}

void CPhonebook::CloseBook() {
    store_.Close();
    listingProblem_ = {};
    if (primary_) primary_->DeleteAllItems();
    if (secondary_) secondary_->DeleteAllItems();
}

bool CPhonebook::IsOpen() const {
    return !store_.path().empty() && store_.IsFileOpen();
}

int CPhonebook::GetItemCount() const {
    ListViewUIControl* list = CurrentList();
    return list ? list->GetItemCount() : 0;
}

int CPhonebook::GetSelectedCount() const {
    ListViewUIControl* list = CurrentList();
    return list ? list->GetSelectedCount() : 0;
}

int CPhonebook::GetSelectedIndex() const {
    ListViewUIControl* list = CurrentList();
    if (!list || list->GetSelectedCount() != 1) return -1;
    return list->GetNextSelectedItem(0);
}

void CPhonebook::SelectItem(int index) {
    ListViewUIControl* list = CurrentList();
    if (!list || index < 0 || index >= list->GetItemCount()) return;
    list->ClearSelection();
    ListView_SetItemState(list->GetHandle(), index, LVIS_SELECTED, LVIS_SELECTED);
}

StoreResult CPhonebook::FindRecord(StoreRecord& record, int row) {
    // By the record the row shows, its id and kind: a group and an entry of
    // one name (an entry without a fax number, as other programs may write
    // it) are never taken for each other, and a renamed record is still it.
    ListViewUIControl* list = CurrentList();
    const StoreResult notFound = StoreResult::Of(pbdb::kPbNotFound);
    if (!list || row < 0 || row >= list->GetItemCount()) return notFound;
    const LPARAM data = list->GetItemData(row);
    const StoreResult result = store_.GetEntry(record, L"", L"", row_data::Id(data));
    if (!result.ok()) return result;
    // The id names a record of another kind now: the one the row showed is gone.
    if ((record.kind() == kKindGroup) != row_data::IsGroup(data)) return notFound;
    return result;
}

EntryFields CPhonebook::RowFields(int row) {
    EntryFields fields;
    fields.name = GetName(row);
    // The columns the list has, from the row; the others from the stored
    // record, read once (as GetRowText reads it for each).
    ListViewUIControl* list = CurrentList();
    const int columns = list ? list->GetColumnCount() : 0;
    EntryFields stored;
    if (columns < 6 && !StoredFields(row, stored)) stored = EntryFields{};
    for (int column = 1; column < 6; ++column) {
        const EntryField field = kEntryColumns[column];
        fields.*field = column < columns ? GetRowText(row, column) : column < 2 ? std::wstring() : stored.*field;
    }
    return fields;
}

bool CPhonebook::StoredFields(int row, EntryFields& fields) {
    auto stored = store_.MakeRecord();
    if (!FindRecord(*stored, row).ok()) return false;
    fields = FieldsOfRecord(*stored);
    return true;
}

namespace {

// One field of a record, as the entry dialog's limits hold it.
void SetField(StoreRecord& record, EntryField field, const std::wstring& text) {
    const bool wide = record.wide();
    if (field == &EntryFields::name) record.SetName(text, 32);
    else if (field == &EntryFields::fax) record.SetFax(text, 47);
    else if (field == &EntryFields::organization) record.SetExtra(kExtraOrganization, text, 60);
    else if (field == &EntryFields::email) record.SetExtra(kExtraEmail, text, 60);
    else if (field == &EntryFields::phone) record.SetExtra(kExtraPhone, text, wide ? 47 : 60);
    else if (wide) record.SetExtra(kExtraMailbox, text, 4);
    else record.SetExtra(kExtraMailbox, text.empty() || text == L"0" ? L"" : text, 60);
}

}  // namespace

void CPhonebook::FillRecord(StoreRecord& record, const EntryFields& fields) {
    for (EntryField field : kEntryColumns) SetField(record, field, fields.*field);
}

void CPhonebook::FillChangedFields(StoreRecord& record, const EntryFields& fields) {
    // A field that stays as the record holds it is not written again: a
    // stored text longer than the dialog's limit (written by another
    // program) keeps all of it.
    const EntryFields stored = FieldsOfRecord(record);
    for (EntryField field : kEntryColumns) {
        if (fields.*field != stored.*field) SetField(record, field, fields.*field);
    }
}

StoreResult CPhonebook::CreateEntry(const EntryFields& fields, bool report, bool show) {
    auto record = store_.MakeRecord();
    record->setKind(fields.IsGroup() ? kKindGroup : kKindEntry);
    FillRecord(*record, fields);
    if (cvn::IsBlank(record->Name())) return StoreResult::Invalid();
    const StoreResult result = store_.AddEntry(*record, report);
    if (show && result.ok()) {
        ShowRecord(*record, true);
        if (primary_) {
            // Placed by name without touching the direction flags.
            primary_->SortItems(0, false);
            ::InvalidateRect(primary_->GetHandle(), nullptr, TRUE);
            ::UpdateWindow(primary_->GetHandle());
        }
    }
    return result;
}

bool CPhonebook::IsUnchanged(int row, const EntryFields& fields) {
    auto stored = store_.MakeRecord();
    if (!FindRecord(*stored, row).ok()) return false;
    if (stored->wide()) return fields == FieldsOfRecord(*stored);
    auto typed = store_.MakeRecord();
    FillRecord(*typed, fields);
    const AnsiPBE& a = stored->a();
    const AnsiPBE& b = typed->a();
    if (std::strncmp(a.name, b.name, sizeof(a.name)) != 0 || std::strncmp(a.fax, b.fax, sizeof(a.fax)) != 0) return false;
    for (int field : {kExtraOrganization, kExtraPhone, kExtraEmail, kExtraMailbox}) {
        if (std::strncmp(a.extraFields[field], b.extraFields[field], kExtraFieldUnits) != 0) return false;
    }
    return true;
}

bool CPhonebook::ModifySelected(const EntryFields& fields) {
    primaryCurrent_ = 1;
    int row = GetSelectedIndex();
    if (row < 0) return false;
    auto record = store_.MakeRecord();
    if (!FindRecord(*record, row).ok()) return false;
    FillChangedFields(*record, fields);
    if (!store_.ModifyEntry(static_cast<uint16_t>(record->id()), *record).ok()) return false;
    SetRowTexts(row, *record, true);
    return true;
}

void CPhonebook::DeleteSelected() {
    primaryCurrent_ = 1;
    if (!primary_ || primary_->GetSelectedCount() == 0) return;
    cache_.clear();
    std::vector<RowMark> marks;
    int selected = 0;
    {
        cvn::WaitCursor wait;
        auto record = store_.MakeRecord();
        for (int row = primary_->GetNextSelectedItem(0); row != -1; row = primary_->GetNextSelectedItem(row + 1)) {
            ++selected;
            record->Clear();
            if (!FindRecord(*record, row).ok()) continue;
            store_.AppendItemFromRecord(cache_, *record);
            marks.push_back({row, false});
        }
    }
    if (!store_.RemoveItems(cache_, marks)) {
        // What the file holds after a refusal is what the list shows.
        Reload(true);
        return;
    }
    if (selected > 1) primary_->SetRedraw(false);
    {
        cvn::WaitCursor wait;
        // Bottom up, so the indexes of the rows still to go stay valid.
        for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
            if (it->removed) primary_->DeleteItem(it->row);
        }
        primary_->ClearSelection();
        if (selected > 1) primary_->SetRedraw(true);
    }
}

void CPhonebook::CopySelectedToPhonebook(const std::wstring& openPath, const std::wstring& otherPath) {
    primaryCurrent_ = 1;
    if (!primary_ || primary_->GetSelectedCount() == 0 || otherPath.empty()) return;
    cvn::WaitCursor wait;
    // The records behind the selected rows, as stored, first.
    std::vector<std::unique_ptr<StoreRecord>> records;
    for (int row = primary_->GetNextSelectedItem(0); row != -1; row = primary_->GetNextSelectedItem(row + 1)) {
        auto record = store_.MakeRecord();
        if (FindRecord(*record, row).ok()) records.push_back(std::move(record));
    }
    static_cast<void>(openPath);  // the open book is neither closed nor opened again
    CopyIntoPhonebook(otherPath, records.size(),
                      [&](size_t i, StoreRecord& copy) { copy.CopyTextsFrom(*records[i]); });
}

void CPhonebook::CopyEntriesToPhonebook(const std::vector<EntryFields>& entries, const std::wstring& otherPath) {
    CopyIntoPhonebook(otherPath, entries.size(), [&](size_t i, StoreRecord& copy) {
        const EntryFields& entry = entries[i];
        copy.setKind(entry.IsGroup() ? kKindGroup : kKindEntry);
        copy.SetName(entry.name);
        copy.SetFax(entry.fax);
        copy.SetExtra(kExtraOrganization, entry.organization);
        copy.SetExtra(kExtraPhone, entry.phone);
        copy.SetExtra(kExtraEmail, entry.email);
        copy.SetExtra(kExtraMailbox, entry.mailbox);
    });
}

void CPhonebook::CopyIntoPhonebook(const std::wstring& otherPath, size_t count,
                                   const std::function<void(size_t, StoreRecord&)>& fill) {
    if (count == 0 || otherPath.empty()) return;
    cvn::WaitCursor wait;
    // The other book, opened once for all of them beside the open book,
    // which stays as it is: a book opened once per record would tell the
    // user once per record what opening it found.
    PhonebookDB personal;
    personal.setReporter(&reporter_);
    personal.IsLibraryPresent();
    if (!personal.Open(otherPath)) return;
    personal.TakeFileRefusal();
    bool refused = false;
    {
        PhonebookDB::ChangesInOneGo inOneGo(personal);
        for (size_t i = 0; i < count; ++i) {
            auto copy = personal.MakeRecord();
            fill(i, *copy);
            const StoreResult result = personal.AddEntry(*copy, true);
            // A book that refuses to be written (told once) gets no more tries.
            refused = !result.ok() && result != StoreOutcome::kDuplicate && result != StoreOutcome::kFull;
            if (refused) break;
        }
    }
    // The last wait for the disk, which can fail too, is told as well.
    if (const StoreResult refusal = personal.TakeFileRefusal(); !refusal.ok() && !refused) {
        personal.ReportWriteFailure(refusal);
    }
}

bool CPhonebook::LoadGroupRecord(int row) {
    if (store_.CurrentRecord()) store_.CurrentRecord()->Clear();
    else store_.AllocateCurrentRecord();
    if (row < 0 || row >= GetItemCount() || IsEntry(row)) return false;
    return FindRecord(*store_.CurrentRecord(), row).ok();
}

bool CPhonebook::ConvertPhonebook(const std::wstring& sourcePath) {
    store_.setPath(sourcePath);
    if (!store_.ConvertToCurrentFormat()) return false;
    return store_.Open(ConversionTargetPath(sourcePath));
}
