// Reading, adding, changing and removing single records.
#include <optional>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {
// What a message needs to name a record. Records hold a group's name without brackets, so none are
// stripped here.
StoreReporter::Named NamedOf(const StoreRecord& record) {
    return {record.kind() == kKindGroup, record.Name(), record.Fax()};
}
}  // namespace

StoreResult PhonebookDB::AddEntry(StoreRecord& record, bool showMessages) {
    // Without the library nothing was added, for either family.
    if (!BindLibrary()) return StoreResult::Invalid();
    BookFamily& family = InUse();
    if (record.wide() != family.wide() || !family.available()) return StoreResult::Invalid();
    if (!MayChange()) return StoreResult::Gone();
    const StoreResult result = StoreResult::Of(family.Add(record));
    NoteResult(result.code());
    if (!showMessages) return result;
    ReportWriteFailure(result);
    if (result == StoreOutcome::kDuplicate) reporter_->DuplicateNotAdded(NamedOf(record), !family.wide());
    else if (result == StoreOutcome::kFull) reporter_->BookFull(static_cast<unsigned>(entryLimit_), family.wide());
    return result;
}

StoreResult PhonebookDB::GetEntry(StoreRecord& record, const std::wstring& name, const std::wstring& fax,
                                  uint16_t id) {
    if (!BindLibrary() || record.wide() != useWide_) return StoreResult::Invalid();
    return StoreResult::Of(InUse().Get(record, name, fax, id));
}

StoreResult PhonebookDB::ModifyEntry(uint16_t id, StoreRecord& record) {
    if (!BindLibrary() || record.wide() != useWide_) return StoreResult::Invalid();
    if (!MayChange()) return StoreResult::Gone();
    BookFamily& family = InUse();
    if (!family.available()) return StoreResult::Invalid();
    int32_t code = 0;
    family.Modify(id, record, &code);
    const StoreResult result = StoreResult::Of(code);
    if (result == StoreOutcome::kDuplicate) reporter_->DuplicateNotChanged(NamedOf(record));
    else ReportWriteFailure(result);
    return result;
}

StoreResult PhonebookDB::RemoveEntry(uint16_t id) {
    if (!BindLibrary()) return StoreResult::Invalid();
    if (!MayChange()) return StoreResult::Gone();
    return StoreResult::Of(InUse().Remove(id));
}

bool PhonebookDB::RemoveItems(ItemList& items, std::vector<RowMark>& rows) {
    const size_t n = items.size();
    bool written = true;
    if (BindLibrary() && n > 0) {
        bool cancelled = n > 1 && !reporter_->ConfirmRemoveMany(static_cast<int>(n));
        if (!cancelled) {
            StoreResult failure;  // the first refusal, said once at the end
            StoreRecord record(useWide_);
            InitRecord(record);
            cvn::WaitCursor wait;
            TakeFileRefusal();
            // Many rows: one wait for the disk at the end. One row asks first.
            std::optional<ChangesInOneGo> inOneGo;
            if (n > 1) inOneGo.emplace(*this);
            for (size_t i = 0; i < n; ++i) {
                record.Clear();
                if (!items[i]) continue;
                const PhonebookItem& item = *items[i];
                std::wstring name = item.GetText(PhonebookItem::kName);
                if (!GetEntry(record, name, item.GetText(PhonebookItem::kFax), static_cast<uint16_t>(item.id)).ok()) {
                    continue;  // gone meanwhile: nothing to remove, nothing to say
                }
                if (n == 1) {
                    // Asked by the row's texts; a group by its name without brackets.
                    StoreReporter::Named asked{record.kind() == kKindGroup, name, item.GetText(PhonebookItem::kFax)};
                    if (asked.group) {
                        size_t open = name.find(L'[');
                        size_t close = name.find(L']');
                        asked.name = open == std::wstring::npos ? name
                                     : name.substr(open + 1, close == std::wstring::npos || close < open
                                                                 ? std::wstring::npos
                                                                 : close - open - 1);
                    }
                    if (!reporter_->ConfirmRemoveOne(asked)) break;
                }
                const StoreResult result = RemoveEntry(static_cast<uint16_t>(record.id()));
                if (i < rows.size()) rows[i].removed = result.ok();
                if (!result.ok() && failure.ok()) failure = result;
            }
            // The last wait for the disk, which can fail too, before anything is said.
            inOneGo.reset();
            if (const StoreResult refusal = TakeFileRefusal(); failure.ok()) failure = refusal;
            ReportWriteFailure(failure);
            written = failure.ok();
        }
    }
    items.clear();
    return written;
}

bool PhonebookDB::IsAtEntryLimit(int count, bool showMessage) {
    bool atLimit = count == entryLimit_;
    if (atLimit && showMessage) reporter_->BookFull(static_cast<unsigned>(entryLimit_), false);
    return atLimit;
}
