// What other programs do to a book this library has open, as shared books
// see it every day: they turn it into another kind of phonebook, leave a
// durable mark that claims more than the log holds, grow it past what the
// library reads, or hold it while it must be read whole. The library never
// writes past a caller's record, keeps one copy of a damaged file, reads no
// more under a handle than it would open, and tells a listing it could not
// read from one that found no records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pbdb/core/Codec.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;

template <typename F>
int32_t OpenWith(typename F::Handle& h, const std::wstring& path, bool readOnly) {
    int32_t result = -1;
    if constexpr (F::kWide) {
        Lib().wide.OpenPhonebook(&h, path.c_str(), readOnly ? 1 : 0, &result);
    } else {
        const std::string ansi(path.begin(), path.end());
        Lib().ansi.OpenPhonebook(&h, ansi.c_str(), readOnly ? 1 : 0, &result);
    }
    return result;
}

// A listing from the first record to the end, as the editor makes it, into
// a record whose member array has room for `room` ids and a guard after.
struct Listing {
    int found = 0;
    int32_t why = -1;         // what GetFindResult said of the last step
    bool guardKept = true;    // nothing was written past the room
};

template <typename F>
Listing ListWithRoom(typename F::Handle& h, size_t room) {
    using Char = typename F::Char;
    std::vector<std::vector<Char>> buffers(pbdb::kExtraFieldCount, std::vector<Char>(pbdb::kExtraFieldUnits));
    std::vector<Char*> table;
    for (auto& buffer : buffers) table.push_back(buffer.data());
    constexpr uint16_t kGuard = 0xA5A5;
    std::vector<uint16_t> members(room + 4096, kGuard);
    typename F::Pbe record{};
    record.extraFields = table.data();
    record.members = members.data();
    typename F::Fragment* const list[] = {nullptr};
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    Listing out;
    for (int steps = 0; end == 0 && steps < 5000; ++steps) {
        if (Lib().calls<F>().FindFirstOrNext2(&h, &record, list, &cursor, &end)) ++out.found;
    }
    const auto getFindResult = Lib().extras<F>().GetFindResult;
    EXPECT_NE(getFindResult, nullptr);
    int32_t result = -1;
    if (getFindResult) getFindResult(&h, &out.why, &result);
    if (result != pbdb::kPbOk) out.why = result;
    out.guardKept = std::all_of(members.begin() + static_cast<std::ptrdiff_t>(room), members.end(),
                                [](uint16_t id) { return id == kGuard; });
    return out;
}

// An older book open read-only, as a shared book is; another program saves
// it in place as a current one whose group lists 2400 entries, more than the
// 1000 ids a record of the older kind has room for.
template <typename F>
void TurnedIntoAnotherKind(FileKind kind) {
    SCOPED_TRACE(testing_support::Narrow(KindName(kind)));
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(std::wstring(L"shared.") + KindName(kind));
    MakeEmpty(path, kind);
    {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Open(path, false), 0);
        pbtool::Item anna = Entry(L"Anna", L"1");
        ASSERT_EQ(book.Add(&anna), 0);
    }
    pbdb::Book<F> shared;
    ASSERT_EQ(OpenWith<F>(shared.h, path, true), 0);
    const size_t room = static_cast<size_t>(pbcore::TraitsOf(kind).limit);
    const Listing before = ListWithRoom<F>(shared.h, room);
    EXPECT_EQ(before.found, 1);
    EXPECT_EQ(before.why, pbdb::kPbOk);

    RewriteInPlace(path, BookWithOneBigGroup(2400, 0x5151));
    const Listing after = ListWithRoom<F>(shared.h, room);
    EXPECT_TRUE(after.guardKept) << "member ids written past the record's room";
    EXPECT_EQ(after.found, 0);
    EXPECT_EQ(after.why, pbdb::kPbInvalidHandle);
    typename F::Pbe record{};
    int32_t result = -1;
    Lib().calls<F>().GetEntry(&shared.h, &record, nullptr, nullptr, 2401, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidHandle);

    // Opened again, it is the book it now is.
    pbtool::Book fresh(Lib());
    ASSERT_EQ(fresh.Open(path, true), 0);
    pbtool::Item everyone;
    ASSERT_EQ(fresh.Get(2401, &everyone), 0);
    EXPECT_EQ(everyone.members.size(), 2400u);
}

TEST(OtherPrograms, ABookTurnedIntoAnotherKindIsRefusedNeverWrittenPastTheRoom) {
    TurnedIntoAnotherKind<pbdb::WideFamily>(FileKind::Older);
    TurnedIntoAnotherKind<pbdb::AnsiFamily>(FileKind::Eight);
}

// A current book at `path` with these entries, each added on its own.
void MakeBookOf(const std::wstring& path, std::initializer_list<const wchar_t*> names) {
    MakeEmpty(path, FileKind::Current);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    for (const wchar_t* name : names) {
        pbtool::Item item = Entry(name, L"030");
        ASSERT_EQ(book.Add(&item), 0);
    }
}

size_t CopiesIn(const testing_support::TempFolder& dir) {
    const auto names = testing_support::NamesIn(dir.path());
    return static_cast<size_t>(std::count_if(names.begin(), names.end(), [](const std::wstring& name) {
        return name.find(L"(damaged ") != std::wstring::npos;
    }));
}

