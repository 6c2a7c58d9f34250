// The calls' contract with the caller's records and handles: results always
// written, fields never overrun, the wrong family refused, read-only handles,
// and handles that the caller has closed.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

class WideCalls : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so tests can take an open
        // book_ for granted.
        ASSERT_TRUE(Lib().ok());
        path_ = dir_.File(L"book.cpb2");
        // The preset -1 makes a call that never writes its result fail the check.
        int32_t result = -1;
        Lib().wide.CreatePhonebook(&book_.h, path_.c_str(), &result);
        ASSERT_EQ(result, 0);
        ASSERT_TRUE(book_.open());
    }
    // Gives back the id that the library put into the record, or the negated result code when the
    // add fails. Callers check for a value above 0.
    int32_t Add(const std::wstring& name, const std::wstring& fax, uint8_t kind = pbdb::kKindEntry) {
        pbdb::WideRecord record;
        record.pbe.kind = kind;
        SetName(record, name, fax);
        int32_t result = -1;
        Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
        return result == 0 ? record.pbe.id : -result;
    }

    // Declared before book_, so book_ is destroyed first, while the folder still exists.
    testing_support::TempFolder dir_;
    std::wstring path_;
    pbdb::WideBook book_;
};

TEST_F(WideCalls, CreateLeavesAnEmptyCurrentFormatFileOpen) {
    EXPECT_EQ(book_.h.versionMajor, 2);
    EXPECT_EQ(book_.h.versionMinor, 2);
    EXPECT_NE(book_.h.utf16Flag, 0u);
    EXPECT_EQ(book_.h.extraFieldCount, pbdb::kExtraFieldCount);
    // An empty dump means that the file opened and holds no records, since a refused file would
    // give an "open failed" line. The dump opens the file a second time while book_ still has it
    // open.
    EXPECT_EQ(DumpOf(path_), L"");
    // Creating over an existing phonebook replaces it.
    ASSERT_GT(Add(L"Anna", L"1"), 0);
    book_.Close();
    int32_t result = -1;
    Lib().wide.CreatePhonebook(&book_.h, path_.c_str(), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DumpOf(path_), L"");
    // Nowhere to create: a failure, and no open file in the handle.
    book_.Close();
    Lib().wide.CreatePhonebook(&book_.h, dir_.File(L"missing\\book.cpb2").c_str(), &result);
    EXPECT_NE(result, 0);
    EXPECT_NE(book_.h.signature, pbdb::kWideSignature);
    // All bits set is the value of INVALID_HANDLE_VALUE, so the number cannot be taken for an open
    // file.
    EXPECT_EQ(book_.h.fileHandle, ~0ull);
    // The ANSI family creates nothing.
    pbdb::AnsiBook ansi;
    // Each wide unit becomes one char, which keeps the path right as long as it is plain ASCII.
    std::wstring other = dir_.File(L"ansi.pb");
    Lib().ansi.CreatePhonebook(&ansi.h, std::string(other.begin(), other.end()).c_str(), &result);
    EXPECT_EQ(result, pbdb::kPbWrongFamily);
    EXPECT_EQ(::GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WideCalls, EveryCallWritesItsResult) {
    // All fields are zero: a handle that no open or create call has filled.
    pbdb::WidePhonebookHandle closed{};
    pbdb::WideRecord record;
    SetName(record, L"A", L"1");
    // Besides success, this rules out the preset 12345, which would mean that nothing was written,
    // and the full and duplicate codes, which would be a verdict on a book's contents where there
    // is no book to judge.
    const auto expectFailure = [](int32_t result) {
        EXPECT_TRUE(result != 0 && result != pbdb::kPbFull && result != pbdb::kPbDuplicate && result != 12345)
            << result;
    };
    int32_t result = 12345;
    Lib().wide.AddEntry(&closed, &record.pbe, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.GetEntry(&closed, &record.pbe, L"A", L"1", pbdb::kNoId, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.ModifyEntry(&closed, 1, &record.pbe, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.RemoveEntry(&closed, 1, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.AddToGroup(&closed, 1, 2, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.RemoveFromGroup(&closed, 1, 2, &result);
    expectFailure(result);
    result = 12345;
    Lib().wide.OpenPhonebook(&closed, dir_.File(L"none.cpb2").c_str(), 0, &result);
    expectFailure(result);
    // The search has no result parameter. It reports a handle it cannot use by returning 0 and
    // setting `end`, so a caller that loops until `end` still stops.
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    EXPECT_EQ(Lib().wide.FindFirstOrNext2(&closed, &record.pbe, nullptr, &cursor, &end), 0);
    EXPECT_NE(end, 0);

    // Success is 0, written over whatever the caller put there.
    result = 12345;
    Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
    EXPECT_EQ(result, 0);
    result = 12345;
    Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
    EXPECT_EQ(result, pbdb::kPbDuplicate);
    // The record still carries the name and fax of the entry added above, and expectFailure does
    // not accept the duplicate code, so the bad kind itself has to be what is reported.
    record.pbe.kind = 7;  // neither entry nor group
    Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
    expectFailure(result);
}

TEST_F(WideCalls, RecordsAreReadAndFilledWithinTheirSizes) {
    // Texts that fill their fields without a terminator are cut, never read on.
    pbdb::WideRecord in;
    // Every unit is filled, the terminator's place included. The reads below expect 31, 46 and 59
    // units back, which leaves room for a terminator.
    std::fill(std::begin(in.pbe.name), std::end(in.pbe.name), L'N');
    std::fill(std::begin(in.pbe.fax), std::end(in.pbe.fax), L'7');
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) std::fill_n(in.extra(i), pbdb::kExtraFieldUnits, L'x');
    int32_t result = -1;
    Lib().wide.AddEntry(&book_.h, &in.pbe, &result);
    ASSERT_EQ(result, 0);
    const uint16_t id = static_cast<uint16_t>(in.pbe.id);
    pbdb::WideRecord group;
    group.pbe.kind = pbdb::kKindGroup;
    SetName(group, L"G", L"");
    Lib().wide.AddEntry(&book_.h, &group.pbe, &result);
    Lib().wide.AddToGroup(&book_.h, static_cast<uint16_t>(group.pbe.id), id, &result);
    ASSERT_EQ(result, 0);

    // Records read back: guard units past each buffer stay untouched.
    struct Guarded {
        // Both arrays hold wchar_t, so no padding lies between them and the first unit written
        // past the buffer lands in guard[0].
        wchar_t buffer[pbdb::kExtraFieldUnits];
        wchar_t guard[4];
    } extras[pbdb::kExtraFieldCount];
    wchar_t* table[pbdb::kExtraFieldCount];
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) {
        std::fill(std::begin(extras[i].guard), std::end(extras[i].guard), L'#');
        table[i] = extras[i].buffer;
    }
    // The second element is a sentinel: reading a group with one member must fill the first and
    // leave 0xABCD alone.
    uint16_t members[2] = {0, 0xABCD};  // room for one id only
    pbdb::WidePBE out{};
    out.extraFields = table;
    out.members = members;
    // Looks the entry up by id with empty texts; the group below is looked up the other way, by
    // name with kNoId.
    Lib().wide.GetEntry(&book_.h, &out, L"", L"", id, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(std::wstring(out.name), std::wstring(31, L'N'));
    EXPECT_EQ(std::wstring(out.fax), std::wstring(46, L'7'));
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) {
        EXPECT_EQ(std::wstring(extras[i].buffer), std::wstring(59, L'x'));
        EXPECT_EQ(std::wstring(extras[i].guard, 4), L"####");
    }
    EXPECT_EQ(out.memberCount, 0);
    Lib().wide.GetEntry(&book_.h, &out, L"G", L"", pbdb::kNoId, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(out.kind, pbdb::kKindGroup);
    EXPECT_EQ(out.memberCount, 1);
    EXPECT_EQ(members[0], id);
    EXPECT_EQ(members[1], 0xABCD);
    // Without a member array the count says none were given.
    out.members = nullptr;
    // memberCount is still 1 from the read before, so a 0 afterwards shows that the call wrote it.
    Lib().wide.GetEntry(&book_.h, &out, L"G", L"", pbdb::kNoId, &result);
    EXPECT_EQ(out.memberCount, 0);

    // FreePBE frees nothing of the caller's: it empties the record for reuse.
    out.members = members;
    // Fills the record again with the long texts, so that FreePBE has something to empty.
    Lib().wide.GetEntry(&book_.h, &out, L"", L"", id, &result);
    Lib().wide.FreePBE(&book_.h, &out);
    EXPECT_EQ(out.name[0], L'\0');
    EXPECT_EQ(out.fax[0], L'\0');
    EXPECT_EQ(out.memberCount, 0);
    // The pointer table stays attached, and the buffers behind it are emptied in place.
    EXPECT_EQ(out.extraFields, table);
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) {
        EXPECT_EQ(extras[i].buffer[0], L'\0');
        EXPECT_EQ(std::wstring(extras[i].guard, 4), L"####");
    }
}

TEST_F(WideCalls, TheOtherFamilysFilesAreOpenedButNotServed) {
    const std::wstring old = dir_.File(L"old.pb");
    MakeEmpty(old, pbcore::FileKind::Eight);
    // Opening succeeds across families, and utf16Flag tells the caller which kind of file it got:
    // 0 for the old format here, nonzero for the current one below. The refusal comes with the
    // first call on records.
    pbdb::WideBook wide;
    int32_t result = -1;
    Lib().wide.OpenPhonebook(&wide.h, old.c_str(), 0, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(wide.h.utf16Flag, 0u);
    pbdb::WideRecord record;
    SetName(record, L"A", L"1");
    Lib().wide.AddEntry(&wide.h, &record.pbe, &result);
    EXPECT_EQ(result, pbdb::kPbWrongFamily);

    pbdb::AnsiBook ansi;
    Lib().ansi.OpenPhonebook(&ansi.h, std::string(path_.begin(), path_.end()).c_str(), 0, &result);
    ASSERT_EQ(result, 0);
    EXPECT_NE(ansi.h.utf16Flag, 0u);
    pbdb::AnsiRecord ansiRecord;
    SetName(ansiRecord, "A", "1");
    Lib().ansi.AddEntry(&ansi.h, &ansiRecord.pbe, &result);
    EXPECT_EQ(result, pbdb::kPbWrongFamily);
    // Both refused adds must have left their files without a record.
    EXPECT_EQ(DumpOf(old), L"");
    EXPECT_EQ(DumpOf(path_), L"");
}

TEST_F(WideCalls, ReadOnlyHandlesReadAndRefuseChanges) {
    ASSERT_GT(Add(L"Anna", L"1"), 0);
    // Closes the writing handle first, so that the reader is tested by itself.
    book_.Close();
    pbdb::WideBook reader;
    int32_t result = -1;
    Lib().wide.OpenPhonebook(&reader.h, path_.c_str(), 1, &result);
    ASSERT_EQ(result, 0);
    pbdb::WideRecord record;
    SetName(record, L"Bob", L"2");
    Lib().wide.AddEntry(&reader.h, &record.pbe, &result);
    EXPECT_EQ(result, pbdb::kPbAccessDenied);
    // Reuses the record that holds Bob, whose texts served just for the refused add.
    Lib().wide.GetEntry(&reader.h, &record.pbe, L"Anna", L"1", pbdb::kNoId, &result);
    EXPECT_EQ(result, 0);
    reader.Close();

    // A file that another program keeps others from writing opens read-only only.
    HANDLE other = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    pbdb::WideBook writer;
    // Asking for write access conflicts with `other`, which shares the file for reading alone, so
    // Windows refuses the open. The read-only open below asks for nothing that `other` withholds.
    Lib().wide.OpenPhonebook(&writer.h, path_.c_str(), 0, &result);
    EXPECT_NE(result, 0);
    // The failed open leaves the book closed, so the same object can be used for the next attempt.
    EXPECT_FALSE(writer.open());
    Lib().wide.OpenPhonebook(&writer.h, path_.c_str(), 1, &result);
    EXPECT_EQ(result, 0);
    Lib().wide.GetEntry(&writer.h, &record.pbe, L"Anna", L"1", pbdb::kNoId, &result);
    EXPECT_EQ(result, 0);
    writer.Close();
    ::CloseHandle(other);
}

TEST_F(WideCalls, AClosedHandleLeavesNothingOpenAndNothingStale) {
    ASSERT_GT(Add(L"Anna", L"1"), 0);
    // A plain copy of the handle record, which Close cannot reach: it keeps the file handle value
    // and all other fields as they were while the book was open.
    const pbdb::WidePhonebookHandle stale = book_.h;
    book_.Close();
    // Nothing of the library holds the file any more.
    const std::wstring moved = dir_.File(L"moved.cpb2");
    // Renaming needs delete access, which Windows refuses while someone holds the file open
    // without sharing it for deletion.
    ASSERT_TRUE(::MoveFileW(path_.c_str(), moved.c_str()));
    ASSERT_TRUE(::DeleteFileW(moved.c_str()));

    // Another file gets the same handle value: the old record serves nothing.
    const std::wstring other = dir_.File(L"other.cpb2");
    // Windows often hands out a freed handle value again, but does not promise to. The checks hold
    // in both cases, and the failure message says which one occurred.
    pbdb::WideBook second;
    int32_t result = -1;
    Lib().wide.CreatePhonebook(&second.h, other.c_str(), &result);
    ASSERT_EQ(result, 0);
    pbdb::WideRecord record;
    SetName(record, L"Bob", L"2");
    Lib().wide.AddEntry(&second.h, &record.pbe, &result);
    ASSERT_EQ(result, 0);
    pbdb::WidePhonebookHandle old = stale;
    // Id 1 and the name Bob both exist in the second book, so a stale record that was wrongly
    // served would find an entry by either route.
    for (uint16_t id : {uint16_t{1}, pbdb::kNoId}) {
        result = -1;
        Lib().wide.GetEntry(&old, &record.pbe, L"Bob", L"2", id, &result);
        EXPECT_EQ(result, pbdb::kPbInvalidHandle) << "same handle value: " << (old.fileHandle == second.h.fileHandle);
    }
    Lib().wide.AddEntry(&old, &record.pbe, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidHandle);
    EXPECT_EQ(DumpOf(other), L"1|1|Bob|2|||||\n");

    // The caller closes the handle and the value goes to another file opened
    // without the library: the record that still carries it serves nothing.
    const std::wstring copy = dir_.File(L"copy.cpb2");
    // The copy has the same bytes as the book, so its contents cannot give away that the handle
    // value now belongs to a different file.
    ASSERT_TRUE(::CopyFileW(other.c_str(), copy.c_str(), FALSE));
    // Taken before the handle value in second.h is overwritten, so it still carries the number
    // that has been closed.
    const pbdb::WidePhonebookHandle kept = second.h;
    ::CloseHandle(reinterpret_cast<HANDLE>(second.h.fileHandle));
    // Without this, closing through second.h could close `plain`, which may have received the same
    // handle value.
    second.h.fileHandle = ~0ull;
    HANDLE plain = ::CreateFileW(copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(plain, INVALID_HANDLE_VALUE);
    pbdb::WidePhonebookHandle reused = kept;
    // Bob is in both files already, so his add could fail merely as a duplicate. Carl is new, and
    // his add would succeed if the record were still served.
    for (const wchar_t* name : {L"Bob", L"Carl"}) {
        pbdb::WideRecord more;
        SetName(more, name, L"2");
        Lib().wide.AddEntry(&reused, &more.pbe, &result);
        EXPECT_NE(result, 0) << "same handle value: " << (reinterpret_cast<HANDLE>(kept.fileHandle) == plain);
        Lib().wide.GetEntry(&reused, &more.pbe, L"Bob", L"2", pbdb::kNoId, &result);
        EXPECT_NE(result, 0);
    }
    ::CloseHandle(plain);
    // Neither file may have gained Carl, whichever of them the handle value led to.
    EXPECT_EQ(DumpOf(other), L"1|1|Bob|2|||||\n");
    EXPECT_EQ(DumpOf(copy), L"1|1|Bob|2|||||\n");
}

// The fragment list ends at a null element or at an element without text.
TEST_F(WideCalls, FragmentListsEndEitherWay) {
    ASSERT_GT(Add(L"Anna Berg", L"1"), 0);
    ASSERT_GT(Add(L"Bob Stone", L"2"), 0);
    // Walks a whole search and joins the names found. The cursor starts at kNoId and is handed
    // back unchanged between calls, and the name is added just when the call returns nonzero,
    // because the search can end without a record.
    const auto names = [&](pbdb::WideFragment* const* list) {
        std::wstring out;
        pbdb::WideRecord record;
        uint16_t cursor = pbdb::kNoId;
        int32_t end = 0;
        while (!end) {
            if (Lib().wide.FindFirstOrNext2(&book_.h, &record.pbe, list, &cursor, &end)) out += record.pbe.name + std::wstring(L";");
        }
        return out;
    };
    // The lower-case pattern has to find "Bob Stone", so the match ignores case and the star
    // covers the rest.
    pbdb::WideFragment bob{L"bo*"};
    pbdb::WideFragment none{nullptr};
    pbdb::WideFragment* nullEnded[] = {&bob, nullptr};
    pbdb::WideFragment* textEnded[] = {&bob, &none};
    // No fragment comes before the end of this list, so nothing narrows the search and both
    // entries are returned.
    pbdb::WideFragment* empty[] = {&none};
    EXPECT_EQ(names(nullEnded), L"Bob Stone;");
    EXPECT_EQ(names(textEnded), L"Bob Stone;");
    EXPECT_EQ(names(empty), L"Anna Berg;Bob Stone;");
}

TEST(AnsiCalls, LongFragmentsAreCutTo31Bytes) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"old.pb");
    MakeEmpty(path, pbcore::FileKind::Eight);
    pbdb::AnsiBook book;
    int32_t result = -1;
    Lib().ansi.OpenPhonebook(&book.h, std::string(path.begin(), path.end()).c_str(), 0, &result);
    ASSERT_EQ(result, 0);
    pbdb::AnsiRecord record(pbdb::kOlderEntryLimit);
    // 31 bytes is the length at which the fragment is cut, so the cut fragment equals the whole
    // name. Comparing all 40 bytes would find nothing.
    const std::string name(31, 'a');
    SetName(record, name, "1");
    Lib().ansi.AddEntry(&book.h, &record.pbe, &result);
    ASSERT_EQ(result, 0);
    char fragment[64] = {};
    std::memset(fragment, 'a', 40);  // longer than any name: only the first 31 bytes count
    pbdb::AnsiFragment element{fragment};
    pbdb::AnsiFragment* list[] = {&element, nullptr};
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    // Empties the record after the add, so the name checked below must come from the search.
    record.Clear();
    EXPECT_EQ(Lib().ansi.FindFirstOrNext2(&book.h, &record.pbe, list, &cursor, &end), 1);
    EXPECT_EQ(std::string(record.pbe.name), name);
}

}  // namespace
}  // namespace pbdb_test
