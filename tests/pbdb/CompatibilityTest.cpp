// Books stay readable both ways between this library and the earlier one,
// which flushed nothing and kept no durable mark. The fixtures are books the
// earlier library wrote (built from its sources in a folder of its own:
// "pbtool sample BOOK 12 2 KIND", then "pbtool add" of an entry, a group and
// a member), beside what its "pbtool dump" printed of them.
//
// The way back needs the earlier library itself: PB_EARLIER_LIBRARY names
// its cvnpbdb.dll; without it that test is skipped.
#include <gtest/gtest.h>

#include "pbdb/core/Codec.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;

std::wstring FixtureFolder() { return testing_support::BinFolder() + L"fixtures\\pbdb\\"; }

std::string Text(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Dump(const std::wstring& book) {
    std::string output;
    EXPECT_EQ(testing_support::RunAndCapture(L"pbtool.exe", L"dump \"" + book + L"\"", &output), 0u) << output;
    return output;
}

// Every kind of change, single and grouped, through this library.
void ChangeEveryWay(const std::wstring& path) {
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    pbtool::Item found;
    ASSERT_EQ(book.Find(L"Anna Berg", L"+49 (0)30 1000-0", &found), 0);
    pbtool::Item added = Entry(L"Ida Holm", L"+47 22 00 00 01", L"Fjord AS");
    ASSERT_EQ(book.Add(&added), 0);
    ASSERT_EQ(book.AddMember(16, static_cast<uint16_t>(added.id)), 0);  // Friends
    int32_t result = -1;
    if (book.utf16()) {
        pbdb::WideBook h;
        Lib().wide.OpenPhonebook(&h.h, path.c_str(), 0, &result);
        pbdb::WideRecord record;
        SetName(record, L"Anna Berg-Lund", L"+49 (0)30 1000-0");
        Lib().wide.ModifyEntry(&h.h, static_cast<uint16_t>(found.id), &record.pbe, &result);
        ASSERT_EQ(result, 0);
        Lib().wide.RemoveEntry(&h.h, 10, &result);  // a member of both groups
        ASSERT_EQ(result, 0);
    } else {
        pbdb::AnsiBook h;
        Lib().ansi.OpenPhonebook(&h.h, std::string(path.begin(), path.end()).c_str(), 0, &result);
        pbdb::AnsiRecord record;
        SetName(record, "Anna Berg-Lund", "+49 (0)30 1000-0");
        Lib().ansi.ModifyEntry(&h.h, static_cast<uint16_t>(found.id), &record.pbe, &result);
        ASSERT_EQ(result, 0);
        Lib().ansi.RemoveEntry(&h.h, 10, &result);
        ASSERT_EQ(result, 0);
    }
    book.BeginChanges();
    for (int i = 0; i < 5; ++i) {
        pbtool::Item item = Entry(L"Grouped " + std::to_wstring(i), std::to_wstring(i));
        ASSERT_EQ(book.Add(&item), 0);
    }
    book.EndChanges();
}

class EarlierBooks : public testing::TestWithParam<const wchar_t*> {};

TEST_P(EarlierBooks, OpenAsTheyWereWrittenAndTakeEveryChange) {
    testing_support::TempFolder dir;
    const std::wstring name = GetParam();
    const std::wstring path = dir.File(name);
    WriteBytes(path, ReadBytes(FixtureFolder() + name));
    ASSERT_FALSE(ReadBytes(path).empty());
    EXPECT_EQ(Dump(path), Text(FixtureFolder() + name + L".txt"));
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    bool damage = true;
    std::wstring copy = L"?";
    ASSERT_TRUE(book.OpenReport(&damage, &copy));
    EXPECT_FALSE(damage);
    EXPECT_EQ(copy, L"");
    EXPECT_EQ(book.versionMajor(), name.ends_with(L".pb") ? 1 : 2);
    EXPECT_EQ(book.versionMinor(), name.ends_with(L".pb") ? 0 : 2);

    const std::string before = Dump(path);
    ChangeEveryWay(path);
    const std::string after = Dump(path);
    EXPECT_NE(after, before);
    for (const char* expected : {"Anna Berg-Lund", "Ida Holm", "Grouped 4", "members: 15 17"}) {
        EXPECT_NE(after.find(expected), std::string::npos) << expected << " in\n" << after;
    }
    EXPECT_EQ(after.find("Dmitri Jansen"), std::string::npos) << after;
    // The version bytes are the ones the earlier library wrote.
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<uint8_t> original = ReadBytes(FixtureFolder() + name);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), std::vector<uint8_t>(original.begin(), original.begin() + 8));
}

TEST_P(EarlierBooks, WrittenByThisLibraryOpenWithTheEarlierOne) {
    char folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableA("PB_EARLIER_LIBRARY", folder, MAX_PATH))
        GTEST_SKIP() << "PB_EARLIER_LIBRARY does not name the earlier cvnpbdb.dll";
    testing_support::TempFolder dir;
    // Under a name of its own, so that it loads beside this library.
    const std::wstring earlierFile = dir.File(L"cvnpbdb-earlier.dll");
    const std::string given = folder;
    ASSERT_TRUE(::CopyFileW(std::wstring(given.begin(), given.end()).c_str(), earlierFile.c_str(), FALSE));
    pbdb::Library earlier(earlierFile);
    ASSERT_TRUE(earlier.ok());
    ASSERT_EQ(earlier.wideExtras.BeginChanges, nullptr) << "that is not the earlier library";

    const std::wstring name = GetParam();
    const std::wstring path = dir.File(name);
    WriteBytes(path, ReadBytes(FixtureFolder() + name));
    ChangeEveryWay(path);
    // A new book too, with its durable mark.
    const std::wstring fresh = dir.File(L"fresh.cpb2");
    {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Create(fresh), 0);
        pbtool::Item item = Entry(L"Jon", L"1");
        ASSERT_EQ(book.Add(&item), 0);
    }
    for (const std::wstring& book : {path, fresh}) {
        SCOPED_TRACE(testing_support::Narrow(book));
        const std::wstring ours = DumpOf(book);
        ASSERT_EQ(ours.find(L"open failed"), std::wstring::npos);
        EXPECT_EQ(DumpOf(book, earlier), ours);
        {
            pbtool::Book read(earlier);
            ASSERT_EQ(read.Open(book, false), 0);
            pbtool::Item item = Entry(L"Kari", L"2");
            ASSERT_EQ(read.Add(&item), 0);
        }
        // And back once more.
        const std::wstring again = DumpOf(book);
        EXPECT_EQ(again.substr(0, ours.size()), ours);
        EXPECT_NE(again.find(L"|Kari|2|"), std::wstring::npos) << testing_support::Narrow(again);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EarlierBooks, testing::Values(L"earlier-library.cpb2", L"earlier-library.pb"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             return std::wstring(info.param).ends_with(L".pb") ? std::string("pb") : std::string("cpb2");
                         });

}  // namespace
}  // namespace pbdb_test
