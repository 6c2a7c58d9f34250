// Many changes in one go: removing many rows and converting an old book
// wait for the disk a few times in all, not once a change, and the file then
// holds every change. Against a library without the optional calls (the
// scripted ones), the same operations work as before and nothing is said.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/util/TestSeams.h"
#include "store/PhonebookDB.h"
#include "tests/harness/Process.h"
#include "tests/pbdb/WriteRecorder.h"
#include "tests/store/StoreFixture.h"

namespace ts = testing_support;

namespace {

size_t Flushes(const std::vector<pbdb_test::FileWrite>& events) {
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [](const pbdb_test::FileWrite& w) { return w.flush; }));
}

class InOneGo : public StoreFixture {
protected:
    std::wstring MakeBook(const std::wstring& name, int entries, int groups, const wchar_t* kind) {
        const std::wstring path = folder.File(name);
        std::string output;
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + path + L"\" " + std::to_wstring(entries) + L" " +
                                                       std::to_wstring(groups) + L" " + kind,
                                    &output),
                  0u)
            << output;
        return path;
    }
    static std::vector<std::wstring> Listed(const std::wstring& path) {
        std::string output;
        ts::RunAndCapture(L"pbtool.exe", L"list \"" + path + L"\"", &output);
        // Each line without its id: a new book gives new ids.
        std::vector<std::wstring> lines;
        for (size_t start = 0; start < output.size();) {
            const size_t end = output.find('\n', start);
            const size_t tab = output.find('\t', start);
            lines.push_back(std::wstring(output.begin() + static_cast<std::ptrdiff_t>(tab),
                                         output.begin() + static_cast<std::ptrdiff_t>(end)));
            start = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(InOneGo, RemovingManyRowsWaitsForTheDiskOnce) {
    const std::wstring path = MakeBook(L"book.cpb2", 40, 0, L"cpb2");
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Open(path));
    ItemList items;
    db.SetSearchText(L"");
    db.ListEntries(items, true);
    ASSERT_EQ(items.size(), 40u);
    items.resize(30);
    std::vector<RowMark> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({i, false});
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    db.RemoveItems(items, rows);
    const size_t flushes = Flushes(recorder.TakeAll());
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const RowMark& r) { return r.removed; }));
    EXPECT_GE(flushes, 1u);
    EXPECT_LE(flushes, 4u) << "removing 30 rows waited for the disk " << flushes << " times";
    db.Close();
    EXPECT_EQ(Listed(path).size(), 10u);
}

TEST_F(InOneGo, ConvertingAnOldBookWaitsForTheDiskAFewTimes) {
    const std::wstring old = MakeBook(L"old.pb", 60, 4, L"pb");
    PhonebookDB db;
    PrepareStore(db);
    db.setPath(old);
    // Bound first, so the recorder finds the library loaded.
    ASSERT_TRUE(db.BindLibrary());
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    ASSERT_TRUE(db.ConvertToCurrentFormat());
    const size_t flushes = Flushes(recorder.TakeAll());
    EXPECT_LE(flushes, 8u) << "the conversion of 64 records waited for the disk " << flushes << " times";
    EXPECT_EQ(Listed(folder.File(L"old.cpb2")), Listed(old));
}

class WithoutOptionalCalls : public StoreFixture {
protected:
    void TearDown() override { test_seams::SetStorageLibraryFolder(L""); }
};

TEST_F(WithoutOptionalCalls, ChangesAndOpeningWorkAsBefore) {
    test_seams::SetStorageLibraryFolder(ts::BinFolder() + L"fakes\\odd-groups\\");
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Open(folder.File(L"odd.cpb2")));
    EXPECT_TRUE(seams.boxes.empty()) << "an open without a report said something";
    {
        PhonebookDB::ChangesInOneGo inOneGo(db);
        auto record = db.MakeRecord();
        record->SetName(L"Eve");
        record->SetFax(L"5");
        EXPECT_EQ(db.AddEntry(*record, false), StoreOutcome::kOk);
        EXPECT_EQ(db.CallAddToGroup(1, static_cast<uint16_t>(record->id())), StoreOutcome::kOk);
    }
    // Removing many rows asks once and removes them, as ever.
    ItemList two;
    for (uint16_t id : {2, 4}) {  // Bert and Dora of the scripted book
        auto record = db.MakeRecord();
        ASSERT_EQ(db.GetEntry(*record, L"", L"", id), StoreOutcome::kOk);
        db.AppendItemFromRecord(two, *record);
    }
    std::vector<RowMark> rows{{0, false}, {1, false}};
    db.RemoveItems(two, rows);
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(rows[0].removed && rows[1].removed);
}

}  // namespace
