// Groups from the main window: the group dialog and the add-member dialog,
// checked afterwards in the file with the storage tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "resources/GroupDialogRes.h"
#include "resources/EntryDialogRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "store/PhonebookDB.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/DroppedFiles.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

// Drives group creation, editing and copying through the running program, then compares both the
// windows and the stored file with what is expected. A test builds a book from lines such as
// these, starts the program on it, selects rows and queues a handler for the next dialog with
// driver.Then. The key press or click that opens the dialog comes after that, because control
// returns only once the dialog has closed. Nested dialogs get their handlers from inside the outer
// one. Results come back through captured locals and through the storage tool, which reads the
// file independently of the window.
const std::vector<std::string> kFive = {
    "entry;Anna;01;;;;", "entry;Bert;02;;;;", "entry;Cleo;03;;;;", "entry;Dora;04;;;;", "entry;Emil;05;;;;",
    "group;Crew",        "member;Crew;Anna;01", "member;Crew;Bert;02", "member;Crew;Cleo;03",
    "member;Crew;Dora;04", "member;Crew;Emil;05",
};

class Groups : public ProgramFixture {
protected:
    static std::vector<std::wstring> Members(HWND dialog) {
        return ts::ColumnTexts(::GetDlgItem(dialog, IDC_GROUP_MEMBERS));
    }
    static void SelectIn(HWND list, std::initializer_list<int> rows) {
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (int r : rows) ListView_SetItemState(list, r, LVIS_SELECTED, LVIS_SELECTED);
        ts::PumpMessages(20);
    }
};

TEST_F(Groups, ANewGroupStartsWithTheSelectedEntriesLastOnTop) {
    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"Anna", L"Bert", L"Cleo", L"[Sales]"});
    // Four rows are selected but three members are expected: the group [Sales] is not taken in as
    // a member. The order is the reverse of the names passed to SelectRows.
    driver.Then([&](HWND d) {
        EXPECT_EQ(ts::TextOf(d), app::Text(txt::NewGroup));
        EXPECT_EQ(Members(d), (std::vector<std::wstring>{L"Cleo", L"Bert", L"Anna"}));
        // Without a name the group cannot be confirmed. OK becomes available only after the name
        // is typed below.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        ts::TypeInto(d, IDC_GROUP_NAME, L"[Team]");  // brackets cannot be typed
        EXPECT_EQ(ts::ItemText(d, IDC_GROUP_NAME), L"Team");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDOK)));
        ts::ClickNow(d, IDOK);
    });
    Key('G', true);
    EXPECT_NE(RowOf(L"[Team]"), -1);
    // The dialog listed Cleo first, but the expected list here starts with Anna, so the order on
    // screen must not be carried over into this comparison.
    EXPECT_EQ(ToolMembers(path, "Team"), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));

    // Nothing selected: an empty group.
    SelectRows({});
    driver.Then([&](HWND d) {
        EXPECT_TRUE(Members(d).empty());
        ts::TypeInto(d, IDC_GROUP_NAME, L"Empty");
        ts::ClickNow(d, IDOK);
    });
    Key('G', true);
    EXPECT_NE(RowOf(L"[Empty]"), -1);
    EXPECT_TRUE(ToolMembers(path, "Empty").empty());
}

TEST_F(Groups, RenamingAndRemovingMembersReachTheFile) {
    std::wstring path = MakeBook(L"five.cpb2", L"cpb2", kFive);
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"[Crew]"});
    // The steps depend on each other: the second header click leaves the order Emil, Dora, Cleo,
    // Bert, Anna, and the rows removed afterwards are picked by position in that order. Rows 0 and
    // 2 are therefore Emil and Cleo, which leaves Anna, Bert and Dora for the check in the file.
    driver.Then([&](HWND d) {
        EXPECT_EQ(ts::TextOf(d), app::Text(txt::GroupProperties));
        EXPECT_EQ(ts::ItemText(d, IDC_GROUP_NAME), L"Crew");
        HWND list = ::GetDlgItem(d, IDC_GROUP_MEMBERS);
        ASSERT_EQ(ts::RowCount(list), 5);
        // Clicks on a header sort one way, then the other.
        ts::ClickHeader(list, 0);
        EXPECT_EQ(Members(d).front(), L"Anna");
        ts::ClickHeader(list, 0);
        EXPECT_EQ(Members(d).front(), L"Emil");
        ts::TypeInto(d, IDC_GROUP_NAME, L"Team");
        SelectIn(list, {0, 2});  // Emil and Cleo
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDC_GROUP_REMOVE)));
        ts::ClickNow(d, IDC_GROUP_REMOVE);
        EXPECT_EQ(ts::RowCount(list), 3);
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_NE(RowOf(L"[Team]"), -1);
    EXPECT_EQ(ToolMembers(path, "Team"), (std::vector<std::string>{"Anna", "Bert", "Dora"}));
    // Five entries plus the one renamed group make 6. Removing a member that also deleted its
    // entry would give 4.
    EXPECT_EQ(ToolList(path).size(), 6u);  // entries stay in the book
}

