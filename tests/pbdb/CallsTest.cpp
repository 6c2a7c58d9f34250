// Every call of the storage library on each kind of file, through the family
// that serves it: records in and out, duplicates, groups, limits and order.
#include <gtest/gtest.h>

#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;

// Runs every test once per kind of file, each time on a new empty book in a folder of its own.
// `book_` does most of the work; where a test changes or removes records it calls the library
// directly, the wide family for UTF-16 kinds and the ANSI family for 8-bit ones.
class EveryKind : public testing::TestWithParam<FileKind> {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on an open,
    // empty book.
    void SetUp() override {
        ASSERT_TRUE(Lib().ok());
        path_ = dir_.File(std::wstring(L"book.") + KindName(GetParam()));
        MakeEmpty(path_, GetParam());
        ASSERT_EQ(book_.Open(path_, false), 0);
    }
    // The number of records a book of this kind can hold.
    int limit() const { return pbcore::TraitsOf(GetParam()).limit; }

    // Members go in reverse order, so `book_` is gone before the folder that holds its file.
    testing_support::TempFolder dir_;
    std::wstring path_;
    pbtool::Book book_{Lib()};
};

TEST_P(EveryKind, OpeningReportsVersionFamilyAndFields) {
    const bool utf16 = pbcore::IsUtf16(GetParam());
    const pbcore::KindTraits traits = pbcore::TraitsOf(GetParam());
    pbdb::WideBook wide;
    // Starts at a value other than 0, so a call that leaves it untouched is not taken for a
    // success.
    int32_t result = -1;
    // The wide family opens each kind, the 8-bit one included.
    Lib().wide.OpenPhonebook(&wide.h, path_.c_str(), 1, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(wide.h.signature, pbdb::kWideSignature);
    EXPECT_EQ(wide.h.versionMajor, traits.versionMajor);
    EXPECT_EQ(wide.h.versionMinor, traits.versionMinor);
    // Version 2.2 belongs to the current kind alone, so it can be told from the older one by these
    // two numbers.
    EXPECT_EQ(wide.h.versionMajor == 2 && wide.h.versionMinor == 2, GetParam() == FileKind::Current);
    EXPECT_EQ(wide.h.extraFieldCount, pbdb::kExtraFieldCount);
    EXPECT_NE(wide.h.fileHandle, ~0ull);
    // The flag describes the texts in the file, not the family that opened it. The ANSI family
    // below has to report the same.
    EXPECT_EQ(wide.h.utf16Flag != 0, utf16);

    pbdb::AnsiBook ansi;
    result = -1;
    // A failed open comes first, and the same structure is then used for the real one: the failure
    // must leave it fit for use.
    Lib().ansi.OpenPhonebook(&ansi.h, "nothing-here.pb", 0, &result);
    EXPECT_NE(result, 0);
    // Cuts each character to one byte, which keeps the path intact only while it is plain ASCII.
    std::string ansiPath(path_.begin(), path_.end());
    result = -1;
    Lib().ansi.OpenPhonebook(&ansi.h, ansiPath.c_str(), 1, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ansi.h.signature, pbdb::kAnsiSignature);
    EXPECT_EQ(ansi.h.extraFieldCount, pbdb::kExtraFieldCount);
    // This family's handle field has 32 bits where the wide one has 64, hence the other constant
    // for "no handle".
    EXPECT_NE(ansi.h.fileHandle, ~0u);
    EXPECT_EQ(ansi.h.utf16Flag != 0, utf16);
}

TEST_P(EveryKind, EntriesGoInComeBackChangeAndGo) {
    // Long texts of 31, 46 and 59 characters, which must come back uncut.
    pbtool::Item anna = Entry(std::wstring(31, L'A'), std::wstring(46, L'9'), std::wstring(59, L'o'), L"anna@example.com");
    // A mailbox is a text and keeps its leading zeros.
    anna.extras[pbdb::kExtraMailbox] = L"007";
    anna.extras[pbdb::kExtraPhone] = L"+49 30 1";
    ASSERT_EQ(book_.Add(&anna), 0);
    EXPECT_GT(anna.id, 0);

    pbtool::Item byId;
    ASSERT_EQ(book_.Get(static_cast<uint16_t>(anna.id), &byId), 0);
    EXPECT_EQ(byId.name, anna.name);
    EXPECT_EQ(byId.fax, anna.fax);
    // Compares all extra fields at once, so those that were left empty must come back empty too.
    EXPECT_EQ(byId.extras, anna.extras);
    EXPECT_EQ(byId.kind, pbdb::kKindEntry);
    pbtool::Item byName;
    ASSERT_EQ(book_.Find(anna.name, anna.fax, &byName), 0);
    EXPECT_EQ(byName.id, anna.id);
    // The name alone is not enough: a record is found only if the fax number matches as well.
    EXPECT_EQ(book_.Find(anna.name, L"1", &byName), pbdb::kPbNotFound);

    pbtool::Item bob = Entry(L"Bob", L"2");
    ASSERT_EQ(book_.Add(&bob), 0);
    EXPECT_GT(bob.id, anna.id);
    // An id this book has not given out.
    EXPECT_EQ(book_.Get(0x7000, &byId), pbdb::kPbNotFound);

    // A change keeps the id and the place in the order.
    pbdb::WideRecord wide;
    pbdb::AnsiRecord ansi;
    int32_t result = -1;
    // Changes go through the family that matches the file's texts.
    if (pbcore::IsUtf16(GetParam())) {
        pbdb::WideBook h;
        Lib().wide.OpenPhonebook(&h.h, path_.c_str(), 0, &result);
        ASSERT_EQ(result, 0);
        SetName(wide, L"Anna Berg", L"+49 30 1234");
        Lib().wide.ModifyEntry(&h.h, static_cast<uint16_t>(anna.id), &wide.pbe, &result);
    } else {
        pbdb::AnsiBook h;
        std::string ansiPath(path_.begin(), path_.end());
        Lib().ansi.OpenPhonebook(&h.h, ansiPath.c_str(), 0, &result);
        ASSERT_EQ(result, 0);
        SetName(ansi, "Anna Berg", "+49 30 1234");
        Lib().ansi.ModifyEntry(&h.h, static_cast<uint16_t>(anna.id), &ansi.pbe, &result);
    }
    EXPECT_EQ(result, 0);
    std::vector<pbtool::Item> all = book_.List(L"");
    ASSERT_EQ(all.size(), 2u);
    // Anna is still first and has her old id, although name and fax number are both new.
    EXPECT_EQ(all[0].id, anna.id);
    EXPECT_EQ(all[0].name, L"Anna Berg");
    EXPECT_EQ(all[0].extras[pbdb::kExtraMailbox], L"");  // the change wrote every text
    EXPECT_EQ(all[1].name, L"Bob");

    // The old name is gone from the records; the change replaced it and did not add a second one.
    EXPECT_EQ(DumpOf(path_).find(L"AAAA"), std::wstring::npos);
}

TEST_P(EveryKind, DuplicatesAreRefusedWith18) {
    pbtool::Item anna = Entry(L"Anna", L"1");
    ASSERT_EQ(book_.Add(&anna), 0);
    // Only name and fax number decide: another organization does not make it a new entry, while
    // another fax number or a name in another case does.
    pbtool::Item again = Entry(L"Anna", L"1", L"other organization");
    EXPECT_EQ(book_.Add(&again), pbdb::kPbDuplicate);
    pbtool::Item otherFax = Entry(L"Anna", L"2");
    EXPECT_EQ(book_.Add(&otherFax), 0);
    pbtool::Item otherCase = Entry(L"anna", L"1");
    EXPECT_EQ(book_.Add(&otherCase), 0);

    pbtool::Item sales = Group(L"Sales");
    ASSERT_EQ(book_.Add(&sales), 0);
    pbtool::Item salesAgain = Group(L"Sales");
    EXPECT_EQ(book_.Add(&salesAgain), pbdb::kPbDuplicate);
    // Groups and entries do not compete for names. That makes five records: Anna with 1, Anna with
    // 2, anna with 1, the group Sales and the group Anna.
    pbtool::Item groupLikeEntry = Group(L"Anna");
    EXPECT_EQ(book_.Add(&groupLikeEntry), 0);
    EXPECT_EQ(book_.List(L"").size(), 5u);
}

TEST_P(EveryKind, GroupsListExistingEntriesOnce) {
    pbtool::Item a = Entry(L"A", L"1");
    pbtool::Item b = Entry(L"B", L"2");
    pbtool::Item g = Group(L"G");
    pbtool::Item h = Group(L"H");
    for (pbtool::Item* item : {&a, &b, &g, &h}) ASSERT_EQ(book_.Add(item), 0);
    // Items carry the id in a wider type than the 16 bits the library's calls take.
    const auto id = [](const pbtool::Item& item) { return static_cast<uint16_t>(item.id); };
    EXPECT_EQ(book_.AddMember(id(g), id(a)), 0);
    EXPECT_EQ(book_.AddMember(id(g), id(b)), 0);
    EXPECT_EQ(book_.AddMember(id(g), id(a)), 0);  // already a member: nothing changes
    EXPECT_EQ(book_.AddMember(id(h), id(a)), 0);
    // Only entries are members, only groups have them.
    for (auto [group, entry] : {std::pair{id(g), id(h)}, std::pair{id(a), id(b)}}) {
        // Which error it is stays open, but it must not be "full" or "duplicate", which would tell
        // the caller something untrue.
        int32_t result = book_.AddMember(group, entry);
        EXPECT_TRUE(result != 0 && result != pbdb::kPbFull && result != pbdb::kPbDuplicate) << result;
    }
    EXPECT_EQ(book_.AddMember(id(g), 0x7000), pbdb::kPbNotFound);
    EXPECT_EQ(book_.AddMember(0x7000, id(a)), pbdb::kPbNotFound);

    pbtool::Item read;
    ASSERT_EQ(book_.Get(id(g), &read), 0);
    EXPECT_EQ(read.kind, pbdb::kKindGroup);
    // Two ids in the order they were added: the second AddMember for A succeeded without listing
    // it twice.
    EXPECT_EQ(read.members, (std::vector<uint16_t>{id(a), id(b)}));
    ASSERT_EQ(book_.Find(L"G", L"", &read), 0);  // a group by its name, with no fax number
    EXPECT_EQ(read.id, g.id);

    // An entry that goes leaves every group; a group that goes leaves its entries.
    int32_t result = -1;
    if (pbcore::IsUtf16(GetParam())) {
        pbdb::WideBook w;
        Lib().wide.OpenPhonebook(&w.h, path_.c_str(), 0, &result);
        Lib().wide.RemoveFromGroup(&w.h, id(g), id(b), &result);
        EXPECT_EQ(result, 0);
        // Taking out a member that is no longer there is an error, unlike adding one that is
        // already in.
        Lib().wide.RemoveFromGroup(&w.h, id(g), id(b), &result);
        EXPECT_EQ(result, pbdb::kPbNotFound);
        // A is still a member of G and H at this point, so its removal has to clear it from the
        // groups.
        Lib().wide.RemoveEntry(&w.h, id(a), &result);
        EXPECT_EQ(result, 0);
        Lib().wide.RemoveEntry(&w.h, id(h), &result);
        EXPECT_EQ(result, 0);
        Lib().wide.RemoveEntry(&w.h, id(h), &result);
        EXPECT_EQ(result, pbdb::kPbNotFound);
    } else {
        pbdb::AnsiBook w;
        std::string ansiPath(path_.begin(), path_.end());
        Lib().ansi.OpenPhonebook(&w.h, ansiPath.c_str(), 0, &result);
        Lib().ansi.RemoveFromGroup(&w.h, id(g), id(b), &result);
        EXPECT_EQ(result, 0);
        Lib().ansi.RemoveFromGroup(&w.h, id(g), id(b), &result);
        EXPECT_EQ(result, pbdb::kPbNotFound);
        Lib().ansi.RemoveEntry(&w.h, id(a), &result);
        EXPECT_EQ(result, 0);
        Lib().ansi.RemoveEntry(&w.h, id(h), &result);
        EXPECT_EQ(result, 0);
        Lib().ansi.RemoveEntry(&w.h, id(h), &result);
        EXPECT_EQ(result, pbdb::kPbNotFound);
    }
    ASSERT_EQ(book_.Get(id(g), &read), 0);
    // B left by RemoveFromGroup and A by the removal of its entry, so G is empty but still there.
    EXPECT_TRUE(read.members.empty());
    EXPECT_EQ(book_.Get(id(b), &read), 0);
    // The records that stay keep their ids, 2 and 3; they do not move up to fill the gap that A
    // left.
    EXPECT_EQ(DumpOf(path_), L"2|1|B|2|||||\n3|2|G||||||\n");
}

TEST_P(EveryKind, TheLimitCountsEntriesAndGroupsTogether) {
    pbtool::Item group = Group(L"Everyone");
    ASSERT_EQ(book_.Add(&group), 0);
    // Starts at 1 because the group already takes one place: with limit() - 1 entries the book is
    // exactly full.
    for (int i = 1; i < limit(); ++i) {
        pbtool::Item item = Entry(L"Person " + std::to_wstring(i), std::to_wstring(i));
        ASSERT_EQ(book_.Add(&item), 0) << i;
    }
    // Taken before the refused calls, to compare the file byte by byte after them.
    const std::vector<uint8_t> full = ReadBytes(path_);
    pbtool::Item one = Entry(L"One too many", L"0");
    EXPECT_EQ(book_.Add(&one), pbdb::kPbFull);
    pbtool::Item another = Group(L"Another group");
    EXPECT_EQ(book_.Add(&another), pbdb::kPbFull);
    EXPECT_EQ(ReadBytes(path_), full);  // a refused change writes nothing
    EXPECT_EQ(static_cast<int>(book_.List(L"").size()), limit());
    // Members of a full book: the group takes every entry.
    EXPECT_EQ(book_.AddMember(static_cast<uint16_t>(group.id), 2), 0);

    pbtool::Item person;
    // One from the middle, so the place that becomes free is not simply the last one.
    ASSERT_EQ(book_.Find(L"Person 7", L"7", &person), 0);
    int32_t result = -1;
    if (pbcore::IsUtf16(GetParam())) {
        pbdb::WideBook w;
        Lib().wide.OpenPhonebook(&w.h, path_.c_str(), 0, &result);
        Lib().wide.RemoveEntry(&w.h, static_cast<uint16_t>(person.id), &result);
    } else {
        pbdb::AnsiBook w;
        std::string ansiPath(path_.begin(), path_.end());
        Lib().ansi.OpenPhonebook(&w.h, ansiPath.c_str(), 0, &result);
        Lib().ansi.RemoveEntry(&w.h, static_cast<uint16_t>(person.id), &result);
    }
    ASSERT_EQ(result, 0);
    // The same item that was refused above now goes in, since one record made room for it.
    EXPECT_EQ(book_.Add(&one), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, testing::Values(FileKind::Current, FileKind::Older, FileKind::Eight),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             // Test names must be narrow strings. The kind names are plain ASCII,
                             // so each character can be copied as it is.
                             const wchar_t* name = KindName(info.param);
                             return std::string(name, name + wcslen(name));
                         });

}  // namespace
}  // namespace pbdb_test
