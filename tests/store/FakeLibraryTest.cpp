// The store against scripted libraries: what only an odd library can show.
#include <gtest/gtest.h>

#include "shell/util/TestSeams.h"
#include "store/PhonebookDB.h"
#include "tests/harness/Process.h"
#include "tests/store/StoreFixture.h"

namespace ts = testing_support;

namespace {

class FakeLibrary : public StoreFixture {
protected:
    void Use(const wchar_t* fake) { test_seams::SetStorageLibraryFolder(ts::BinFolder() + L"fakes\\" + fake + L"\\"); }
    void TearDown() override { test_seams::SetStorageLibraryFolder(L""); }
};

TEST_F(FakeLibrary, AFamilyMissingOneNameIsDroppedAndOpeningGoesToTheOther) {
    Use(L"no-wide-remove-from-group");
    PhonebookDB db;
    PrepareRecordedStore(db);
    ASSERT_TRUE(db.Open(folder.File(L"old.pb")));
    EXPECT_FALSE(db.wideAvailable());
    EXPECT_TRUE(db.ansiAvailable());
    EXPECT_FALSE(db.useWide());
    EXPECT_FALSE(db.currentFormat());
    EXPECT_EQ(db.entryLimit(), 1000);
    ItemList items;
    db.SetSearchText(L"");
    db.ListEntries(items, true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->GetText(PhonebookItem::kName), L"Beta");
    // Only the wide family creates files.
    EXPECT_FALSE(db.Create(folder.File(L"new.cpb2")));
}

TEST_F(FakeLibrary, FamiliesThatKeepPassingTheFileOnFailAtDepthThree) {
    Use(L"ping-pong");
    PhonebookDB db;
    PrepareRecordedStore(db);
    std::wstring path = folder.File(L"odd.cpb2");
    EXPECT_FALSE(db.Open(path));
    EXPECT_EQ(reported.calls, std::vector<std::wstring>{L"OpenFailed " + path});
    EXPECT_TRUE(db.path().empty());
    EXPECT_TRUE(db.readOnly());
    EXPECT_EQ(db.wideHandle().fileHandle, kNoWideFile);
    EXPECT_EQ(db.ansiHandle().fileHandle, kNoAnsiFile);
    // The file is not held open by the failed attempt: it can be deleted.
    EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

TEST_F(FakeLibrary, AFailedOpenLetsGoOfTheFileWhileTheStoreLives) {
    // The library answers with a file handle but no signature: the store
    // refuses the book and must not keep the handle until it is destroyed.
    Use(L"unsigned-open");
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide family" : "ANSI family");
        const std::wstring path = folder.File(wide ? L"unsigned.cpb2" : L"unsigned.pb");
        PhonebookDB db;
        PrepareRecordedStore(db);
        reported.calls.clear();
        EXPECT_FALSE(db.Open(path, {.eightBitFamilyFirst = !wide}));
        EXPECT_EQ(reported.calls, std::vector<std::wstring>{L"OpenFailed " + path});
        EXPECT_FALSE(db.IsFileOpen());
        // Another program can have the file to itself, and the user can delete it.
        HANDLE alone = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(alone, INVALID_HANDLE_VALUE) << "the file is still held open";
        if (alone != INVALID_HANDLE_VALUE) ::CloseHandle(alone);
        EXPECT_TRUE(::DeleteFileW(path.c_str()));
    }
}

TEST_F(FakeLibrary, AGroupIsNeitherListedNorAddedAsAMember) {
    Use(L"odd-groups");
    PhonebookDB db;
    PrepareRecordedStore(db);
    ASSERT_TRUE(db.Open(folder.File(L"odd.cpb")));
    ASSERT_TRUE(db.useWide());

    // Team's member array holds Bert, the group Crew and an id that is gone:
    // only Bert is a member to list.
    ASSERT_TRUE(db.LoadGroup(1));
    ASSERT_EQ(db.CurrentRecord()->memberCount(), 3);
    ItemList members;
    db.ListGroupMembers(members);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->GetText(PhonebookItem::kName), L"Bert");

    // The library finds the group Crew by name and fax and would take it:
    // the store adds no group as a member.
    EXPECT_FALSE(db.AddToGroup(1, L"Crew", L"9"));
    ASSERT_TRUE(db.LoadGroup(1));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 3);
    // The same call adds an entry (the refusal above is the group's kind).
    EXPECT_TRUE(db.AddToGroup(1, L"Dora", L"4"));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 4);
}

TEST_F(FakeLibrary, AListingStopsOneRecordPastTheEntryLimit) {
    Use(L"endless");
    PhonebookDB db;
    PrepareRecordedStore(db);
    ASSERT_TRUE(db.Open(folder.File(L"endless.cpb")));
    EXPECT_EQ(db.entryLimit(), 1000);
    ItemList items;
    db.SetSearchText(L"");
    db.ListEntries(items, true);
    EXPECT_EQ(items.size(), 1001u);
}

TEST_F(FakeLibrary, WithoutTheLibraryNothingHappensAndOnlyOpeningSaysSo) {
    Use(L"none");  // a folder without cvnpbdb.dll
    PhonebookDB db;
    PrepareRecordedStore(db);
    EXPECT_FALSE(db.IsLibraryPresent());
    auto record = db.MakeRecord();
    EXPECT_EQ(db.GetEntry(*record, L"a", L"1", kIdByName), StoreOutcome::kInvalid);
    EXPECT_EQ(db.RemoveEntry(3), StoreOutcome::kInvalid);
    EXPECT_EQ(db.AddEntry(*record, true), StoreOutcome::kInvalid);
    ItemList items;
    db.ListEntries(items, true);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(reported.calls.empty());
    EXPECT_FALSE(db.Open(folder.File(L"a.cpb2")));
    EXPECT_EQ(reported.calls, std::vector<std::wstring>{L"OpenFailed " + folder.File(L"a.cpb2")});
}

}  // namespace
