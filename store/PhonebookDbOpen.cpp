// Opening, creating and closing phonebook files, and listing them by search.
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {
constexpr int32_t kCurrentFormatLimit = 2500;
constexpr int32_t kOldFormatLimit = 1000;
}  // namespace

bool PhonebookDB::IsFileOpen() const {
    return InUse().IsFileOpen();
}

void PhonebookDB::Close() {
    ansi_.CloseFile();
    wide_.CloseFile();
    lost_ = false;
    reachableAt_ = 0;
    // The ANSI family's group record is emptied; the wide one keeps the group read last.
    if (ansi_.current) ansi_.current->Clear();
}

bool PhonebookDB::OpenFailed(const std::wstring& requestedPath) {
    path_.clear();
    readOnly_ = true;
    // A handle left open would keep the file locked: close, then forget.
    ansi_.CloseFile();
    wide_.CloseFile();
    reporter_->OpenFailed(requestedPath);
    return false;
}

bool PhonebookDB::Open(const std::wstring& requested, OpenOptions options) {
    // Each open starts from the current kind and the wide family.
    useWide_ = !options.eightBitFamilyFirst;
    currentFormat_ = true;
    return OpenAt(requested, 0, options.readOnly);
}

bool PhonebookDB::OpenAt(const std::wstring& requested, int depth, bool readOnlyWish) {
    if (requested.empty() || !BindLibrary() || depth > 2) return OpenFailed(requested);
    if (wide_.IsFileOpen() || ansi_.IsFileOpen()) Close();
    lost_ = false;
    reachableAt_ = 0;
    path_ = requested;
    readOnly_ = readOnlyWish;

    // The wide family first, unless the book is known to be the other's or
    // the library lacks it; each passes a file it does not serve to the other.
    BookFamily& family = wide_.available() && useWide_ ? static_cast<BookFamily&>(wide_) : ansi_;
    if (!family.available()) return OpenFailed(requested);
    int32_t result = 0;
    family.Open(path_, readOnlyWish, &result);
    if (result != 0) {
        result = 0;
        family.Open(path_, true, &result);
        if (result != 0) return OpenFailed(requested);
        readOnly_ = true;
    }
    useWide_ = family.Utf16();
    // The version is the one the wide family read from this file, whichever family serves it.
    currentFormat_ = wide_.handle().versionMajor == 2 && wide_.handle().versionMinor == 2;
    entryLimit_ = currentFormat_ ? kCurrentFormatLimit : kOldFormatLimit;
    if (useWide_ != family.wide()) {
        family.CloseFile();
        if (InUse().available()) return OpenAt(requested, depth + 1, readOnlyWish);
        return OpenFailed(requested);
    }
    if (!family.Signed()) return OpenFailed(requested);
    TellWhatOpeningFound();
    return true;
}

bool PhonebookDB::Create(const std::wstring& newPath) {
    createError_ = newPath.empty() ? ERROR_INVALID_NAME : ERROR_MOD_NOT_FOUND;
    if (newPath.empty() || !BindLibrary() || !wide_.available()) return false;
    Close();
    path_ = newPath;
    useWide_ = true;
    readOnly_ = false;
    int32_t result = 0;
    const bool created = wide_.Create(path_, &result);
    NoteResult(result);
    // The library passes the system's error on; its own refusals say nothing of the file.
    const bool systemError = result > 0 && result != pbdb::kPbFull && result != pbdb::kPbDuplicate;
    createError_ = created ? ERROR_SUCCESS : systemError ? static_cast<DWORD>(result) : ERROR_GEN_FAILURE;
    if (created) {
        // A new file is of the current format; without this a store that never
        // opened a file would keep the limit 0 and count the new book as full.
        currentFormat_ = true;
        entryLimit_ = kCurrentFormatLimit;
    } else {
        // Nothing is open: as after a failed open, nothing may be changed.
        path_.clear();
        readOnly_ = true;
    }
    return created;
}

void PhonebookDB::SetSearchText(const std::wstring& text) {
    std::wstring t = text;
    if (!t.empty()) {
        t = cvn::Trim(t);
        while (t.find(L"  ") != std::wstring::npos) t = cvn::Replace(t, L"  ", L" ");
        for (auto& c : t)
            if (c == L' ') c = L'*';
    }
    if (t.empty() || t.back() != L'*') t.push_back(L'*');
    t = cvn::MakeLower(t);

    std::vector<std::wstring> pieces;
    size_t begin = 0;
    for (size_t a = 0; a < t.size(); ++a) {
        if (t[a] != L'*') continue;
        std::wstring piece = t.substr(begin, a - begin + 1);
        begin = a + 1;
        if (piece.size() > 1) pieces.push_back(std::move(piece));
    }
    InUse().SetFragments(pieces);
}

StoreResult PhonebookDB::ListEntries(ItemList& list, bool includeGroups) {
    list.reserve(200);
    list.clear();
    if (!BindLibrary() || !IsFileOpen()) return {};
    BookFamily& family = InUse();
    // A search never set is a search for everything.
    if (family.FragmentList().empty()) SetSearchText(L"");

    StoreRecord record(family.wide());
    InitRecord(record);
    uint16_t cursor = pbdb::kNoId;  // the enumeration starts before the first record
    int32_t end = 0;
    bool keepGoing = true;
    do {
        record.Clear();
        int32_t got = family.FindNext(record, &cursor, &end);
        if (got != 0 && (record.kind() == kKindEntry || includeGroups)) {
            AppendItemFromRecord(list, record);
            keepGoing = static_cast<int64_t>(list.size()) <= entryLimit_;
        }
    } while (end == 0 && keepGoing);
    const int32_t result = family.FindResult();
    if (result == pbdb::kPbInvalidHandle && !lost_) {
        // The file behind the handle is no longer the book that was opened
        // (another program made it another kind of phonebook): nothing more
        // is read from or written to it.
        lost_ = true;
        reporter_->BookReplaced(path_);
    }
    return StoreResult::Of(result);
}
