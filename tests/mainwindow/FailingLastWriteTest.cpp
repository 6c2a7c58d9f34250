// Commands that end with one wait for the disk for many changes (a removal
// of many rows, a group's members): when that wait fails, as on a failing
// drive, the user is told as of any refused change, and the window shows
// what the book holds.
#include <gtest/gtest.h>

#include "resources/GroupDialogRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/WriteRecorder.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

constexpr DWORD kDeviceError = ERROR_IO_DEVICE;

class FailingLastWrite : public ProgramFixture {
protected:
    // The rows the window shows, as "kind<TAB>name<TAB>fax" lines the storage
    // tool lists the book by, sorted.
    std::vector<std::string> Shown() {
        std::vector<std::string> lines;
        const std::vector<std::wstring> names = Rows(), faxes = Rows(1);
        for (size_t i = 0; i < names.size(); ++i) {
            const bool group = !names[i].empty() && names[i].front() == L'[';
            const std::wstring name = group ? names[i].substr(1, names[i].size() - 2) : names[i];
            lines.push_back(std::string(group ? "group" : "entry") + "\t" + ts::Narrow(name) + "\t" +
                            ts::Narrow(faxes[i]));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    std::vector<std::string> Listed(const std::wstring& path) {
        std::vector<std::string> lines = ToolList(path);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(FailingLastWrite, ARemovalOfManyRowsSaysItAndListsWhatTheBookHolds) {
    const std::wstring path = MakeBook(L"many.cpb2", L"cpb2",
                                       {"entry;Anna;01;;;;", "entry;Bert;02;;;;", "entry;Cleo;03;;;;",
                                        "entry;Dora;04;;;;", "group;Crew"});
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"Anna", L"Bert", L"Cleo"});
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    recorder.FailFlushes(kDeviceError, 2);  // the group's start works, its end fails
    seams.Answer(IDOK);  // remove the three
    Key('D', true);
    recorder.FailFlushes(0);
    ASSERT_EQ(seams.boxes.size(), 2u) << "the removal's failure was not said";
    EXPECT_EQ(seams.boxes[1].caption, app::Text(txt::ChangeNotWrittenTitle));
    EXPECT_NE(seams.boxes[1].text.find(path), std::wstring::npos);
    EXPECT_EQ(Shown(), Listed(path));
}

TEST_F(FailingLastWrite, AGroupsMemberChangesSayItAndTheDialogStays) {
    const std::wstring path = MakeBook(L"crew.cpb2", L"cpb2",
                                       {"entry;Anna;01;;;;", "entry;Bert;02;;;;", "entry;Cleo;03;;;;", "group;Crew",
                                        "member;Crew;Anna;01", "member;Crew;Bert;02", "member;Crew;Cleo;03"});
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"[Crew]"});
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    bool stayed = false;
    driver.Then([&](HWND d) {
        HWND members = ::GetDlgItem(d, IDC_GROUP_MEMBERS);
        ListView_SetItemState(members, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(members, 0, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetItemState(members, 1, LVIS_SELECTED, LVIS_SELECTED);
        ts::PumpMessages(20);
        ts::ClickNow(d, IDC_GROUP_REMOVE);
        recorder.FailFlushes(kDeviceError, 2);
        ts::ClickNow(d, IDOK);
        recorder.FailFlushes(0);
        stayed = ::IsWindow(d) && ::IsWindowVisible(d);
        if (::IsWindow(d)) ts::PressButton(d, IDCANCEL);
    });
    seams.Answer(IDCANCEL);  // the question to try again: leave the group as it is
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(seams.boxes.empty()) << "the members' failure was not said";
    EXPECT_EQ(seams.boxes.back().text, cvn::FormatText(app::Text(txt::GroupMembersNotSaved), {std::wstring(L"Crew")}));
}

TEST_F(FailingLastWrite, ACopyIntoThePersonalBookSaysIt) {
    const std::wstring book = MakeBook(L"shared.cpb2", L"cpb2",
                                       {"entry;Anna;01;;;;", "entry;Bert;02;;;;", "entry;Cleo;03;;;;"});
    const std::wstring personal = MakeBook(L"mine.cpb2", L"cpb2");
    ASSERT_NE(Start(L"-f \"" + book + L"\" -p \"" + personal + L"\" -^ \"1\""), nullptr);
    SelectRows({L"Anna", L"Cleo"});
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    recorder.FailFlushes(kDeviceError, 2);
    ts::BringToFront(Main());
    ts::ClickWindowCenter(Item(IDC_MAIN_COPY_PERSONAL));
    Pump();
    recorder.FailFlushes(0);
    ASSERT_EQ(seams.boxes.size(), 1u) << "the copy's failure was not said";
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ChangeNotWrittenTitle));
    EXPECT_NE(seams.boxes[0].text.find(personal), std::wstring::npos);
}

}  // namespace
