// The group dialog saves the members removed and added as one group of
// changes: a few waits for the disk in all, not one a member, and the file
// then holds the group as the dialog left it.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/GroupDialogRes.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/WriteRecorder.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class GroupMembersInOneGo : public ProgramFixture {};

TEST_F(GroupMembersInOneGo, RemovingTenMembersWaitsForTheDiskAFewTimes) {
    std::vector<std::string> lines;
    for (int i = 10; i < 22; ++i) lines.push_back("entry;P" + std::to_string(i) + ";0" + std::to_string(i) + ";;;;");
    lines.push_back("group;Crew");
    for (int i = 10; i < 22; ++i) lines.push_back("member;Crew;P" + std::to_string(i) + ";0" + std::to_string(i));
    const std::wstring path = MakeBook(L"crew.cpb2", L"cpb2", lines);
    ASSERT_NE(Start(Book(path)), nullptr);
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"[Crew]"), LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    driver.Then([&](HWND d) {
        HWND list = ::GetDlgItem(d, IDC_GROUP_MEMBERS);
        ASSERT_EQ(ts::RowCount(list), 12);
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (int row = 0; row < 10; ++row) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
        ts::PumpMessages(20);
        ts::ClickNow(d, IDC_GROUP_REMOVE);
        ASSERT_EQ(ts::RowCount(list), 2);
        ts::ClickNow(d, IDOK);
    });
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    const std::vector<pbdb_test::FileWrite> events = recorder.TakeAll();
    const auto flushes = std::count_if(events.begin(), events.end(), [](const pbdb_test::FileWrite& w) { return w.flush; });
    EXPECT_LE(flushes, 3) << "ten members removed waited for the disk " << flushes << " times";
    EXPECT_EQ(ToolMembers(path, "Crew").size(), 2u);
}

}  // namespace
