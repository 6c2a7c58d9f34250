// The directory's windows in the real program, on the test directory: the
// search as the user types, an entry shown, recipients added to the open
// book and copied to the personal phonebook, and the settings with their
// test. Skipped when no test directory runs (PB_LDAP_PORT unset).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "directory/DirectorySettings.h"
#include "exchange/ImportSummary.h"
#include "resources/DirectorySearchRes.h"
#include "resources/DirectorySettingsRes.h"
#include "resources/EntryDialogRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"
#include "tests/directory/TestDirectory.h"
#include "tests/program/DirectoryRegistry.h"

namespace ts = testing_support;

namespace {

using Names = std::vector<std::wstring>;

std::wstring Status(HWND dialog) {
    return ts::ItemText(dialog, IDC_DS_STATUS);
}

HWND List(HWND dialog) {
    return ::GetDlgItem(dialog, IDC_DS_LIST);
}

// The names listed, sorted: the directory's order is its own.
Names Listed(HWND dialog) {
    Names names = ts::ColumnTexts(List(dialog));
    std::sort(names.begin(), names.end());
    return names;
}

// Typed into the search box as a user types; then the answer waited for.
void Type(HWND dialog, const std::wstring& text) {
    ts::PostChars(::GetDlgItem(dialog, IDC_DS_SEARCH), text);
}
bool Answered(HWND dialog, DWORD timeoutMs = 15000) {
    return ts::PumpUntil([&] { return Status(dialog) != app::Text(txt::DirStatusSearching); }, timeoutMs);
}

// Selects exactly the rows of these names, as the main list's tests do.
void SelectNames(HWND dialog, const Names& names) {
    ListView_SetItemState(List(dialog), -1, 0, LVIS_SELECTED);
    const Names shown = ts::ColumnTexts(List(dialog));
    for (const std::wstring& name : names) {
        const auto row = std::find(shown.begin(), shown.end(), name);
        ASSERT_NE(row, shown.end()) << ts::Narrow(name);
        ListView_SetItemState(List(dialog), static_cast<int>(row - shown.begin()), LVIS_SELECTED, LVIS_SELECTED);
    }
    ts::PumpMessages(50);
}

bool ControlEnabled(HWND dialog, int id) {
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

class DirectoryWindow : public ProgramFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_TEST_DIRECTORY();
    }
    // The user's settings: the test directory at the port the variable names.
    void UseDirectory(const wchar_t* portVariable = L"PB_LDAP_PORT", unsigned timeoutSeconds = 5) {
        DirectorySettings settings = test_directory::Settings(portVariable);
        settings.timeoutSeconds = timeoutSeconds;
        ASSERT_EQ(SaveDirectorySettings(settings), ERROR_SUCCESS);
    }
    // Opens the search with Ctrl+L, as a user does; `inside` runs in it.
    void InSearch(const std::function<void(HWND)>& inside) {
        bool opened = false;
        driver.Then([&, inside](HWND d) {
            opened = true;
            inside(d);
            ts::PressButton(d, IDCANCEL);
        });
        Key('L', true);
        PumpUntil([&] { return driver.pending() == 0; });
        EXPECT_TRUE(opened) << "Ctrl+L opened no search window";
    }

    ts::DirectoryRegistry registry_;
};

