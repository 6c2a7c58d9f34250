// Reading, adding, changing and removing single records.
#include <optional>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"
#include "store/PhonebookDB.h"
#include "store/ResultDialog.h"

void PhonebookDB::SetMessage(UINT titleId, const std::wstring& text, UINT buttonId) {
    messageTitle_ = app::Text(titleId);
    messageText_ = text;
    buttonText_ = app::Text(buttonId);
}

bool PhonebookDB::ShowResultDialog() {
    CResultDialog dialog(messageTitle_, messageText_, buttonText_);
    return dialog.Run(owner_);
}

void PhonebookDB::ShowDuplicateMessage(const StoreRecord& record, bool asBox, UINT entryTitle) {
    UINT title = record.kind() == kKindGroup ? txt::DuplicateGroupTitle : entryTitle;
    std::wstring text = record.kind() == kKindGroup
                            ? cvn::FormatText(app::Text(txt::DuplicateGroup), {record.Name()})
                            : cvn::FormatText(app::Text(txt::DuplicateEntry), {record.Name(), record.Fax()});
    if (asBox) {
        ui::Beep(MB_ICONWARNING);
        ui::ShowMessageBox(owner_, text, app::Text(title), MB_ICONWARNING | app::MessageBoxReading());
        return;
    }
    SetMessage(title, text, txt::ResultButton);
    if (!ShowResultDialog()) ui::ShowMessageBox(owner_, messageText_, messageTitle_, MB_ICONWARNING);
}

int32_t PhonebookDB::AddEntry(StoreRecord& record, bool showMessages) {
    // Without the library nothing was added, for either family.
    if (!BindLibrary()) return -1;
    BookFamily& family = InUse();
    if (record.wide() != family.wide() || !family.available()) return -1;
    if (!MayChange()) return -1;
    const int32_t result = family.Add(record);
    NoteResult(result);
    if (!showMessages) return result;
    ReportWriteFailure(result);
    if (result == kResultDuplicate) {
        ShowDuplicateMessage(record, false, useWide_ ? txt::DuplicateEntryTitle : txt::DuplicateEntryTitleOld);
    } else if (result == kResultFull) {
        SetMessage(txt::PhonebookFullTitle,
                   cvn::FormatText(app::Text(txt::PhonebookFull), {static_cast<unsigned>(entryLimit_)}),
                   txt::ResultButton);
        if (!ShowResultDialog() && useWide_) ui::ShowMessageBox(owner_, messageText_, messageTitle_, MB_ICONWARNING);
    }
    return result;
}

int32_t PhonebookDB::GetEntry(StoreRecord& record, const std::wstring& name, const std::wstring& fax, uint16_t id) {
    if (!BindLibrary() || record.wide() != useWide_) return -1;
    return InUse().Get(record, name, fax, id);
}

void PhonebookDB::ModifyEntry(uint16_t id, StoreRecord& record, int32_t& result) {
    if (!BindLibrary() || record.wide() != useWide_) return;
    if (!MayChange()) {
        result = -1;
        return;
    }
    BookFamily& family = InUse();
    if (!family.available()) return;
    family.Modify(id, record, &result);
    if (result == kResultDuplicate) ShowDuplicateMessage(record, true, txt::DuplicateEntryTitle);
    else ReportWriteFailure(result);
}

int32_t PhonebookDB::RemoveEntry(uint16_t id) {
    if (!BindLibrary() || !MayChange()) return -1;
    return InUse().Remove(id);
}

void PhonebookDB::RemoveItems(ItemList& items, std::vector<RowMark>& rows) {
    const size_t n = items.size();
    auto ask = [this](const std::wstring& text, UINT title) {
        ui::Beep(MB_ICONWARNING);
        return ui::ShowMessageBox(owner_, text, app::Text(title),
                                  MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | app::MessageBoxReading());
    };
    if (BindLibrary() && n > 0) {
        bool cancelled = n > 1 && ask(cvn::FormatText(app::Text(txt::ConfirmDeleteMany), {static_cast<int>(n)}),
                                      txt::ConfirmDeleteManyTitle) != IDOK;
        if (!cancelled) {
            int32_t failure = kResultOk;  // the first refusal, said once at the end
            StoreRecord record(useWide_);
            InitRecord(record);
            cvn::WaitCursor wait;
            // Many rows: one wait for the disk at the end. One row asks first.
            std::optional<ChangesInOneGo> inOneGo;
            if (n > 1) inOneGo.emplace(*this);
            for (size_t i = 0; i < n; ++i) {
                record.Clear();
                if (!items[i]) continue;
                const PhonebookItem& item = *items[i];
                std::wstring name = item.GetText(PhonebookItem::kName);
                if (GetEntry(record, name, item.GetText(PhonebookItem::kFax), static_cast<uint16_t>(item.id)) != 0) {
                    continue;  // gone meanwhile: nothing to remove, nothing to say
                }
                if (n == 1) {
                    std::wstring text;
                    if (record.kind() == kKindGroup) {
                        size_t open = name.find(L'[');
                        size_t close = name.find(L']');
                        std::wstring bare = open == std::wstring::npos ? name
                                            : name.substr(open + 1, close == std::wstring::npos || close < open
                                                                        ? std::wstring::npos
                                                                        : close - open - 1);
                        text = cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {bare});
                    } else {
                        text = cvn::FormatText(app::Text(txt::ConfirmDeleteEntry), {name, item.GetText(PhonebookItem::kFax)});
                    }
                    if (ask(text, txt::ConfirmDeleteOneTitle) != IDOK) break;
                }
                int32_t result = RemoveEntry(static_cast<uint16_t>(record.id()));
                if (i < rows.size()) rows[i].removed = result == kResultOk;
                if (result != kResultOk && failure == kResultOk) failure = result;
            }
            ReportWriteFailure(failure);
        }
    }
    items.clear();
}

bool PhonebookDB::IsAtEntryLimit(int count, bool showMessage) {
    bool atLimit = count == entryLimit_;
    if (atLimit && showMessage) {
        SetMessage(txt::PhonebookFullTitle,
                   cvn::FormatText(app::Text(txt::PhonebookFull), {static_cast<unsigned>(entryLimit_)}),
                   txt::ResultButton);
        ShowResultDialog();
    }
    return atLimit;
}
