// The entry dialog reached from the main window by its keys, writing the file.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/ProfilePhonebook.h"
#include "resources/EntryDialogRes.h"
#include "resources/MainDialogRes.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class EntryFromMainWindow : public ProgramFixture {};

TEST_F(EntryFromMainWindow, ANewEntryAndAChangeReachTheFile) {
    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);

    bool profileBoxShown = true;
    std::vector<std::wstring> rowsOnOk;
    driver.Then([&](HWND d) {
        profileBoxShown = ::IsWindowVisible(::GetDlgItem(d, IDC_ENTRY_ADD_TO_PROFILE)) != FALSE;
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Berit");
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 9");
        ts::ClickNow(d, IDOK);
        rowsOnOk = Rows();
    });
    Key('R', true);
    EXPECT_FALSE(profileBoxShown);  // a local book
    // On OK the new row is placed by name at once ...
    EXPECT_EQ(rowsOnOk, (std::vector<std::wstring>{L"Anna", L"Berit", L"Bert", L"Cleo", L"[Sales]"}));
    // ... and when the dialog has closed the window reads the book again: the
    // rows stand in the store's order, the new one last.
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Cleo", L"Anna", L"Bert", L"[Sales]", L"Berit"}));

    ts::BringToFront(Main());
    ts::ClickRow(ListWindow(), RowOf(L"Cleo"));
    Pump();
    driver.Then([&](HWND d) {
        EXPECT_EQ(ts::ItemText(d, IDC_ENTRY_NAME), L"Cleo");
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 33");
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(Close());

    auto stored = ToolList(path);
    EXPECT_NE(std::find(stored.begin(), stored.end(), "entry\tBerit\t030 9"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "entry\tCleo\t030 33"), stored.end());
}

TEST_F(EntryFromMainWindow, OnASharedLocationTheEntryCanGoToTheProfilePhonebookToo) {
    std::wstring profile = GetProfilePhonebookPath();
    ASSERT_FALSE(profile.empty());
    ::CreateDirectoryW(profile.substr(0, profile.rfind(L'\\')).c_str(), nullptr);
    ::DeleteFileW(profile.c_str());
    MakeBook(L"profile.pb", L"pb");
    ASSERT_TRUE(::CopyFileW(folder.File(L"profile.pb").c_str(), profile.c_str(), FALSE));

    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(L"\\\\?\\" + path)), nullptr);  // a network path: location kind 2, writable file
    ts::BringToFront(Main());
    ts::ClickRow(ListWindow(), RowOf(L"Bert"));
    Pump();
    seams.Answer(IDYES).Answer(IDYES);  // the address is asked about twice
    driver.Then([&](HWND d) {
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d, IDC_ENTRY_ADD_TO_PROFILE)));
        EXPECT_EQ(::IsDlgButtonChecked(d, IDC_ENTRY_ADD_TO_PROFILE), static_cast<UINT>(BST_UNCHECKED));
        ts::TypeInto(d, IDC_ENTRY_EMAIL, L"bert@berta");
        ::CheckDlgButton(d, IDC_ENTRY_ADD_TO_PROFILE, BST_CHECKED);
        ts::ClickNow(d, IDOK);
    });
    Key('E', true);
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_TRUE(Close());
    auto inProfile = ToolList(profile);
    ASSERT_EQ(inProfile.size(), 1u);
    EXPECT_EQ(inProfile[0], "entry\tBert\t030 2");
    ::DeleteFileW(profile.c_str());
}

TEST_F(EntryFromMainWindow, ConfirmingAnEntryChangesOnlyWhatTheUserChanged) {
    // Stored as other programs wrote them: a phone with characters the field
    // would not let anyone type, a mailbox with leading zeros, an address the
    // editor's check would question.
    std::wstring path = MakeBook(L"stored.cpb2", L"cpb2",
                                 {"entry;Odd;030 9;Acme;0711/123 x9;info@acme;7", "entry;Bert;030 2;;;;"});
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    auto open = [&](std::function<void(HWND)> edit) {
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(L"Odd"), LVIS_SELECTED, LVIS_SELECTED);
        Pump();
        driver.Then([edit](HWND d) {
            for (int i = 0; i < 14; ++i) ::SendMessageW(d, WM_NEXTDLGCTL, 0, FALSE);  // Tab through, twice
            edit(d);
            ts::ClickNow(d, IDOK);
        });
        Key('E', true);
        EXPECT_EQ(driver.pending(), 0u);
    };

    open([](HWND) {});
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.beeps.empty());
    EXPECT_EQ(ToolDump(path), before);

    open([](HWND d) { ts::TypeInto(d, IDC_ENTRY_ORGANIZATION, L"Acme GmbH"); });
    EXPECT_TRUE(seams.boxes.empty());  // the stored address is not questioned
    auto expected = before;
    expected[0].replace(expected[0].find("\tAcme\t"), 6, "\tAcme GmbH\t");
    EXPECT_EQ(ToolDump(path), expected);
}

