// Opening, creating and closing phonebook files, and listing them by search.
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

namespace {
constexpr int32_t kCurrentFormatLimit = 2500;
constexpr int32_t kOldFormatLimit = 1000;

// The fragment elements are count blocks; the library sees their first member.
pbdb::WideFragment* const* WideFragments(const std::vector<const FragmentElement*>& list) {
    return static_cast<pbdb::WideFragment* const*>(static_cast<const void*>(list.data()));
}
pbdb::AnsiFragment* const* AnsiFragments(const std::vector<const FragmentElement*>& list) {
    return static_cast<pbdb::AnsiFragment* const*>(static_cast<const void*>(list.data()));
}
}  // namespace

bool PhonebookDB::IsFileOpen() const {
    return useWide_ ? wideHandle_.fileHandle != kNoWideFile : ansiHandle_.fileHandle != kNoAnsiFile;
}

void PhonebookDB::CloseWideFile() {
    if (wideHandle_.fileHandle != kNoWideFile) {
        ::CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(wideHandle_.fileHandle)));
    }
    wideHandle_.fileHandle = kNoWideFile;
    wideHandle_.signature = 0;
    wideHandle_.fileKind = 0;
    wideHandle_.extraFieldCount = 0;
}

void PhonebookDB::CloseAnsiFile() {
    if (ansiHandle_.fileHandle != kNoAnsiFile) ::_lclose(static_cast<HFILE>(ansiHandle_.fileHandle));
    ansiHandle_.fileHandle = kNoAnsiFile;
    ansiHandle_.signature = 0;
    ansiHandle_.fileKind = 0;
    ansiHandle_.extraFieldCount = 0;
}

void PhonebookDB::Close() {
    CloseAnsiFile();
    CloseWideFile();
    lost_ = false;
    reachableAt_ = 0;
    if (ansiCurrent_) ansiCurrent_->Clear();
}

bool PhonebookDB::OpenFailed(const std::wstring& requestedPath) {
    path_.clear();
    readOnly_ = true;
    // A handle left open would keep the file locked: close, then forget.
    CloseAnsiFile();
    CloseWideFile();
    SetMessage(txt::OpenFailedTitle, cvn::FormatText(app::Text(txt::OpenFailed), {requestedPath}),
               txt::ResultButton);
    ShowResultDialog();
    return false;
}

bool PhonebookDB::Open(const std::wstring& requested, int depth, bool readOnlyWish) {
    if (requested.empty() || !BindLibrary() || depth > 2) return OpenFailed(requested);
    if (wideHandle_.fileHandle != kNoWideFile || ansiHandle_.fileHandle != kNoAnsiFile) Close();
    lost_ = false;
    reachableAt_ = 0;
    path_ = requested;
    readOnly_ = readOnlyWish;

    auto setFormat = [this] {
        currentFormat_ = wideHandle_.versionMajor == 2 && wideHandle_.versionMinor == 2;
        entryLimit_ = currentFormat_ ? kCurrentFormatLimit : kOldFormatLimit;
    };

    if (wideAvailable_ && useWide_) {
        int32_t result = 0;
        wideTable_->OpenPhonebook(&wideHandle_, path_.c_str(), readOnlyWish ? 1 : 0, &result);
        if (result != 0) {
            result = 0;
            wideTable_->OpenPhonebook(&wideHandle_, path_.c_str(), 1, &result);
            if (result != 0) return OpenFailed(requested);
            readOnly_ = true;
        }
        bool ok = wideHandle_.signature == kWideSignature;
        useWide_ = wideHandle_.utf16Flag != 0;
        setFormat();
        if (useWide_) {
            if (!ok) return OpenFailed(requested);
            TellOfKeptCopy();
            return true;
        }
        // Not a UTF-16 phonebook: the ANSI family serves it.
        CloseWideFile();
        if (ansiAvailable_) return Open(requested, depth + 1, readOnlyWish);
        return OpenFailed(requested);
    }
    if (!ansiAvailable_) return OpenFailed(requested);

    std::string ansiPath = Ansi(path_);
    int32_t result = 0;
    ansiTable_->OpenPhonebook(&ansiHandle_, ansiPath.c_str(), readOnlyWish ? 1 : 0, &result);
    if (result != 0) {
        result = 0;
        ansiTable_->OpenPhonebook(&ansiHandle_, ansiPath.c_str(), 1, &result);
        if (result != 0) return OpenFailed(requested);
        readOnly_ = true;
    }
    bool ok = ansiHandle_.signature == kAnsiSignature;
    useWide_ = ansiHandle_.utf16Flag != 0;
    // The version is the one the wide family read from this file before.
    setFormat();
    if (useWide_) {
        CloseAnsiFile();
        if (wideAvailable_) return Open(requested, depth + 1, readOnlyWish);
        return OpenFailed(requested);
    }
    if (!ok) return OpenFailed(requested);
    TellOfKeptCopy();
    return true;
}