TEST_F(Groups, AReadOnlyBookShowsMembersButChangesNothing) {
    std::wstring path = MakeBook(L"five.cpb2", L"cpb2", kFive);
    // The switch -^ "1" opens the book read-only, although the file itself was created as an
    // ordinary one.
    ASSERT_NE(Start(Book(path) + L" -^ \"1\""), nullptr);
    SelectRows({L"[Crew]"});
    std::wstring shownName;
    driver.Then([&](HWND d) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDC_GROUP_NAME)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_GROUP_ADD)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_GROUP_REMOVE)));
        HWND list = ::GetDlgItem(d, IDC_GROUP_MEMBERS);
        // Queued before the double-click that opens the member's entry dialog. Only this handler
        // sets shownName, so the check after the key press also proves that the entry dialog
        // really came up.
        driver.Then([&](HWND entry) {  // the member, view-only
            shownName = ts::ItemText(entry, IDC_ENTRY_NAME);
            EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(entry, IDC_ENTRY_NAME), GWL_STYLE) & ES_READONLY);
            ts::PressButton(entry, IDOK);
        });
        ts::BringToFront(d);
        ts::ClickRow(list, 1);
        ts::DoubleClickRow(list, 1);
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_FALSE(shownName.empty());
    EXPECT_EQ(ToolMembers(path, "Crew").size(), 5u);
}

TEST_F(Groups, TheAddDialogSearchesAddsOnceAndHandsBackOnlyOnOk) {
    std::wstring path = MakeBook(L"add.cpb2", L"cpb2", kFive);
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"Anna"});
    driver.Then([&](HWND group) {
        EXPECT_EQ(Members(group), std::vector<std::wstring>{L"Anna"});
        // Cancel after adding: nothing changes.
        driver.Then([&](HWND add) {
            HWND entries = ::GetDlgItem(add, IDC_ADD_ENTRIES);
            // The last row must be someone other than Anna, who is already in the lower list.
            // Adding her again would leave the count at 1 instead of 2.
            SelectIn(entries, {ts::RowCount(entries) - 1});
            ts::ClickNow(add, IDC_ADD_ADD);
            EXPECT_EQ(ts::RowCount(::GetDlgItem(add, IDC_ADD_NEW_MEMBERS)), 2);
            ts::PressButton(add, IDCANCEL);
        });
        ts::ClickNow(group, IDC_GROUP_ADD);
        // The add dialog has opened and closed by the time ClickNow returns, so its handler must
        // have been used up here.
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(Members(group), std::vector<std::wstring>{L"Anna"});
        // OK: the lower list becomes the members.
        driver.Then([&](HWND add) {
            EXPECT_EQ(ts::TextOf(add), app::Text(txt::AddMembersCaption));
            HWND entries = ::GetDlgItem(add, IDC_ADD_ENTRIES);
            HWND lower = ::GetDlgItem(add, IDC_ADD_NEW_MEMBERS);
            EXPECT_EQ(ts::RowCount(entries), 5);  // entries only, no group
            EXPECT_EQ(ts::ColumnTexts(lower), std::vector<std::wstring>{L"Anna"});
            ::SetFocus(::GetDlgItem(add, IDC_ADD_SEARCH));
            ts::PostChars(::GetDlgItem(add, IDC_ADD_SEARCH), L"d");
            EXPECT_EQ(ts::ColumnTexts(entries), std::vector<std::wstring>{L"Dora"});
            EXPECT_EQ(ts::RowCount(lower), 1);  // the lower list is not searched
            ::SendDlgItemMessageW(add, IDC_ADD_SEARCH, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            ts::PumpMessages(20);
            auto names = ts::ColumnTexts(entries);
            // Rows are looked up by name, so the test does not depend on how the upper list is
            // sorted.
            auto at = [&](const wchar_t* n) { return static_cast<int>(std::find(names.begin(), names.end(), n) - names.begin()); };
            // Anna is already in the lower list and is picked again on purpose. She stays there
            // once, while Cleo and then Emil go on top, which gives Emil, Cleo, Anna.
            SelectIn(entries, {at(L"Anna"), at(L"Cleo"), at(L"Emil")});
            ts::ClickNow(add, IDC_ADD_ADD);
            EXPECT_EQ(ts::ColumnTexts(lower), (std::vector<std::wstring>{L"Emil", L"Cleo", L"Anna"}));
            EXPECT_TRUE(ts::SelectedRows(entries).empty());
            ts::PressButton(add, IDOK);
        });
        ts::ClickNow(group, IDC_GROUP_ADD);
        EXPECT_EQ(Members(group), (std::vector<std::wstring>{L"Emil", L"Cleo", L"Anna"}));
        // The name is typed only now because OK in the group dialog needs one. The members handed
        // back by the add dialog must survive until this save.
        ts::TypeInto(group, IDC_GROUP_NAME, L"Picked");
        ts::ClickNow(group, IDOK);
    });
    Key('G', true);
    EXPECT_EQ(ToolMembers(path, "Picked"), (std::vector<std::string>{"Anna", "Cleo", "Emil"}));
}

