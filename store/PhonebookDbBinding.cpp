// Binding the storage library, the records' life, and items from and to records.
#include <cstring>
#include <cwchar>

#include "shell/services/AppState.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {
std::wstring& LibraryFolderOverride() {
    static std::wstring folder;
    return folder;
}

class Silent final : public StoreReporter {
public:
    void OpenFailed(const std::wstring&) override {}
    void DuplicateNotAdded(const Named&, bool) override {}
    void DuplicateNotChanged(const Named&) override {}
    void BookFull(unsigned, bool) override {}
    bool ConfirmRemoveMany(int) override { return false; }
    bool ConfirmRemoveOne(const Named&) override { return false; }
    void GroupNotRenamed(const std::wstring&, bool) override {}
    void ConversionTargetReadOnly() override {}
    bool ReplaceConversionTarget() override { return false; }
    void ConversionNotWritten(const std::wstring&, int32_t) override {}
    void BookUnreachable(const std::wstring&) override {}
    void BookBusy(const std::wstring&) override {}
    void ChangeNotWritten(const std::wstring&, int32_t) override {}
    void DamagedBookKept(const std::wstring&, const std::wstring&) override {}
    void DamagedBookShownInPart(const std::wstring&) override {}
    void BookReplaced(const std::wstring&) override {}
};

StoreReporter& Nobody() {
    static Silent silent;
    return silent;
}
}  // namespace

void test_seams::SetStorageLibraryFolder(const std::wstring& folder) {
    LibraryFolderOverride() = folder;
}

PhonebookDB::PhonebookDB() : reporter_(&Nobody()), rightToLeft_(app::RightToLeft()) {}

void PhonebookDB::setReporter(StoreReporter* reporter) {
    reporter_ = reporter ? reporter : &Nobody();
}

PhonebookDB::~PhonebookDB() {
    // The records point into buffers of ours, not of the library: free them
    // before the library goes, then close whatever file is still open.
    wide_.current.reset();
    ansi_.current.reset();
    ansi_.CloseFile();
    wide_.CloseFile();
    wide_.Bind(nullptr);
    ansi_.Bind(nullptr);
    library_.reset();
}

bool PhonebookDB::IsLibraryPresent() {
    if (libraryPresent_) return true;
    const std::wstring& folder = LibraryFolderOverride();
    libraryPath_ = (folder.empty() ? cvn::GetModuleFolder(nullptr) : folder) + L"cvnpbdb.dll";
    libraryPresent_ = cvn::OperatingSystem::FileExists(libraryPath_);
    return libraryPresent_;
}

bool PhonebookDB::BindLibrary() {
    lastBindResult_ = [this] {
        if (!IsLibraryPresent() || bound_) return bound_;
        // By full path: the library is never looked up through the search path.
        auto library = std::make_unique<pbdb::Library>(libraryPath_);
        bound_ = library->wideAvailable() || library->ansiAvailable();
        if (!bound_) return bound_;  // unloaded here; a later operation loads it again
        library_ = std::move(library);
        wide_.Bind(library_.get());
        ansi_.Bind(library_.get());
        return bound_;
    }();
    return lastBindResult_;
}

void PhonebookDB::InitRecord(StoreRecord& record) {
    uint16_t count = FamilyOf(record.wide()).extraFieldCount();
    // The editor fills fields 0 to 4; the library writes as many as it reports.
    size_t extras = count < 5 ? 5 : count;
    // Room for the members of the largest kind of book, whatever kind is
    // open: a book can turn into another kind under an open handle.
    record.Allocate(extras, static_cast<size_t>(pbdb::kCurrentEntryLimit));
}

std::unique_ptr<StoreRecord> PhonebookDB::MakeRecord() {
    auto record = std::make_unique<StoreRecord>(useWide_);
    InitRecord(*record);
    record->Clear();
    return record;
}

void PhonebookDB::AllocateCurrentRecord() {
    InUse().current = MakeRecord();
}

StoreRecord* PhonebookDB::CurrentRecord() {
    return InUse().current.get();
}

void PhonebookDB::FreeCurrentRecord() {
    InUse().current.reset();
}

void PhonebookDB::AppendItemFromRecord(ItemList& list, const StoreRecord& record) {
    ItemPtr item = MakeItem();
    item->id = static_cast<uint32_t>(static_cast<int32_t>(record.id()));
    if (record.kind() == kKindEntry) {
        item->SetText(PhonebookItem::kName, record.Name());
        item->SetText(PhonebookItem::kFax, record.Fax());
        item->SetText(PhonebookItem::kOrganization, record.Extra(kExtraOrganization));
        item->SetText(PhonebookItem::kPhone, record.Extra(kExtraPhone));
        item->SetText(PhonebookItem::kEmail, record.Extra(kExtraEmail));
        // Leading blanks and a sign allowed; stops at the first other character.
        item->mailbox = static_cast<uint32_t>(std::wcstol(record.Extra(kExtraMailbox).c_str(), nullptr, 10));
        item->kindCode = kKindCodeEntry;
    } else {
        item->SetText(PhonebookItem::kName, L"[" + record.Name() + L"]");
        item->kindCode = kKindCodeGroup;
    }
    list.push_back(std::move(item));
}

void PhonebookDB::RecordFromItem(StoreRecord& record, const PhonebookItem& item) {
    record.setId(static_cast<int16_t>(item.id & 0xFFFF));
    record.setKind(item.kindCode == kKindCodeGroup ? kKindGroup : kKindEntry);
    std::wstring name = item.GetText(PhonebookItem::kName);
    // A group item carries its name in brackets; the record holds the name.
    if (item.IsGroup() && name.size() >= 2 && name.front() == L'[' && name.back() == L']')
        name = name.substr(1, name.size() - 2);
    record.SetName(name);
    record.SetFax(item.GetText(PhonebookItem::kFax));
    record.SetExtra(kExtraOrganization, item.GetText(PhonebookItem::kOrganization));
    record.SetExtra(kExtraPhone, item.GetText(PhonebookItem::kPhone));
    record.SetExtra(kExtraEmail, item.GetText(PhonebookItem::kEmail));
    std::wstring mailbox = item.mailbox != 0 ? cvn::FormatText(L"%03d", {item.mailbox}).substr(0, 3) : L"";
    record.SetExtra(kExtraMailbox, mailbox);
}