// Every field at the room the file gives it, longer than the dialog lets
// anyone type for the phone number and the mailbox (as other programs and
// the storage tool write them): changing one field writes that one, and
// every other keeps all it held. In both kinds of file.
TEST_F(EntryFromMainWindow, ChangingOneFieldKeepsEveryOtherWhole) {
    const std::string name(31, 'N'), fax(46, '1'), organization(59, 'O'), phone(59, '2'), email(57, 'e'),
        mailbox = "12345678";
    struct Change {
        int control;
        const wchar_t* typed;
        std::string stored, written;
    };
    const Change changes[] = {
        {IDC_ENTRY_NAME, L"Zora", name, "Zora"},
        {IDC_ENTRY_FAX, L"030 7", fax, "030 7"},
        {IDC_ENTRY_ORGANIZATION, L"New Org", organization, "New Org"},
        {IDC_ENTRY_PHONE, L"0711 7", phone, "0711 7"},
        {IDC_ENTRY_EMAIL, L"z@z.test", email + "@x", "z@z.test"},
        {IDC_ENTRY_MAILBOX, L"5", mailbox, "5"},
    };
    for (const wchar_t* kind : {L"cpb2", L"pb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        const std::wstring path = MakeBook(std::wstring(L"limits.") + kind, kind,
                                           {"entryraw;" + name + ";" + fax + ";" + organization + ";" + phone + ";" +
                                                email + "@x;" + mailbox,
                                            "entry;Bert;030 2;;;;"});
        if (std::wstring(kind) == L"pb") driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });
        ASSERT_NE(Start(Book(path)), nullptr);
        std::vector<std::string> expected = ToolDump(path);
        for (const Change& change : changes) {
            SCOPED_TRACE(change.written);
            ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
            ListView_SetItemState(ListWindow(), RowOf(change.control == IDC_ENTRY_NAME ? std::wstring(name.begin(), name.end())
                                                                                       : L"Zora"),
                                  LVIS_SELECTED, LVIS_SELECTED);
            Pump();
            driver.Then([&](HWND d) {
                ts::TypeInto(d, change.control, change.typed);
                ts::ClickNow(d, IDOK);
            });
            Key('E', true);
            EXPECT_EQ(driver.pending(), 0u);
            std::string& line = expected[0].find("Bert") == std::string::npos ? expected[0] : expected[1];
            const size_t at = line.find("\t" + change.stored);
            ASSERT_NE(at, std::string::npos);
            line.replace(at + 1, change.stored.size(), change.written);
            EXPECT_EQ(ToolDump(path), expected);
        }
        EXPECT_TRUE(Close());
    }
}

TEST_F(EntryFromMainWindow, EnterEndsTheEditingAsTabDoes) {
    std::wstring path = MakeBook(L"enter.cpb2", L"cpb2", {"entry;Bert;030 2;;;;"});
    ASSERT_NE(Start(Book(path)), nullptr);
    driver.Then([](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Zed");
        ::SetFocus(::GetDlgItem(d, IDC_ENTRY_FAX));
        ts::PasteInto(::GetDlgItem(d, IDC_ENTRY_FAX), L"030 ext 5");
        // OK from the keyboard: no focus change before it.
        ts::ClickNow(d, IDOK);
    });
    Key('R', true);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(ToolList(path), (std::vector<std::string>{"entry\tBert\t030 2", "entry\tZed\t030  5"}));
    EXPECT_NE(RowOf(L"Zed"), -1);
}

}  // namespace