TEST_F(DirectoryWindow, ListsAsTheUserTypesAndTheLatestTypingWins) {
    UseDirectory();
    ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr);
    InSearch([&](HWND d) {
        EXPECT_EQ(ts::TextOf(d), app::Text(txt::DirSearchTitle));
        EXPECT_EQ(Status(d), app::Text(txt::DirStatusType));
        // "D" alone matches thousands ("Division ..."): the first hundred.
        Type(d, L"D");
        ASSERT_TRUE(Answered(d));
        EXPECT_EQ(ts::RowCount(List(d)), 100);
        EXPECT_EQ(Status(d), cvn::FormatText(app::Text(txt::DirStatusMore), {100u}));
        // Typing on narrows it; the Hebrew entry is found by its cn "Dana Cohen".
        Type(d, L"ana");
        ASSERT_TRUE(Answered(d));
        EXPECT_EQ(Listed(d), (Names{L"Dana Levi", L"דנה כהן"}));
        EXPECT_EQ(Status(d), CountedText({txt::DirStatusFound, txt::DirStatusFoundOne}, 2));
        const Names shown = ts::ColumnTexts(List(d));
        const int dana = static_cast<int>(std::find(shown.begin(), shown.end(), L"Dana Levi") - shown.begin());
        EXPECT_EQ(ts::CellText(List(d), dana, 1), L"+1 555 0101");
        EXPECT_EQ(ts::CellText(List(d), dana, 2), L"Acme Freight");

        // Back to "D" and on to "Dana" faster than the directory answers:
        // the search for "D" is superseded, whatever it still sends.
        Type(d, L"\b\b\bana");
        ASSERT_TRUE(Answered(d));
        ts::PumpMessages(1500);
        EXPECT_EQ(Listed(d), (Names{L"Dana Levi", L"דנה כהן"}));
        EXPECT_EQ(Status(d), CountedText({txt::DirStatusFound, txt::DirStatusFoundOne}, 2));

        // Clearing the box clears the list and asks for text.
        ts::PostChars(::GetDlgItem(d, IDC_DS_SEARCH), std::wstring(4, L'\b'));
        ts::PumpMessages(100);
        EXPECT_TRUE(Listed(d).empty());
        EXPECT_EQ(Status(d), app::Text(txt::DirStatusType));
    });
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DirectoryWindow, ManyMatchesShowTheFirstHundredAndMoreReadsTheNext) {
    UseDirectory();
    ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr);
    InSearch([&](HWND d) {
        Type(d, L"Pager");
        ASSERT_TRUE(Answered(d));
        EXPECT_EQ(ts::RowCount(List(d)), 100);
        EXPECT_EQ(Status(d), cvn::FormatText(app::Text(txt::DirStatusMore), {100u}));
        ASSERT_TRUE(ControlEnabled(d, IDC_DS_MORE));
        ts::ClickNow(d, IDC_DS_MORE);
        ASSERT_TRUE(Answered(d));
        EXPECT_EQ(ts::RowCount(List(d)), 200);
        ts::ClickNow(d, IDC_DS_MORE);
        ASSERT_TRUE(Answered(d));
        EXPECT_EQ(ts::RowCount(List(d)), 250);
        EXPECT_EQ(Status(d), CountedText({txt::DirStatusFound, txt::DirStatusFoundOne}, 250));
        EXPECT_FALSE(ControlEnabled(d, IDC_DS_MORE));

        // A click on the name's header sorts by name, a second one the other way.
        ts::BringToFront(d);
        ts::ClickHeader(List(d), 0);
        ts::PumpMessages(50);
        EXPECT_EQ(ts::CellText(List(d), 0, 0), L"Pager 001");
        ts::ClickHeader(List(d), 0);
        ts::PumpMessages(50);
        EXPECT_EQ(ts::CellText(List(d), 0, 0), L"Pager 250");
    });
}

// A directory that cannot answer is said in the status line: no box, and
// the search box goes on taking keys meanwhile.
TEST_F(DirectoryWindow, ADirectoryThatCannotAnswerIsSaidInTheStatusLine) {
    struct Case {
        const wchar_t* port;
        UINT said;
    };
    ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr);
    for (const Case& c : {Case{L"PB_LDAP_SILENT_PORT", txt::DirNoAnswer}, Case{L"PB_LDAP_CLOSED_PORT", txt::DirNoServer}}) {
        SCOPED_TRACE(ts::Narrow(c.port));
        UseDirectory(c.port, 2);
        InSearch([&](HWND d) {
            Type(d, L"Dan");
            ts::PumpMessages(50);
            Type(d, L"a");
            ts::PumpMessages(50);
            // Both keys are in, and the search still waits on the directory.
            EXPECT_EQ(ts::ItemText(d, IDC_DS_SEARCH), L"Dana");
            if (c.said == txt::DirNoAnswer) {
                EXPECT_EQ(Status(d), app::Text(txt::DirStatusSearching));
            }
            ASSERT_TRUE(Answered(d, 20000));
            EXPECT_EQ(Status(d), app::Text(c.said));
            EXPECT_TRUE(Listed(d).empty());
        });
        EXPECT_TRUE(seams.boxes.empty());
    }
}

