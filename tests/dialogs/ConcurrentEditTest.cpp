// Two editors of one phonebook: while an entry or group dialog is open,
// someone else changes, renames or deletes what it shows. OK keeps both
// sides' changes, asks when both changed the same field, and never brings
// back what the other side deleted. Checked in the file after each action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

// The fields of an entry are name, fax, organization, phone, e-mail and mailbox. A member line
// names the group and then the entry by name and fax. Cleo has every field filled, so each field a
// case changes starts with a known value, and Sales starts with Anna alone.
const std::vector<std::string> kBook = {
    "entry;Cleo;030 3;Acme;0711 1;cleo@acme.test;7",
    "entry;Anna;030 1;;;;",
    "entry;Bert;030 2;Berta GmbH;;bert@berta.test;",
    "group;Sales",
    "member;Sales;Anna;030 1",
};

// The other editor: a handle of its own on the same file, as a second copy
// of the program on another computer has.
class OtherEditor {
public:
    explicit OtherEditor(const std::wstring& path) {
        book_.IsLibraryPresent();
        opened_ = book_.Open(path);
    }
    ~OtherEditor() { book_.Close(); }
    OtherEditor(const OtherEditor&) = delete;
    OtherEditor& operator=(const OtherEditor&) = delete;

    // Changes the record `name` (`fax` empty for a group) as `change` says.
    bool Change(const std::wstring& name, const std::wstring& fax, const std::function<void(StoreRecord&)>& change) {
        auto record = book_.MakeRecord();
        if (!opened_ || book_.GetEntry(*record, name, fax, kIdByName) != StoreOutcome::kOk) return false;
        change(*record);
        return book_.ModifyEntry(static_cast<uint16_t>(record->id()), *record).ok();
    }
    // Makes the entry `name` a member of the group `group`.
    bool AddMember(const std::wstring& group, const std::wstring& name, const std::wstring& fax) {
        auto record = book_.MakeRecord();
        if (!opened_ || book_.GetEntry(*record, group, L"", kIdByName) != StoreOutcome::kOk) return false;
        return book_.AddToGroup(static_cast<uint16_t>(record->id()), name, fax);
    }
    bool Remove(const std::wstring& name, const std::wstring& fax) {
        auto record = book_.MakeRecord();
        if (!opened_ || book_.GetEntry(*record, name, fax, kIdByName) != StoreOutcome::kOk) return false;
        return book_.RemoveEntry(static_cast<uint16_t>(record->id())) == StoreOutcome::kOk;
    }

private:
    PhonebookDB book_;
    bool opened_ = false;
};

// `dump` with `from` replaced by `to` in the line that starts with `line`.
void Replace(std::vector<std::string>& dump, const std::string& line, const std::string& from, const std::string& to) {
    for (auto& l : dump) {
        // Only the first line with this prefix is changed. The prefix is compared with the line as
        // it is now, so a call that changes the name inside the prefix must be the last one for
        // that line.
        if (l.rfind(line, 0) != 0) continue;
        // The search covers the whole line and takes the first hit. Callers put tabs around a
        // value to match a complete field: "\tAcme\t" finds the organization but not the "acme" in
        // the e-mail address.
        size_t at = l.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << l;
        l.replace(at, from.size(), to);
        return;
    }
    // Reached only when no line has the prefix. Like the assertion above, it ends this helper and
    // marks the test as failed, but the caller goes on.
    FAIL() << "no line " << line;
}

void Drop(std::vector<std::string>& dump, const std::string& line) {
    // Removes every line with the prefix; if there is none, the dump stays as it is and nothing
    // fails.
    dump.erase(std::remove_if(dump.begin(), dump.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }),
               dump.end());
}