// The add dialog's lists with few rows and with many, and while a search
// narrows the upper one to a row and widens it again: their columns fit, so
// no horizontal bar hides the last row.
TEST_F(Groups, TheAddDialogsListsFitTheirColumnsWithFewRowsOrMany) {
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("entry;Person " + std::to_string(100 + i) + ";030 " + std::to_string(i) + ";;;;");
    const std::wstring few = MakeBook(L"few.cpb2", L"cpb2", kFive);
    const std::wstring lots = MakeBook(L"many.cpb2", L"cpb2", many);
    ASSERT_NE(Start(Book(few)), nullptr);
    for (const std::wstring& path : {few, lots}) {
        SCOPED_TRACE(ts::Narrow(path));
        if (path != Window()->currentPath()) {
            ASSERT_TRUE(ts::DropFiles(Main(), {path}));
            Pump();
            ASSERT_EQ(Window()->currentPath(), path);
        }
        const bool longBook = path == lots;
        std::vector<std::string> seen;
        driver.Then([&](HWND group) {
            driver.Then([&](HWND add) {
                HWND entries = ::GetDlgItem(add, IDC_ADD_ENTRIES);
                HWND lower = ::GetDlgItem(add, IDC_ADD_NEW_MEMBERS);
                auto look = [&](const std::string& when, bool upperBar, bool lowerBar) {
                    const bool shownUpper = ::GetWindowLongPtrW(entries, GWL_STYLE) & WS_VSCROLL;
                    const bool shownLower = ::GetWindowLongPtrW(lower, GWL_STYLE) & WS_VSCROLL;
                    EXPECT_EQ(shownUpper, upperBar) << when;
                    EXPECT_EQ(shownLower, lowerBar) << when;
                    seen.push_back(when + ": upper" + ts::ColumnsMisfit(entries) + ", lower" + ts::ColumnsMisfit(lower));
                };
                look("at the start", longBook, false);
                ::SetFocus(::GetDlgItem(add, IDC_ADD_SEARCH));
                ts::PostChars(::GetDlgItem(add, IDC_ADD_SEARCH), longBook ? L"Person 139" : L"d");
                EXPECT_EQ(ts::RowCount(entries), 1);
                look("narrowed to a row", false, false);
                ::SendDlgItemMessageW(add, IDC_ADD_SEARCH, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
                ts::PumpMessages(20);
                look("widened again", longBook, false);
                // Every entry into the lower list.
                ListView_SetItemState(entries, -1, LVIS_SELECTED, LVIS_SELECTED);
                ts::PumpMessages(20);
                ts::ClickNow(add, IDC_ADD_ADD);
                look("with every entry added", longBook, longBook);
                ts::PressButton(add, IDCANCEL);
            });
            ts::ClickNow(group, IDC_GROUP_ADD);
            ts::PressButton(group, IDCANCEL);
        });
        Key('G', true);
        EXPECT_EQ(driver.pending(), 0u);
        const std::vector<std::string> fits = {"at the start: upper, lower", "narrowed to a row: upper, lower",
                                               "widened again: upper, lower", "with every entry added: upper, lower"};
        EXPECT_EQ(seen, fits);
    }
}

TEST_F(Groups, KeysThatMustDoNothingAndAFullNewBook) {
    ASSERT_NE(Start(L""), nullptr);
    // No phonebook: the limit is 0, so New entry meets a full book.
    std::wstring message;
    driver.Then([&](HWND d) {
        message = ts::ItemText(d, IDC_RESULT_TEXT);
        ts::PressButton(d, IDC_RESULT_BUTTON);
    });
    Key('R', true);
    EXPECT_EQ(message, cvn::FormatText(app::Text(txt::PhonebookFull), {0u}));

    std::wstring path = MakeBook(L"keys.cpb2", L"cpb2", kFive);
    // The first run, started without a book, has to end before Start can launch the program again
    // within the same test.
    app.Finish();
    ASSERT_NE(Start(Book(path)), nullptr);
    SelectRows({L"Anna", L"Bert"});
    Key('E', true);  // two rows: no dialog
    EXPECT_EQ(driver.pending(), 0u);
    // The driver's captions span both runs: the one counted is the full-book message from the
    // first. A dialog opened by the key with two rows selected would make it 2.
    EXPECT_EQ(driver.captions().size(), 1u);

    // Deleting keeps the other rows in their order, and the search.
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"a");
    Pump();
    auto before = Rows();
    SelectRows({before[0]});
    // The answer to the delete question is queued before the key, since the question is asked
    // while the key is being handled.
    seams.Answer(IDOK);
    Key('D', true);
    auto after = Rows();
    // The expected rows are the earlier ones without their first, so this fails if the list is
    // re-sorted as well as if the filter is dropped.
    EXPECT_EQ(after, std::vector<std::wstring>(before.begin() + 1, before.end()));
    EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"a");
}