// Closed from outside while a search waits on a directory that never
// answers: the search window ends as cancelled and the program closes,
// without waiting for the directory.
TEST_F(DirectoryWindow, ClosingTheProgramWhileASearchWaitsEndsTheSearchWindow) {
    UseDirectory(L"PB_LDAP_SILENT_PORT", 60);
    ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr);
    HWND search = nullptr;
    driver.Then([&](HWND d) {
        search = d;
        Type(d, L"Dana");
        ts::PumpMessages(50);
        ::PostMessageW(Main(), WM_CLOSE, 0, 0);
    });
    Key('L', true);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(Main()) && Window()->model() == nullptr; }, 8000));
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(::IsWindow(search));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DirectoryWindow, PropertiesShowTheDirectoryEntryReadOnly) {
    UseDirectory();
    ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr);
    std::vector<std::wstring> fields;
    bool allReadOnly = true, stepping = true;
    InSearch([&](HWND d) {
        Type(d, L"Dana Levi");
        ASSERT_TRUE(Answered(d));
        ASSERT_EQ(ts::RowCount(List(d)), 1);
        EXPECT_FALSE(ControlEnabled(d, IDC_DS_PROPERTIES));  // nothing selected
        driver.Then([&](HWND entry) {
            for (int id : {IDC_ENTRY_NAME, IDC_ENTRY_FAX, IDC_ENTRY_ORGANIZATION, IDC_ENTRY_PHONE, IDC_ENTRY_EMAIL,
                           IDC_ENTRY_MAILBOX}) {
                fields.push_back(ts::ItemText(entry, id));
                allReadOnly = allReadOnly && (::GetWindowLongPtrW(::GetDlgItem(entry, id), GWL_STYLE) & ES_READONLY);
            }
            stepping = ::IsWindowVisible(::GetDlgItem(entry, IDC_ENTRY_NEXT)) ||
                       ::IsWindowVisible(::GetDlgItem(entry, IDC_ENTRY_ADD_TO_PROFILE));
            ts::PressButton(entry, IDOK);
        });
        ts::BringToFront(d);
        ts::DoubleClickRow(List(d), 0);
        ts::PumpUntil([&] { return driver.pending() == 0; });
    });
    EXPECT_EQ(fields, (std::vector<std::wstring>{L"Dana Levi", L"+1 555 0101", L"Acme Freight", L"+1 555 0100",
                                                 L"dana@example.test", L""}));
    EXPECT_TRUE(allReadOnly);
    EXPECT_FALSE(stepping);
    // Nothing reached the book.
    EXPECT_EQ(Rows(), (Names{L"Anna", L"Bert", L"Cleo", L"[Sales]"}));
}

