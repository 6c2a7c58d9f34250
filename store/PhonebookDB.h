#pragma once
// The open phonebook file as the editor drives it through the storage
// library: the one class that binds the library and owns its records.
#include <windows.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pbdb/client/PbLibrary.h"
#include "store/FamilyBook.h"
#include "store/PhonebookItem.h"
#include "store/StoreReporter.h"
#include "store/StorageRecords.h"
#include "store/StoreRecord.h"
#include "store/StoreResult.h"

constexpr uint16_t kIdByName = pbdb::kNoId;  // GetEntry: find by name and fax number

// One row of a removal: the caller's row and whether the store removed it.
struct RowMark {
    int32_t row;
    bool removed;
};

// Where the conversion of `source` writes: beside it, its file name with the
// extension "cpb2" (old.pb and old.cpb both give old.cpb2, faxbook gives
// faxbook.cpb2; a dot in a folder name is no extension).
std::wstring ConversionTargetPath(const std::wstring& source);

// How a book is opened: read-only when the user wishes so (or the file
// allows no more); by the wide family first, unless told otherwise (a test's
// library that lacks it).
struct OpenOptions {
    bool readOnly = false;
    bool eightBitFamilyFirst = false;
};

class PhonebookDB {
public:
    PhonebookDB();
    virtual ~PhonebookDB();
    PhonebookDB(const PhonebookDB&) = delete;
    PhonebookDB& operator=(const PhonebookDB&) = delete;

    // --- binding
    bool IsLibraryPresent();
    bool BindLibrary();
    void InitRecord(StoreRecord& record);
    void ClearRecord(StoreRecord& record) { record.Clear(); }
    void FreeRecord(StoreRecord& record) { record.Free(); }
    // A record of the family in use, initialised for the open phonebook.
    std::unique_ptr<StoreRecord> MakeRecord();
    void AllocateCurrentRecord();
    StoreRecord* CurrentRecord();  // of the family in use; null until allocated
    void FreeCurrentRecord();
    void AppendItemFromRecord(ItemList& list, const StoreRecord& record);
    void RecordFromItem(StoreRecord& record, const PhonebookItem& item);

    // --- opening, creating, reading
    bool Open(const std::wstring& path, OpenOptions options = OpenOptions{});
    void Close();
    bool Create(const std::wstring& path);
    // Why the last Create failed, as the system's error code (no folder, no
    // right to write, a full disk); ERROR_SUCCESS after one that succeeded.
    DWORD createError() const { return createError_; }
    void SetSearchText(const std::wstring& text);
    // The fragment list of the family in use, as the library receives it.
    const std::vector<const FragmentElement*>& FragmentList() const { return InUse().FragmentList(); }
    // Ok when the book was read; else why not (busy: another program holds
    // it; gone: it is no longer the book that was opened, and the store has
    // let go of it and said so; others: it could not be read), and the list
    // holds at most what was read before.
    StoreResult ListEntries(ItemList& list, bool includeGroups);

    // --- entries
    StoreResult AddEntry(StoreRecord& record, bool showMessages);
    // By `id`, or by name and fax number with kIdByName.
    StoreResult GetEntry(StoreRecord& record, const std::wstring& name, const std::wstring& fax, uint16_t id);
    StoreResult ModifyEntry(uint16_t id, StoreRecord& record);
    StoreResult RemoveEntry(uint16_t id);
    // Asks, removes and says what the file refused; false when it refused a
    // removal or the last wait for the disk.
    bool RemoveItems(ItemList& items, std::vector<RowMark>& rows);
    bool IsAtEntryLimit(int count, bool showMessage);

    // --- groups
    bool LoadGroup(uint16_t groupId);
    void ListGroupMembers(ItemList& list);
    bool AddGroup(std::wstring& name, uint16_t* newId, bool showMessages);
    bool RenameGroup(const std::wstring& newName);
    bool AddToGroup(uint16_t groupId, const std::wstring& name, const std::wstring& fax);
    bool AddGroupMembers(uint16_t groupId, const ItemList& items);
    // The family table's membership calls on the open phonebook, as the group
    // dialog makes them.
    StoreResult CallAddToGroup(uint16_t groupId, uint16_t entryId);
    StoreResult CallRemoveFromGroup(uint16_t groupId, uint16_t entryId);

    // --- conversion of an old-format phonebook into a current one
    bool ConvertToCurrentFormat();