TEST_F(Groups, CopyingFromAReadOnlyBookIntoThePersonalOne) {
    std::wstring shared = MakeBook(L"shared.cpb2", L"cpb2", kSmallBook);
    std::wstring personal = MakeBook(L"personal.cpb2", L"cpb2", {"entry;Anna;030 1;;;;"});
    // The window shows the shared book, read-only, while -p names the personal book that receives
    // the copies. Anna with fax 030 1 is already in it, so one of the two copies must be turned
    // down.
    ASSERT_NE(Start(Book(shared) + L" -p \"" + personal + L"\" -^ \"1\""), nullptr);
    SelectRows({L"Anna", L"Bert"});
    std::wstring duplicate;
    driver.Then([&](HWND d) {
        duplicate = ts::ItemText(d, IDC_RESULT_TEXT);
        ts::PressButton(d, IDC_RESULT_BUTTON);
    });
    ts::BringToFront(Main());
    ts::ClickWindowCenter(Item(IDC_MAIN_COPY_PERSONAL));
    Pump();
    // The message names the entry that was refused by name and fax number. Bert is still copied,
    // as the last check shows: a duplicate does not stop the rest of the selection.
    EXPECT_EQ(duplicate, cvn::FormatText(app::Text(txt::DuplicateEntry), {L"Anna", L"030 1"}));
    // Copying must not switch the window to the personal book: path, read-only state and all four
    // rows are still those of the shared one.
    EXPECT_EQ(Window()->model()->store().path(), shared);
    EXPECT_TRUE(Window()->model()->store().readOnly());
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(ToolList(personal), (std::vector<std::string>{"entry\tAnna\t030 1", "entry\tBert\t030 2"}));
}