// Three recipients into a book that holds one of them already (its fax
// number written with other punctuation): two come in, and the import's
// summary says the third was there.
TEST_F(DirectoryWindow, AddToPhonebookAddsByTheImportsRuleAndSaysWhatWasThere) {
    UseDirectory();
    std::vector<std::string> lines = kSmallBook;
    lines.push_back("entry;Dana Levi;+1 (555) 01-01;;;;");
    const std::wstring path = MakeBook(L"book.cpb2", L"cpb2", lines);
    const std::vector<std::string> before = ts::BookContents(path);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_NE(Start(Book(path)), nullptr);
    std::wstring summary;
    InSearch([&](HWND d) {
        Type(d, L"an");
        ASSERT_TRUE(Answered(d));
        ASSERT_EQ(Listed(d), (Names{L"Dana Levi", L"Zoë Ångström", L"דנה כהן"}));
        SelectNames(d, {L"Dana Levi", L"Zoë Ångström", L"דנה כהן"});
        ASSERT_TRUE(ControlEnabled(d, IDC_DS_ADD));
        driver.Then([&](HWND result) {
            summary = ts::ItemText(result, IDC_RESULT_TEXT);
            ts::PressButton(result, IDC_RESULT_BUTTON);
        });
        ts::ClickNow(d, IDC_DS_ADD);
    });
    ImportReport report;
    report.read = 3;
    report.imported = 2;
    report.alreadyThere = 1;
    EXPECT_EQ(summary, ImportSummaryText(report, 0));
    EXPECT_NE(summary.find(app::Text(txt::ImportDuplicatesOnly)), std::wstring::npos) << ts::Narrow(summary);

    // The file: what it held, untouched, and the two new ones with their fields.
    const std::vector<std::string> after = ts::BookContents(path);
    ASSERT_EQ(after.size(), before.size() + 2);
    for (const std::string& line : before) EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    auto holds = [&](const std::string& start) {
        return std::any_of(after.begin(), after.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(holds("entry\tZoë Ångström\t+46 8 555 0103\tÖrebro Åkeri"));
    EXPECT_TRUE(holds("entry\tדנה כהן\t+972 3 555 0102\tחברת הדוגמה"));
    // The main list shows them when the search has closed.
    const Names rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"Zoë Ångström"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"דנה כהן"), rows.end());
}

// A book that is read-only here takes nothing from the directory; the
// recipients can go to the personal phonebook instead.
TEST_F(DirectoryWindow, AReadOnlyBookTakesNothingAndThePersonalPhonebookGetsTheCopies) {
    UseDirectory();
    const std::wstring path = MakeBook(L"shared.cpb2", L"cpb2", kSmallBook);
    const std::wstring personal = MakeBook(L"personal.cpb2", L"cpb2", {"entry;Mine;050 1;;;;"});
    const std::vector<std::string> before = ts::BookContents(path);
    ASSERT_NE(Start(Book(path) + L" -^ \"1\" -p \"" + personal + L"\""), nullptr);
    InSearch([&](HWND d) {
        Type(d, L"Dana");
        ASSERT_TRUE(Answered(d));
        SelectNames(d, {L"Dana Levi", L"דנה כהן"});
        EXPECT_FALSE(ControlEnabled(d, IDC_DS_ADD));
        ASSERT_TRUE(ControlEnabled(d, IDC_DS_COPY_PERSONAL));
        ts::ClickNow(d, IDC_DS_COPY_PERSONAL);
    });
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(ts::BookContents(path), before);
    std::vector<std::string> names;
    for (const ts::DumpedRecord& record : ts::DumpBook(personal)) names.push_back(record.name + " " + record.fax);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dana Levi +1 555 0101", "Mine 050 1", "דנה כהן +972 3 555 0102"}));
}

TEST_F(DirectoryWindow, WithNoBookOpenNothingCanBeAdded) {
    UseDirectory();
    ASSERT_NE(Start(L""), nullptr);
    InSearch([&](HWND d) {
        Type(d, L"Dana");
        ASSERT_TRUE(Answered(d));
        SelectNames(d, {L"Dana Levi"});
        EXPECT_TRUE(ControlEnabled(d, IDC_DS_PROPERTIES));
        EXPECT_FALSE(ControlEnabled(d, IDC_DS_ADD));
        EXPECT_FALSE(ControlEnabled(d, IDC_DS_COPY_PERSONAL));  // no personal phonebook set
    });
}