    // --- many changes in one go
    // While one lives, the changes made to the open phonebook reach the disk
    // together when it ends, which costs one wait for the disk instead of one
    // a change. A crash meanwhile may lose those changes, never earlier ones.
    // Without the library's support every change is written on its own.
    class ChangesInOneGo {
    public:
        explicit ChangesInOneGo(PhonebookDB& store);
        ~ChangesInOneGo();
        ChangesInOneGo(const ChangesInOneGo&) = delete;
        ChangesInOneGo& operator=(const ChangesInOneGo&) = delete;

    private:
        PhonebookDB& store_;
        BookFamily& family_;  // the family it began on
        bool begun_ = false;
    };

    // --- state the model reads and sets
    const std::wstring& path() const { return path_; }
    void setPath(const std::wstring& path) { path_ = path; }
    bool readOnly() const { return readOnly_; }
    bool useWide() const { return useWide_; }
    void setUseWide(bool on) { useWide_ = on; }
    bool currentFormat() const { return currentFormat_; }
    void setCurrentFormat(bool on) { currentFormat_ = on; }
    int32_t entryLimit() const { return entryLimit_; }
    void setEntryLimit(int32_t limit) { entryLimit_ = limit; }
    // Who tells the user what the store has to say (not owned; it outlives
    // the store). Null: nobody, and every question is answered with no.
    void setReporter(StoreReporter* reporter);
    StoreReporter& reporter() const { return *reporter_; }
    // Whether the file handle of the family in use is open.
    bool IsFileOpen() const;
    // Whether the open book is still the file at its path: false once its
    // folder, drive or share is gone, or another file stands at the path.
    // Changes refuse to go to a book that is not (the user is told once), and
    // the window lets go of it. Checked at most twice a second.
    bool IsReachable();
    bool lost() const { return lost_; }
    // The open file's size and time of last write, read through the open
    // handle (so neither a rename nor a share's cached listing fools it); a
    // change of either means the book changed. Zeros while nothing is open.
    struct FileStamp {
        ULONGLONG size = 0;
        ULONGLONG written = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp OpenFileStamp() const;
    // Tells the user that a change the library refused for a reason of the
    // file (a full disk, a failing drive) was not written; once per command.
    void ReportWriteFailure(StoreResult result);
    // The last result of a change that the file itself refused (the system's
    // error code: a full disk, a failing drive), or 0; taking it clears it, so
    // a command takes it at its start and tells of it at its end.
    StoreResult TakeFileRefusal() { return StoreResult::Of(std::exchange(lastFileRefusal_, 0)); }
    bool wideAvailable() const { return wide_.available(); }
    bool ansiAvailable() const { return ansi_.available(); }
    const WidePhonebookHandle& wideHandle() const { return wide_.handle(); }
    const AnsiPhonebookHandle& ansiHandle() const { return ansi_.handle(); }

private:
    bool OpenFailed(const std::wstring& requestedPath);
    bool OpenAt(const std::wstring& requested, int depth, bool readOnlyWish);
    StoreResult ChangeMembership(bool add, uint16_t groupId, uint16_t entryId);
    // True when a change may go to the book; else tells the user once.
    bool MayChange();
    // After an open: when the library found the book damaged, says so once,
    // with the copy it kept aside, if any.
    void TellWhatOpeningFound();
    bool BeginChanges(BookFamily& family);
    void EndChanges(BookFamily& family);
    // The family that serves the open book (or is to open the next one).
    BookFamily& InUse() { return FamilyOf(useWide_); }
    const BookFamily& InUse() const { return useWide_ ? static_cast<const BookFamily&>(wide_) : ansi_; }
    BookFamily& FamilyOf(bool wide) { return wide ? static_cast<BookFamily&>(wide_) : ansi_; }

    // binding
    std::wstring libraryPath_;
    bool libraryPresent_ = false;
    bool bound_ = false;
    bool lastBindResult_ = false;
    std::unique_ptr<pbdb::Library> library_;  // null until a family binds
    WideFamilyBook wide_;
    AnsiFamilyBook ansi_;
    bool useWide_ = true;
    int32_t entryLimit_ = 0;
    StoreReporter* reporter_;

    // opening and reading
    std::wstring path_;
    bool readOnly_ = true;
    bool currentFormat_ = true;
    bool rightToLeft_ = false;
    bool lost_ = false;
    int32_t lastFileRefusal_ = 0;
    DWORD createError_ = ERROR_SUCCESS;
    void NoteResult(int32_t result);
    DWORD reachableAt_ = 0;  // tick count of the last check that found the book
};