// These values would change if a dialog wrote its fields back through its own typing rules, which
// makes them a good probe for OK without edits. A member line gives both name and fax number,
// matching the entry it refers to.
const std::vector<std::string> kCrew = {
    "entry;Anna;030 1;;;;", "entry;Bert;030 2;;;;", "entry;Dora;030 4;;;;",
    "entry;Slash;030/5;;;;",  // a fax character outside the fax set
    "group;Crew",           "member;Crew;Anna;030 1", "member;Crew;Bert;030 2", "member;Crew;Slash;030/5",
    "group;Sales|North",    // a name the dialog would not let anyone type
    "member;Sales|North;Anna;030 1",
};

TEST_F(Groups, OkWritesOnlyWhatTheUserChanged) {
    std::wstring path = MakeBook(L"crew.cpb2", L"cpb2", kCrew);
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);

    // Opened, tabbed through and confirmed: the file stays as it was.
    for (const wchar_t* group : {L"[Crew]", L"[Sales|North]"}) {
        SCOPED_TRACE(ts::Narrow(group));
        SelectRows({group});
        driver.Then([&](HWND d) {
            // Each message moves the focus on to the next control, so whatever a field does on
            // losing the focus happens too. None of it may count as a change by the user.
            for (int i = 0; i < 4; ++i) ::SendMessageW(d, WM_NEXTDLGCTL, 0, FALSE);
            ts::ClickNow(d, IDOK);
        });
        Key('E', true);
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(ToolDump(path), before);
    }

    // One member removed and one added: those two change, nothing else.
    SelectRows({L"[Crew]"});
    driver.Then([&](HWND d) {
        HWND list = ::GetDlgItem(d, IDC_GROUP_MEMBERS);
        auto names = Members(d);
        SelectIn(list, {static_cast<int>(std::find(names.begin(), names.end(), L"Anna") - names.begin())});
        ts::ClickNow(d, IDC_GROUP_REMOVE);
        driver.Then([&](HWND add) {
            HWND entries = ::GetDlgItem(add, IDC_ADD_ENTRIES);
            auto all = ts::ColumnTexts(entries);
            SelectIn(entries, {static_cast<int>(std::find(all.begin(), all.end(), L"Dora") - all.begin())});
            ts::ClickNow(add, IDC_ADD_ADD);
            ts::PressButton(add, IDOK);
        });
        ts::ClickNow(d, IDC_GROUP_ADD);
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    auto expected = before;
    // Only Crew's line is rewritten, from "members:" to its end: Anna, Bert and Slash, less Anna,
    // plus Dora. Every other line must match the first dump exactly.
    for (auto& line : expected)
        if (line.rfind("group\tCrew\t", 0) == 0) line.replace(line.find("members:"), std::string::npos, "members: Bert Dora Slash");
    EXPECT_EQ(ToolDump(path), expected);

    // Cancel after changes: nothing is written.
    SelectRows({L"[Crew]"});
    driver.Then([&](HWND d) {
        ts::TypeInto(d, IDC_GROUP_NAME, L"Renamed");
        SelectIn(::GetDlgItem(d, IDC_GROUP_MEMBERS), {0, 1});
        ts::ClickNow(d, IDC_GROUP_REMOVE);
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    // Compared with expected rather than before, because the previous step was saved and its
    // result is now the state to preserve.
    EXPECT_EQ(ToolDump(path), expected);
}

TEST_F(Groups, AChangeTheFileRefusesKeepsTheDialogOpenAndSaysSo) {
    ASSERT_NE(Start(L""), nullptr);
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
        UINT message;
        const wchar_t* named;
    } cases[] = {
        // The group is gone: OK finds that out before it writes, and says so.
        {"a new name", [](HWND d) { ts::TypeInto(d, IDC_GROUP_NAME, L"Team"); }, txt::GroupDeletedMeanwhile, L"Crew"},
        {"a member removed",
         [](HWND d) {
             SelectIn(::GetDlgItem(d, IDC_GROUP_MEMBERS), {0});
             ts::ClickNow(d, IDC_GROUP_REMOVE);
         },
         txt::GroupDeletedMeanwhile, L"Crew"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = MakeBook(L"gone" + std::to_wstring(n++) + L".cpb2", L"cpb2", kFive);
        ASSERT_TRUE(Window()->OpenPhonebookFile(path));
        const auto before = ToolDump(path);
        seams.boxes.clear();
        SelectRows({L"[Crew]"});
        bool stayed = false;
        driver.Then([&](HWND d) {
            // Another program removes the group while its dialog is open.
            PhonebookDB other;
            other.IsLibraryPresent();
            ASSERT_TRUE(other.Open(path));
            auto record = other.MakeRecord();
            ASSERT_EQ(other.GetEntry(*record, L"Crew", L"", kIdByName), StoreOutcome::kOk);
            ASSERT_EQ(other.RemoveEntry(static_cast<uint16_t>(record->id())), StoreOutcome::kOk);
            other.Close();

            c.change(d);
            ts::ClickNow(d, IDOK);
            stayed = ::IsWindow(d) && ::IsWindowVisible(d);
            if (::IsWindow(d)) ts::PressButton(d, IDCANCEL);
        });
        Key('E', true);
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_TRUE(stayed);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(c.message), {std::wstring(c.named)}));
        auto expected = before;
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [](const std::string& l) { return l.rfind("group\tCrew\t", 0) == 0; }),
                       expected.end());
        EXPECT_EQ(ToolDump(path), expected);  // nothing written in the group's place
    }
}