// Each test opens a fresh book, queues with `driver` what happens inside the dialog, and then
// opens the dialog with a key. The other editor acts while the dialog is open, and the file is
// compared with a dump taken before, edited by Replace and Drop.
class ConcurrentEdit : public ProgramFixture {
protected:
    // A fresh copy of the book, open in the program, `row` selected.
    std::wstring OpenFresh(const std::wstring& row) {
        // The counter gives each call its own file, book1.cpb2, then book2.cpb2, so the cases of
        // one test do not see each other's changes.
        std::wstring path = MakeBook(L"book" + std::to_wstring(++books_) + L".cpb2", L"cpb2", kBook);
        EXPECT_TRUE(Window()->OpenPhonebookFile(path));
        // Index -1 addresses all rows: everything is deselected first, so that `row` is the only
        // selection when the dialog is opened.
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(row), LVIS_SELECTED, LVIS_SELECTED);
        Pump();
        // Boxes recorded up to here are dropped, so the tests count only those that the dialog
        // raises.
        seams.boxes.clear();
        return path;
    }
    // Adds the entries `names` through the add-member dialog of `group`.
    void AddMembers(HWND group, std::vector<std::wstring> names) {
        // The action is queued before the click that opens the add-member dialog, because it has
        // to run while that dialog is open. The names are captured by value, so the action does
        // not depend on this function's parameter.
        driver.Then([names](HWND add) {
            HWND entries = ::GetDlgItem(add, IDC_ADD_ENTRIES);
            auto all = ts::ColumnTexts(entries);
            ListView_SetItemState(entries, -1, 0, LVIS_SELECTED);
            for (const auto& n : names) {
                // The position of the text in the column is the row number, so the names may be
                // given in any order.
                int row = static_cast<int>(std::find(all.begin(), all.end(), n) - all.begin());
                ListView_SetItemState(entries, row, LVIS_SELECTED, LVIS_SELECTED);
            }
            ts::PumpMessages(20);
            ts::ClickNow(add, IDC_ADD_ADD);
            ts::PressButton(add, IDOK);
        });
        ts::ClickNow(group, IDC_GROUP_ADD);
    }
    int books_ = 0;
};

// Clicks OK; whether that ended the dialog. One still open is cancelled.
bool OkEndsIt(HWND dialog) {
    ts::ClickNow(dialog, IDOK);
    // A dialog that still exists but is hidden counts as ended too.
    const bool ended = !::IsWindow(dialog) || !::IsWindowVisible(dialog);
    // A dialog left open would keep the program in its loop and the test would not get on; the
    // result still tells that OK did not end it.
    if (!ended) ts::PressButton(dialog, IDCANCEL);
    return ended;
}

// Builds one line of the question about fields changed on both sides: the field's label, the other
// editor's value, the user's value, and a line break. The order of the two values matters to the
// text.
std::wstring Line(UINT label, const std::wstring& theirs, const std::wstring& mine) {
    return cvn::FormatText(app::Text(txt::ChangedFieldLine), {app::Text(label), theirs, mine}) + L"\n";
}