// The settings dialog, opened from the search window.
class DirectorySettingsWindow : public DirectoryWindow {
protected:
    void StartOnBook() { ASSERT_NE(Start(Book(MakeBook(L"book.cpb2", L"cpb2", kSmallBook))), nullptr); }
    void InSettings(const std::function<void(HWND)>& inside) {
        bool opened = false;
        InSearch([&](HWND d) {
            driver.Then([&](HWND settings) {
                opened = true;
                inside(settings);
                if (::IsWindowVisible(settings)) ts::PressButton(settings, IDCANCEL);
            });
            ts::ClickNow(d, IDC_DS_SETTINGS);
        });
        EXPECT_TRUE(opened);
    }
    static void Choose(HWND dialog, int combo, int choice) {
        ::SendDlgItemMessageW(dialog, combo, CB_SETCURSEL, choice, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, combo)));
    }
    // Presses Test and waits for what it says.
    static std::wstring Test(HWND dialog) {
        ts::ClickNow(dialog, IDC_DSET_TEST);
        // The window goes on while the test runs.
        EXPECT_EQ(ts::ItemText(dialog, IDC_DSET_TEST_RESULT), app::Text(txt::DirTesting));
        EXPECT_FALSE(ControlEnabled(dialog, IDC_DSET_TEST));
        EXPECT_TRUE(ts::PumpUntil([&] { return ControlEnabled(dialog, IDC_DSET_TEST); }, 30000));
        return ts::ItemText(dialog, IDC_DSET_TEST_RESULT);
    }
};

TEST_F(DirectorySettingsWindow, PresetsFillTheFilterAndTheAttributes) {
    UseDirectory();
    StartOnBook();
    InSettings([&](HWND s) {
        ::SetDlgItemTextW(s, IDC_DSET_FILTER, L"(cn=%s)");
        ts::ClickNow(s, IDC_DSET_PRESET_AD);
        EXPECT_EQ(ts::ItemText(s, IDC_DSET_FILTER),
                  L"(&(objectCategory=person)(|(displayName=*%s*)(cn=*%s*)(company=*%s*)))");
        ts::ClickNow(s, IDC_DSET_PRESET_OPENLDAP);
        EXPECT_EQ(ts::ItemText(s, IDC_DSET_FILTER),
                  L"(&(objectClass=inetOrgPerson)(|(displayName=*%s*)(cn=*%s*)(o=*%s*)))");
        EXPECT_EQ(ts::ItemText(s, IDC_DSET_FAX), L"facsimileTelephoneNumber, otherFacsimileTelephoneNumber");
        EXPECT_EQ(ts::ItemText(s, IDC_DSET_ORGANIZATION), L"o, company");
        // Where to look stays as it was.
        EXPECT_EQ(ts::ItemText(s, IDC_DSET_BASE), test_directory::Environment(L"PB_LDAP_BASE"));
    });
}

TEST_F(DirectorySettingsWindow, ASignInWithoutPasswordIsRefusedAndATypedOneIsStoredSealed) {
    UseDirectory();
    const std::wstring password = test_directory::Environment(L"PB_LDAP_PASSWORD");
    bool stayedOpen = false;
    StartOnBook();
    InSettings([&](HWND s) {
        Choose(s, IDC_DSET_BIND, static_cast<int>(DirectoryBind::kSimple));
        ::SetDlgItemTextW(s, IDC_DSET_USER, test_directory::Environment(L"PB_LDAP_USER").c_str());
        ts::ClickNow(s, IDOK);
        stayedOpen = ::IsWindowVisible(s) != FALSE;
        ts::TypeInto(s, IDC_DSET_PASSWORD, password);
        ts::ClickNow(s, IDOK);
    });
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, app::Text(txt::DirPasswordMissing));
    EXPECT_TRUE(stayedOpen);
    const DirectorySettings saved = LoadDirectorySettings();
    EXPECT_EQ(saved.bind, DirectoryBind::kSimple);
    EXPECT_EQ(saved.user, test_directory::Environment(L"PB_LDAP_USER"));
    EXPECT_EQ(UnsealPassword(saved.sealedPassword), password);
    // Nothing of the clear password is in the registry.
    std::vector<uint8_t> raw(4096);
    DWORD size = static_cast<DWORD>(raw.size()), type = 0;
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Corvane\\Phonebook\\Directory", L"Password",
                             RRF_RT_ANY, &type, raw.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    raw.resize(size);
    const auto* clear = reinterpret_cast<const uint8_t*>(password.data());
    EXPECT_EQ(std::search(raw.begin(), raw.end(), clear, clear + password.size() * sizeof(wchar_t)), raw.end());

    // Shown again, the stored password shows nothing of itself.
    InSettings([&](HWND s) { EXPECT_EQ(ts::ItemText(s, IDC_DSET_PASSWORD), L""); });
}