TEST_F(Groups, EachSearchBoxFiltersOnlyItsOwnList) {
    std::wstring path = MakeBook(L"search.cpb2", L"cpb2", kFive);
    ASSERT_NE(Start(Book(path)), nullptr);
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"e");
    Pump();
    const auto filtered = Rows();
    // The book has six rows, five entries and a group. Fewer here proves that the filter took
    // effect; otherwise the final comparison with these rows would hold even if the search had
    // been lost.
    ASSERT_LT(filtered.size(), 6u);
    std::wstring box;
    size_t entries = 0, found = 0;
    driver.Then([&](HWND group) {
        driver.Then([&](HWND add) {
            box = ts::ItemText(add, IDC_ADD_SEARCH);
            entries = ts::ColumnTexts(::GetDlgItem(add, IDC_ADD_ENTRIES)).size();
            ::SetFocus(::GetDlgItem(add, IDC_ADD_SEARCH));
            ts::PostChars(::GetDlgItem(add, IDC_ADD_SEARCH), L"d");
            found = ts::ColumnTexts(::GetDlgItem(add, IDC_ADD_ENTRIES)).size();
            ts::PressButton(add, IDCANCEL);
        });
        ts::ClickNow(group, IDC_GROUP_ADD);
        ts::PressButton(group, IDCANCEL);
    });
    Key('G', true);
    EXPECT_EQ(box, L"");
    EXPECT_EQ(entries, 5u);  // the dialog's empty box: every entry
    EXPECT_EQ(found, 1u);    // "d": Dora
    // Back in the main window: its own text, and the rows it filters.
    EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"e");
    EXPECT_EQ(Rows(), filtered);
}

TEST_F(Groups, CopyingIntoAPersonalBookOfTheOtherFamilyKeepsTheTextsAsStored) {
    const std::string phone(59, '7');
    std::wstring shared = MakeBook(L"shared.pb", L"pb", {"entryraw;Anna;030 1;Acme;" + phone + ";a@acme.test;5;x"});
    std::wstring personal = MakeBook(L"personal.cpb2", L"cpb2");
    // Queued before Start because the question about conversion comes up while the program is
    // starting. The pending count checked at the end confirms that it was asked.
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });  // no conversion
    ASSERT_NE(Start(Book(shared) + L" -p \"" + personal + L"\" -^ \"1\""), nullptr);
    SelectRows({L"Anna"});
    ts::BringToFront(Main());
    ts::ClickWindowCenter(Item(IDC_MAIN_COPY_PERSONAL));
    Pump();
    EXPECT_EQ(driver.pending(), 0u);
    // The personal book starts empty and the shared one holds a single entry, so the two dumps can
    // match only if that entry arrived with each of its texts unaltered, despite the different
    // file formats.
    EXPECT_EQ(ToolDump(personal), ToolDump(shared));  // mailbox "5", not "005"; the phone whole
}

}  // namespace
