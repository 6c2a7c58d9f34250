// Every record the file holds can be reached in the window: listed,
// searched, opened, corrected and deleted, whatever its fax number holds and
// however long a group's name is. Each action is checked in the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class EveryRecord : public ProgramFixture {
protected:
    void Select(const std::wstring& row) {
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(row), LVIS_SELECTED, LVIS_SELECTED);
        Pump();
    }
    void Search(const std::wstring& text) {
        ::SetWindowTextW(Item(IDC_MAIN_SEARCH), text.c_str());
        Pump();
    }
    // `dump` without the line that starts with `prefix`, or with that start replaced.
    static std::vector<std::string> Edited(std::vector<std::string> dump, const std::string& prefix,
                                           const char* replacement = nullptr) {
        auto at = std::find_if(dump.begin(), dump.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        if (at == dump.end()) return {"no line " + prefix};
        if (replacement) at->replace(0, prefix.size(), replacement);
        else dump.erase(at);
        return dump;
    }
    void LongGroupName(const std::string& name);
};

const std::vector<std::string> kOdd = {
    "entry;Anna;030 1;;;;",
    "entry;Slash;030/4;Acme;0711/123 x9;slash@acme.test;7",  // a fax character outside the fax set
    "entry;Ext;030 ext 5;;;;",
    "entry;[Bracketed];030 9;;;;",  // an entry whose name looks like a group's
    "group;Crew",
    "member;Crew;Anna;030 1",
    "member;Crew;Slash;030/4",
};

TEST_F(EveryRecord, OddFaxNumbersAreListedFoundOpenedCorrectedAndDeleted) {
    std::wstring path = MakeBook(L"odd.cpb2", L"cpb2", kOdd);
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    ASSERT_NE(RowOf(L"Slash"), -1);
    ASSERT_NE(RowOf(L"Ext"), -1);
    EXPECT_EQ(Rows(1)[RowOf(L"Slash")], L"030/4");

    Search(L"sla");
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Slash"});
    Search(L"");

    // Opened, the stored number shows as it is; the user corrects it.
    Select(L"Slash");
    std::wstring shownFax;
    driver.Then([&](HWND d) {
        shownFax = ts::ItemText(d, IDC_ENTRY_FAX);
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 4");
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_EQ(shownFax, L"030/4");
    auto expected = Edited(before, "entry\tSlash\t030/4\t", "entry\tSlash\t030 4\t");
    EXPECT_EQ(ToolDump(path), expected);  // that, and nothing else

    // Deleted, with the user's yes.
    Select(L"Ext");
    seams.Answer(IDOK);
    Key('D', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              cvn::FormatText(app::Text(txt::ConfirmDeleteEntry), {std::wstring(L"Ext"), std::wstring(L"030 ext 5")}));
    EXPECT_EQ(ToolDump(path), Edited(expected, "entry\tExt\t"));

    // A bracketed entry name is still an entry.
    Select(L"[Bracketed]");
    std::wstring caption;
    driver.Then([&](HWND d) {
        caption = ts::TextOf(d);
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_EQ(caption, app::Text(txt::EntryProperties));
}

void EveryRecord::LongGroupName(const std::string& name) {
    std::wstring wide(name.begin(), name.end());
    std::wstring path = MakeBook(L"long.cpb2", L"cpb2",
                                 {"entry;Anna;030 1;;;;", "entry;Bert;030 2;;;;", "group;" + name,
                                  "member;" + name + ";Anna;030 1"});
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    const std::wstring row = L"[" + wide + L"]";
    ASSERT_NE(RowOf(row), -1);
    EXPECT_TRUE(Rows(1)[RowOf(row)].empty());

    Select(row);
    std::wstring caption, shownName;
    std::vector<std::wstring> members;
    driver.Then([&](HWND d) {
        caption = ts::TextOf(d);
        shownName = ts::ItemText(d, IDC_GROUP_NAME);
        members = ts::ColumnTexts(::GetDlgItem(d, IDC_GROUP_MEMBERS));
        ts::ClickNow(d, IDOK);  // nothing changed
    });
    Key('E', true);
    EXPECT_EQ(caption, app::Text(txt::GroupProperties));
    EXPECT_EQ(shownName, wide);
    EXPECT_EQ(members, std::vector<std::wstring>{L"Anna"});
    EXPECT_EQ(ToolDump(path), before);

    Select(row);
    seams.Answer(IDOK);
    Key('D', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {wide}));
    EXPECT_EQ(ToolDump(path), Edited(before, "group\t"));
    EXPECT_EQ(RowOf(row), -1);
}

// Names of 30 and 31 characters exist in files; the name field holds 31.
TEST_F(EveryRecord, AGroupNameOf30CharactersIsAGroupThroughout) {
    LongGroupName("Regional partners and reseller");
}

TEST_F(EveryRecord, AGroupNameOf31CharactersIsAGroupThroughout) {
    LongGroupName("Regional partners and resellers");
}

}  // namespace

// An entry and a group of one name (the entry without a fax number, as other
// programs write it): each command on a row acts on the record that row
// shows, never on the other of the same name.
TEST_F(EveryRecord, AGroupAndAnEntryOfOneNameAreEachTheirOwnRow) {
    const std::wstring path = MakeBook(L"same.cpb2", L"cpb2",
                                       {"entry;Sales;;Acme;0711 1;;", "entry;Anna;030 1;;;;", "group;Sales",
                                        "member;Sales;Anna;030 1"});
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    ASSERT_NE(RowOf(L"[Sales]"), -1);
    ASSERT_NE(RowOf(L"Sales"), -1);

    // Properties on the group row opens the group, with its member.
    Select(L"[Sales]");
    std::wstring caption;
    std::vector<std::wstring> members;
    driver.Then([&](HWND d) {
        caption = ts::TextOf(d);
        members = ts::ColumnTexts(::GetDlgItem(d, IDC_GROUP_MEMBERS));
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_EQ(caption, app::Text(txt::GroupProperties));
    EXPECT_EQ(members, std::vector<std::wstring>{L"Anna"});

    // The entry row opens the entry, with its organization.
    Select(L"Sales");
    std::wstring organization;
    driver.Then([&](HWND d) {
        organization = ts::ItemText(d, IDC_ENTRY_ORGANIZATION);
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_EQ(organization, L"Acme");

    // Delete on the group row removes the group, and only it.
    Select(L"[Sales]");
    seams.Answer(IDOK);
    Key('D', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {std::wstring(L"Sales")}));
    EXPECT_EQ(ToolDump(path), Edited(before, "group\tSales\t"));
    EXPECT_EQ(RowOf(L"[Sales]"), -1);
    EXPECT_NE(RowOf(L"Sales"), -1);
}