TEST_F(DirectorySettingsWindow, TestSaysWhatItReachedInPlainWords) {
    UseDirectory();
    StartOnBook();
    InSettings([&](HWND s) {
        Choose(s, IDC_DSET_BIND, static_cast<int>(DirectoryBind::kSimple));
        ::SetDlgItemTextW(s, IDC_DSET_USER, test_directory::Environment(L"PB_LDAP_USER").c_str());
        ts::TypeInto(s, IDC_DSET_PASSWORD, test_directory::Environment(L"PB_LDAP_PASSWORD"));
        // Without encryption the password is not sent: the settings forbid it.
        EXPECT_EQ(Test(s), app::Text(txt::DirPasswordInClear));
        Choose(s, IDC_DSET_SECURITY, static_cast<int>(DirectorySecurity::kStartTls));
        const std::wstring said = Test(s);
        const std::wstring lines[] = {
            cvn::FormatText(app::Text(txt::DirTestReachedEncrypted),
                            {test_directory::Environment(L"PB_LDAP_HOST") + L":" + test_directory::Environment(L"PB_LDAP_PORT")}),
            app::Text(txt::DirTestBound),
            cvn::FormatText(app::Text(txt::DirTestFoundMore), {100u}),
        };
        for (const std::wstring& line : lines) EXPECT_NE(said.find(line), std::wstring::npos) << ts::Narrow(said);

        // A wrong password is told as refused.
        ts::TypeInto(s, IDC_DSET_PASSWORD, L"not-the-password");
        EXPECT_NE(Test(s).find(app::Text(txt::DirBindRefused)), std::wstring::npos);

        const std::wstring closed = test_directory::Environment(L"PB_LDAP_HOST") + L":" + test_directory::Environment(L"PB_LDAP_CLOSED_PORT");
        ::SetDlgItemTextW(s, IDC_DSET_SERVERS, closed.c_str());
        EXPECT_EQ(Test(s), app::Text(txt::DirNoServer));
    });
    EXPECT_TRUE(seams.boxes.empty());
}

// Settings an administrator set (under the machine's policies) show
// read-only; OK closes.
TEST_F(DirectorySettingsWindow, ManagedSettingsShowReadOnly) {
    StartOnBook();
    HKEY policies = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(registry_.RedirectMachine(), L"Software\\Policies\\Corvane\\Phonebook\\Directory", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &policies, nullptr),
              ERROR_SUCCESS);
    const std::wstring server = test_directory::Environment(L"PB_LDAP_HOST") + L":" + test_directory::Environment(L"PB_LDAP_PORT") + L'\0';
    ::RegSetValueExW(policies, L"Servers", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                     static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(policies);
    std::vector<std::string> enabled;
    bool lineShown = false, closedByOk = false;
    std::wstring servers;
    InSettings([&](HWND s) {
        for (HWND c = ::GetWindow(s, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            const int id = ::GetDlgCtrlID(c);
            if (::IsWindowEnabled(c) && id != IDOK && id != IDCANCEL && ts::ClassOf(c) != L"Static")
                enabled.push_back(std::to_string(id));
        }
        lineShown = ::IsWindowVisible(::GetDlgItem(s, IDC_DSET_MANAGED)) &&
                    ts::ItemText(s, IDC_DSET_MANAGED) == app::Text(txt::DirManaged);
        servers = ts::ItemText(s, IDC_DSET_SERVERS);
        ts::ClickNow(s, IDOK);
        closedByOk = !::IsWindowVisible(s);
    });
    EXPECT_TRUE(enabled.empty()) << enabled.front();
    EXPECT_TRUE(lineShown);
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(servers + L'\0', server);
}

}  // namespace