// For each field three values count: the one the dialog opened with, the one stored now and the
// one in the dialog. These cases cover what can be settled without asking: only one side changed
// the field, or both changed it to the same value.
TEST_F(ConcurrentEdit, OkLaysTheUsersChangesOntoTheRecordAsStoredNow) {
    ASSERT_NE(Start(L""), nullptr);
    const std::string cleo = "entry\tCleo\t";
    struct Case {
        const char* name;
        std::function<void(StoreRecord&)> other;  // what the other editor does meanwhile
        std::function<void(HWND)> user;           // what the user types
        std::function<void(std::vector<std::string>&)> expected;
    } cases[] = {
        {"they change the organization, the user the phone: both are kept",
         [](StoreRecord& r) { r.SetExtra(kExtraOrganization, L"Acme Two", 60); },
         [](HWND d) { ts::TypeInto(d, IDC_ENTRY_PHONE, L"0711 9"); },
         [&](std::vector<std::string>& e) {
             Replace(e, cleo, "\tAcme\t", "\tAcme Two\t");
             Replace(e, cleo, "\t0711 1\t", "\t0711 9\t");
         }},
        {"they rename it, the user changes the e-mail: the renamed entry gets it, the old name is not made again",
         [](StoreRecord& r) { r.SetName(L"Cleo B", 32); },
         [](HWND d) { ts::TypeInto(d, IDC_ENTRY_EMAIL, L"cleo@b.test"); },
         [&](std::vector<std::string>& e) {
             Replace(e, cleo, "cleo@acme.test", "cleo@b.test");
             // The rename comes last: it turns the start of the line into "entry\tCleo B\t", which
             // `cleo` no longer matches.
             Replace(e, cleo, "\tCleo\t", "\tCleo B\t");
         }},
        {"both change the fax to the same number: nothing to ask",
         [](StoreRecord& r) { r.SetFax(L"030 33", 47); },
         [](HWND d) {
             ts::TypeInto(d, IDC_ENTRY_FAX, L"030 33");
             ts::TypeInto(d, IDC_ENTRY_MAILBOX, L"8");
         },
         [&](std::vector<std::string>& e) {
             Replace(e, cleo, "\t030 3\t", "\t030 33\t");
             // The mailbox given as 7 in kBook stands as 007 in the dump, while the 8 typed here
             // is stored as typed.
             Replace(e, cleo, "\t007\t", "\t8\t");
         }},
        {"they change the phone, the user changes nothing: their phone stays",
         [](StoreRecord& r) { r.SetExtra(kExtraPhone, L"0711 5", 47); }, [](HWND) {},
         [&](std::vector<std::string>& e) { Replace(e, cleo, "\t0711 1\t", "\t0711 5\t"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = OpenFresh(L"Cleo");
        // Dumped before the dialog opens, so it holds neither side's changes; the case then adds
        // both.
        auto expected = ToolDump(path);
        bool ended = false;
        driver.Then([&](HWND d) {
            // The other editor writes once the dialog is already showing the entry, so the dialog
            // works with values that are out of date when OK is clicked.
            ASSERT_TRUE(OtherEditor(path).Change(L"Cleo", L"030 3", c.other));
            c.user(d);
            ended = OkEndsIt(d);
        });
        // The queued action runs during this call. It uses locals by reference, and `ended` is
        // read right after it, so the dialog must be closed by the time Key returns.
        Key('E', true);
        // Shows that the queued action was taken up; had no dialog opened, it would still be
        // waiting.
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(seams.boxes.empty());
        c.expected(expected);
        EXPECT_EQ(ToolDump(path), expected);
    }
}

TEST_F(ConcurrentEdit, BothChangedTheSameFieldTheUserChoosesWhoseStays) {
    ASSERT_NE(Start(L""), nullptr);
    const std::string cleo = "entry\tCleo\t";
    // They change the organization and the e-mail; the user the organization
    // and the phone. Their e-mail and the user's phone are kept whatever the answer.
    auto theirChange = [](StoreRecord& r) {
        r.SetExtra(kExtraOrganization, L"Acme Two", 60);
        r.SetExtra(kExtraEmail, L"info@acme.test", 60);
    };
    struct Case {
        const char* name;
        int answer;
        const char* organization;  // in the file at the end
    } cases[] = {
        {"Yes: theirs", IDYES, "Acme Two"},
        {"No: mine", IDNO, "Acme Mine"},
        {"Cancel: look again, then OK", IDCANCEL, "Acme Mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = OpenFresh(L"Cleo");
        const auto before = ToolDump(path);
        // The answer is set before the dialog opens, because the question comes up in the middle
        // of the click on OK.
        seams.Answer(c.answer);
        std::vector<std::string> afterLookAgain;
        std::wstring emailShown, organizationShown, phoneShown;
        bool ended = false;
        driver.Then([&](HWND d) {
            ASSERT_TRUE(OtherEditor(path).Change(L"Cleo", L"030 3", theirChange));
            ts::TypeInto(d, IDC_ENTRY_ORGANIZATION, L"Acme Mine");
            ts::TypeInto(d, IDC_ENTRY_PHONE, L"0711 9");
            ts::ClickNow(d, IDOK);
            // After Cancel the dialog must still be there. What it shows and what the file holds
            // are noted now and compared after the dialog has closed, since the second OK changes
            // both.
            if (c.answer == IDCANCEL && ::IsWindow(d)) {
                afterLookAgain = ToolDump(path);
                organizationShown = ts::ItemText(d, IDC_ENTRY_ORGANIZATION);
                phoneShown = ts::ItemText(d, IDC_ENTRY_PHONE);
                emailShown = ts::ItemText(d, IDC_ENTRY_EMAIL);
                ts::ClickNow(d, IDOK);  // compared with what is stored now: nothing to ask
            }
            ended = !::IsWindow(d) || !::IsWindowVisible(d);
            if (!ended) ts::PressButton(d, IDCANCEL);
        });
        Key('E', true);
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_TRUE(ended);
        // One box for every answer, so in the Cancel case the second OK asked nothing. It is an
        // ASSERT because boxes[0] is read next.
        ASSERT_EQ(seams.boxes.size(), 1u);
        // Only the organization is listed. The e-mail and the phone were each changed on one side
        // only and must not appear in the question.
        EXPECT_EQ(seams.boxes[0].text,
                  cvn::FormatText(app::Text(txt::EntryChangedMeanwhile),
                                  {L"Cleo", Line(txt::OrganizationLabel, L"Acme Two", L"Acme Mine")}));
        EXPECT_EQ(seams.boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        if (c.answer == IDCANCEL) {
            // Looking again writes nothing; the user's fields stay, the others show theirs.
            auto theirs = before;
            // `theirs` is the book with the other editor's two changes and nothing of the user's.
            Replace(theirs, cleo, "\tAcme\t", "\tAcme Two\t");
            Replace(theirs, cleo, "cleo@acme.test", "info@acme.test");
            EXPECT_EQ(afterLookAgain, theirs);
            EXPECT_EQ(organizationShown, L"Acme Mine");
            EXPECT_EQ(phoneShown, L"0711 9");
            EXPECT_EQ(emailShown, L"info@acme.test");
        }
        auto expected = before;
        // The answer decides the organization alone: "Acme Two" after Yes, "Acme Mine" after No or
        // after Cancel and a second OK. The two replacements below are the same in all cases.
        Replace(expected, cleo, "\tAcme\t", std::string("\t") + c.organization + "\t");
        Replace(expected, cleo, "\t0711 1\t", "\t0711 9\t");
        Replace(expected, cleo, "cleo@acme.test", "info@acme.test");
        EXPECT_EQ(ToolDump(path), expected);
    }
}

TEST_F(ConcurrentEdit, AnEntryDeletedMeanwhileIsNotMadeAgain) {
    ASSERT_NE(Start(L""), nullptr);
    std::wstring path = OpenFresh(L"Cleo");
    auto expected = ToolDump(path);
    bool ended = false;
    driver.Then([&](HWND d) {
        ASSERT_TRUE(OtherEditor(path).Remove(L"Cleo", L"030 3"));
        // The user changes a field as well, so OK has something to save and the test shows that
        // this does not create the entry anew.
        ts::TypeInto(d, IDC_ENTRY_PHONE, L"0711 9");
        ended = OkEndsIt(d);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(ended);
    ASSERT_EQ(seams.boxes.size(), 1u);
    // The message names the entry by the name and fax number it had when the dialog opened.
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::EntryDeletedMeanwhile), {L"Cleo", L"030 3"}));
    Drop(expected, "entry\tCleo\t");
    EXPECT_EQ(ToolDump(path), expected);
    // The entry must also be gone from the program's list, not just from the file.
    EXPECT_EQ(RowOf(L"Cleo"), -1);
}

TEST_F(ConcurrentEdit, AGroupDeletedMeanwhileIsNotMadeAgainNorGivenMembers) {
    ASSERT_NE(Start(L""), nullptr);
    std::wstring path = OpenFresh(L"[Sales]");
    auto expected = ToolDump(path);
    driver.Then([&](HWND d) {
        // Two changes are waiting when the group disappears, a new name and a new member. Neither
        // may bring the group back, under the old name or the new one.
        ts::TypeInto(d, IDC_GROUP_NAME, L"Sales West");
        AddMembers(d, {L"Bert"});
        ASSERT_TRUE(OtherEditor(path).Remove(L"Sales", L""));
        ts::ClickNow(d, IDOK);
        // Whether OK ended the dialog is not checked here; it is closed in either case so that the
        // test can go on.
        if (::IsWindow(d)) ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::GroupDeletedMeanwhile), {L"Sales"}));
    // Only the group's line goes. Bert, who was to become a member, must still be in the book
    // unchanged.
    Drop(expected, "group\tSales\t");
    EXPECT_EQ(ToolDump(path), expected);
}

TEST_F(ConcurrentEdit, BothRenamedTheGroupTheUserChoosesWhoseNameStays) {
    ASSERT_NE(Start(L""), nullptr);
    // They rename Sales to Sales East; the user adds Bert and, but in the
    // first case, renames it to Sales West.
    struct Case {
        const char* name;
        bool userRenames;
        int answer;          // to the question; 0: no question
        const char* stored;  // the group's name in the file at the end
    } cases[] = {
        {"only they renamed it: their name, nothing asked", false, 0, "Sales East"},
        {"Yes: theirs", true, IDYES, "Sales East"},
        {"No: mine", true, IDNO, "Sales West"},
        {"Cancel: look again, then OK", true, IDCANCEL, "Sales West"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = OpenFresh(L"[Sales]");
        const auto before = ToolDump(path);
        // Zero stands for the case without a question, so no answer is set for it.
        if (c.answer) seams.Answer(c.answer);
        std::vector<std::string> afterLookAgain;
        std::wstring nameShown;
        driver.Then([&](HWND d) {
            if (c.userRenames) ts::TypeInto(d, IDC_GROUP_NAME, L"Sales West");
            AddMembers(d, {L"Bert"});
            // The rename is stored after the user has typed a name and added Bert, but before OK,
            // so it is at OK that the two names meet.
            ASSERT_TRUE(OtherEditor(path).Change(L"Sales", L"", [](StoreRecord& r) { r.SetName(L"Sales East"); }));
            ts::ClickNow(d, IDOK);
            if (c.answer == IDCANCEL && ::IsWindow(d)) {
                afterLookAgain = ToolDump(path);
                nameShown = ts::ItemText(d, IDC_GROUP_NAME);
                ts::ClickNow(d, IDOK);
            }
            if (::IsWindow(d)) ts::PressButton(d, IDCANCEL);
        });
        Key('E', true);
        EXPECT_EQ(driver.pending(), 0u);
        ASSERT_EQ(seams.boxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            // The question gives three names: the one the dialog opened with, the other editor's
            // and the user's.
            EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::GroupRenamedMeanwhile),
                                                           {L"Sales", L"Sales East", L"Sales West"}));
            EXPECT_EQ(seams.boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        }
        if (c.answer == IDCANCEL) {
            auto theirs = before;
            // The line still lists Anna alone: Bert, added in the dialog, is not written until an
            // OK goes through.
            Replace(theirs, "group\tSales\t", "\tSales\t", "\tSales East\t");
            EXPECT_EQ(afterLookAgain, theirs);  // nothing written yet
            EXPECT_EQ(nameShown, L"Sales West");
        }
        auto expected = before;
        // Members before the name, since the second replacement changes the start of the line that
        // both search for. With the answer Yes the name becomes Sales East and the members "Anna
        // Bert": the answer concerns the name, and the user's new member is kept.
        Replace(expected, "group\tSales\t", "members: Anna", "members: Anna Bert");
        Replace(expected, "group\tSales\t", "\tSales\t", std::string("\t") + c.stored + "\t");
        EXPECT_EQ(ToolDump(path), expected);
    }
}

TEST_F(ConcurrentEdit, AnAddedMemberWhoseEntryWasDeletedMeanwhileIsSkippedAndNamed) {
    ASSERT_NE(Start(L""), nullptr);
    std::wstring path = OpenFresh(L"[Sales]");
    auto expected = ToolDump(path);
    bool ended = false;
    driver.Then([&](HWND d) {
        AddMembers(d, {L"Bert", L"Cleo"});
        // Bert is deleted after he was chosen, so the dialog still holds him as a member to add
        // when OK is clicked.
        ASSERT_TRUE(OtherEditor(path).Remove(L"Bert", L"030 2"));
        ended = OkEndsIt(d);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(ended);
    ASSERT_EQ(seams.boxes.size(), 1u);
    // The message takes the group's name and the list of skipped members, each ending in a line
    // break; Cleo, who could be added, is not in it.
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::MembersDeletedMeanwhile), {L"Sales", L"Bert\n"}));
    Drop(expected, "entry\tBert\t");
    Replace(expected, "group\tSales\t", "members: Anna", "members: Anna Cleo");
    EXPECT_EQ(ToolDump(path), expected);
}

// Both sides change the members of one group: each side's additions and
// removals are in the file at the end, none undone by the other.
TEST_F(ConcurrentEdit, AGroupEditedOnBothSidesEndsWithBothSidesChanges) {
    ASSERT_NE(Start(L""), nullptr);
    std::wstring path = OpenFresh(L"[Sales]");
    auto expected = ToolDump(path);
    driver.Then([&](HWND d) {
        AddMembers(d, {L"Cleo"});
        // Bert joins the stored group after the dialog was opened and after Cleo was chosen in it.
        // Writing back the dialog's own list, Anna and Cleo, would lose him.
        ASSERT_TRUE(OtherEditor(path).AddMember(L"Sales", L"Bert", L"030 2"));
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(seams.boxes.empty());
    auto members = ToolMembers(path, "Sales");
    EXPECT_EQ(members, (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
    // The group's line is taken out of both dumps because its members were compared above; what is
    // left must be equal line by line.
    Drop(expected, "group\tSales\t");
    auto after = ToolDump(path);
    Drop(after, "group\tSales\t");
    EXPECT_EQ(after, expected);  // nothing else changed
}

}  // namespace