// The mark in the header's own sector claims later changes than the log
// holds: damage, kept aside once; after that the book is whole.
TEST(OtherPrograms, AMarkThatClaimsMoreThanTheLogCostsOneCopy) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"personal.cpb2");
    MakeBookOf(path, {L"Anna", L"Bert", L"Cleo"});
    ClaimMoreThanTheLog(path, 5);
    const std::wstring records = DumpOf(path);
    for (int open = 1; open <= 3; ++open) {
        SCOPED_TRACE("open " + std::to_string(open));
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Open(path, false), 0);
        bool damage = false;
        std::wstring copy;
        ASSERT_TRUE(book.OpenReport(&damage, &copy));
        EXPECT_EQ(damage, open == 1);
        EXPECT_EQ(copy.empty(), open != 1);
        EXPECT_EQ(DumpOf(book), records);
    }
    EXPECT_EQ(CopiesIn(dir), 1u);
}

// Another handle appends far past the size an open refuses: the next call
// refuses it the same way instead of reading it all, and when the file is
// back within bounds the book reads as before.
TEST(OtherPrograms, ABookGrownPastTheSizeLimitIsNotReadUnderAHandle) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"grown.cpb2");
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Create(path), 0);
    pbtool::Item anna = Entry(L"Anna", L"1");
    ASSERT_EQ(book.Add(&anna), 0);
    const size_t size = ReadBytes(path).size();
    const auto setSize = [&](uint64_t bytes) {
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(bytes);
        EXPECT_TRUE(::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(h));
        ::CloseHandle(h);
    };
    setSize(300ull << 20);
    pbtool::Item got;
    EXPECT_EQ(book.Get(static_cast<uint16_t>(anna.id), &got), pbdb::kPbDamaged);
    pbtool::Book other(Lib());
    EXPECT_EQ(other.Open(path, true), pbdb::kPbDamaged);
    setSize(size);
    EXPECT_EQ(book.Get(static_cast<uint16_t>(anna.id), &got), 0);
    EXPECT_EQ(got.name, L"Anna");
}

// The book must be read whole (another program saved it anew) while that
// program holds it: the listing ends unread and says so; once it lets go,
// the same handle lists what the book now holds.
TEST(OtherPrograms, AListingThatCouldNotReadTheBookSaysSo) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"held.cpb2");
    MakeBookOf(path, {L"Anna"});
    pbdb::WideBook reader;
    ASSERT_EQ(OpenWith<pbdb::WideFamily>(reader.h, path, true), 0);
    EXPECT_EQ(ListWithRoom<pbdb::WideFamily>(reader.h, 2500).found, 1);

    RewriteInPlace(path, BookWithOneBigGroup(3, 0x7777));
    {
        testing_support::HeldBookLock other(path);
        ASSERT_TRUE(other.held());
        const Listing held = ListWithRoom<pbdb::WideFamily>(reader.h, 2500);
        EXPECT_EQ(held.found, 0);
        EXPECT_EQ(held.why, pbdb::kPbBusy);
    }
    const Listing after = ListWithRoom<pbdb::WideFamily>(reader.h, 2500);
    EXPECT_EQ(after.found, 4);
    EXPECT_EQ(after.why, pbdb::kPbOk);
}

// Behind a small book's log, another program left 2 MiB of frame headers,
// each claiming to run to the end of the file and none whole: looking at
// each claim would read the rest of the file once per header. The book
// opens with everything before them; the bytes are more than any writer
// leaves, so they count as damage: kept aside once, then cut.
TEST(OtherPrograms, ATailOfFalseFramesOpensWithTheBookAndIsKeptAsideOnce) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"flooded.cpb2");
    MakeBookOf(path, {L"Anna", L"Bert"});
    const std::wstring records = DumpOf(path);
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::fill(bytes.begin() + pbcore::kSlotSize, bytes.begin() + pbcore::kLogStart, 0);  // no mark, as of old
    const size_t start = bytes.size();
    bytes.resize(start + (2u << 20), 0);
    for (size_t at = start; at + 28 <= bytes.size(); at += 28) {
        const uint32_t fields[] = {0x314D5246, static_cast<uint32_t>(bytes.size() - at), 1, 9};
        std::memcpy(&bytes[at], fields, sizeof(fields));
        bytes[at + 18] = 0xFF;  // operations enough to fill the claim
        bytes[at + 19] = 0xFF;
        bytes[at + 24] = 1;
    }
    WriteBytes(path, bytes);

    for (const bool readOnly : {true, false}) {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Open(path, readOnly), 0);
        bool damage = false;
        std::wstring copy;
        ASSERT_TRUE(book.OpenReport(&damage, &copy));
        EXPECT_TRUE(damage);
        EXPECT_EQ(copy.empty(), readOnly);
        EXPECT_EQ(DumpOf(book), records);
    }
    pbtool::Book again(Lib());
    ASSERT_EQ(again.Open(path, false), 0);
    bool damage = true;
    std::wstring copy;
    ASSERT_TRUE(again.OpenReport(&damage, &copy));
    EXPECT_FALSE(damage);
    EXPECT_EQ(DumpOf(again), records);
    EXPECT_EQ(CopiesIn(dir), 1u);
    EXPECT_LT(ReadBytes(path).size(), start + 1024);
}

}  // namespace
}  // namespace pbdb_test