bool PhonebookDB::Create(const std::wstring& newPath) {
    if (newPath.empty() || !BindLibrary() || !wideAvailable_) return false;
    Close();
    path_ = newPath;
    useWide_ = true;
    readOnly_ = false;
    wideHandle_.signature = 0;
    wideHandle_.fileKind = 0;
    wideHandle_.reserved6 = 0;
    wideHandle_.extraFieldCount = 0;
    wideHandle_.reserved320 = 0;
    wideHandle_.reserved336 = 0;
    wideHandle_.fileHandle = 0;
    wideHandle_.reserved328 = 0;
    int32_t result = 0;
    wideTable_->CreatePhonebook(&wideHandle_, path_.c_str(), &result);
    NoteResult(result);
    bool created = result == 0 && wideHandle_.signature == kWideSignature;
    if (created) {
        // A new file is of the current format; without this a store that never
        // opened a file would keep the limit 0 and count the new book as full.
        currentFormat_ = true;
        entryLimit_ = kCurrentFormatLimit;
    } else if (wideHandle_.signature == kWideSignature) {
        CloseWideFile();
    } else {
        wideHandle_.fileHandle = kNoWideFile;  // the zero put there before the call is no handle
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

    auto& array = useWide_ ? wideFragmentArray_ : ansiFragmentArray_;
    array.clear();
    if (useWide_) wideFragments_.clear();
    else ansiFragments_.clear();

    size_t begin = 0;
    for (size_t a = 0; a < t.size(); ++a) {
        if (t[a] != L'*') continue;
        std::wstring piece = t.substr(begin, a - begin + 1);
        begin = a + 1;
        if (piece.size() <= 1) continue;
        if (useWide_) {
            auto fragment = cvn::SharedPtr<WideFragment>::Make();
            *fragment = WideFragment{};
            cvn::CopyToField(piece, fragment->text, 32);
            wideFragments_.push_back(fragment);
        } else {
            auto fragment = cvn::SharedPtr<AnsiFragment>::Make();
            *fragment = AnsiFragment{};
            cvn::GetAsMultiByte(piece, fragment->text, 32, CP_ACP);
            ansiFragments_.push_back(fragment);
        }
    }
    // The ending element: a count block with no text.
    if (useWide_) wideFragments_.push_back(cvn::SharedPtr<WideFragment>(nullptr, false));
    else ansiFragments_.push_back(cvn::SharedPtr<AnsiFragment>(nullptr, false));
    if (useWide_) {
        for (auto& f : wideFragments_) array.push_back(reinterpret_cast<const FragmentElement*>(f.block()));
    } else {
        for (auto& f : ansiFragments_) array.push_back(reinterpret_cast<const FragmentElement*>(f.block()));
    }
}

void PhonebookDB::ListEntries(ItemList& list, bool includeGroups) {
    list.reserve(200);
    list.clear();
    if (!BindLibrary() || !IsFileOpen()) return;
    // A search never set is a search for everything.
    auto& array = useWide_ ? wideFragmentArray_ : ansiFragmentArray_;
    if (array.empty()) SetSearchText(L"");

    StoreRecord record(useWide_);
    InitRecord(record);
    uint16_t cursor = 0xFFFF;
    int32_t end = 0;
    bool keepGoing = true;
    do {
        record.Clear();
        int32_t got = useWide_
                          ? wideTable_->FindFirstOrNext2(&wideHandle_, &record.w(), WideFragments(array), &cursor, &end)
                          : ansiTable_->FindFirstOrNext2(&ansiHandle_, &record.a(), AnsiFragments(array), &cursor, &end);
        if (got != 0 && (record.kind() == kKindEntry || includeGroups)) {
            AppendItemFromRecord(list, record);
            keepGoing = static_cast<int64_t>(list.size()) <= entryLimit_;
        }
    } while (end == 0 && keepGoing);
}
