// The program as its users meet it: started as the fax client starts it, the
// main journeys walked with keys, clicks and its dialogs, and the files
// checked afterwards with the storage tool. Run in English and in Hebrew.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "controls/CheckList.h"
#include "resources/ConvertPhonebookRes.h"
#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/ImportExportRes.h"
#include "resources/ResultDialogRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/DroppedFiles.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

const std::vector<std::string> kBook = {
    "entry;Anna;030 1;;;;",         "entry;Bert;030 2;;;;", "entry;Cleo;030 3;Acme;0711 1;cleo@acme.test;7",
    "group;Sales",                  "member;Sales;Anna;030 1",
};

class Scenario : public ProgramFixture {
protected:
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Runs the import or export dialog from the file menu's command.
    void Exchange(UINT command, const std::wstring& path, bool fiveFieldsOff = false) {
        driver.Then([=](HWND d) {
            ::SetDlgItemTextW(d, IDC_IE_FILE, path.c_str());
            if (fiveFieldsOff) {
                auto* checks = reinterpret_cast<CheckList*>(
                    ::GetWindowLongPtrW(::GetDlgItem(d, IDC_IE_FIELDS), GWLP_USERDATA));
                for (int i : {4, 5, 6, 7}) checks->SetItemCheck(i, 0);
            }
            ts::PressButton(d, IDOK);
        });
        // The export says what it wrote.
        if (command == IDM_EXPORT) driver.Then([](HWND result) { ts::PressButton(result, IDC_RESULT_BUTTON); });
        ::PostMessageW(Main(), WM_COMMAND, command, 0);
        Pump(300);
        EXPECT_EQ(driver.pending(), 0u);
    }
};

TEST_F(Scenario, TheMainJourneysEndInTheFiles) {
    std::wstring book = MakeBook(L"book.cpb2", L"cpb2", kBook);
    std::wstring personal = MakeBook(L"personal.cpb2", L"cpb2");
    std::wstring old = MakeBook(L"old.pb", L"pb", {"entry;Olga;040 1;;;;"});
    std::wstring input = folder.File(L"in.csv");
    std::ofstream(ts::Narrow(input), std::ios::binary) << "Ivo,050 1\r\nIda,050 2\r\n";

    ASSERT_NE(Start(L"-f \"" + book + L"\" -p \"" + personal + L"\" -n \"No Printer\" -h \"C:\\Help\\%s.htm\""),
              nullptr);
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionWritable));

    // Help from its key.
    Key(VK_F1);
    ASSERT_EQ(seams.shell.size(), 1u);
    EXPECT_EQ(seams.shell[0].file, L"C:\\Help\\wi_fax_phonebook.htm");

    // The road of one change: search, double-click the row, change it, OK.
    ts::BringToFront(Main());
    ::SetFocus(Item(IDC_MAIN_SEARCH));
    ts::TypeText(L"cle");
    Pump();
    ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Cleo"});
    driver.Then([&](HWND d) {
        EXPECT_EQ(ts::ItemText(d, IDC_ENTRY_ORGANIZATION), L"Acme");
        ts::TypeInto(d, IDC_ENTRY_ORGANIZATION, L"Acme North");
        ts::ClickNow(d, IDOK);
    });
    ts::ClickRow(ListWindow(), 0);
    ts::DoubleClickRow(ListWindow(), 0);
    Pump();
    EXPECT_EQ(driver.pending(), 0u);
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"");
    Pump();

    // A new entry, then a group with two members picked in the window.
    driver.Then([&](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Dora");
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 4");
        ts::ClickNow(d, IDOK);
    });
    Key('R', true);
    SelectRows({L"Anna", L"Dora"});
    driver.Then([&](HWND d) {
        ts::TypeInto(d, IDC_GROUP_NAME, L"Team");
        ts::ClickNow(d, IDOK);
    });
    Key('G', true);

    // Delete one entry, confirming.
    SelectRows({L"Bert"});
    seams.Answer(IDOK);
    Key('D', true);
    EXPECT_EQ(RowOf(L"Bert"), -1);

    // Import two entries, export everything.
    Exchange(IDM_IMPORT, input, true);
    EXPECT_NE(RowOf(L"Ivo"), -1);
    std::wstring output = folder.File(L"out.csv");
    Exchange(IDM_EXPORT, output);
    std::ifstream exported(ts::Narrow(output), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(exported)), {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);  // Anna, Cleo, Dora, Ivo, Ida

    EXPECT_TRUE(Close());
    auto stored = ToolList(book);
    EXPECT_TRUE(Has(stored, "entry\tDora\t030 4"));
    EXPECT_TRUE(Has(stored, "entry\tIvo\t050 1"));
    EXPECT_FALSE(Has(stored, "entry\tBert\t030 2"));
    EXPECT_EQ(ToolMembers(book, "Team"), (std::vector<std::string>{"Anna", "Dora"}));
    std::string dump;
    ts::RunAndCapture(L"pbtool.exe", L"dump \"" + book + L"\"", &dump);
    EXPECT_NE(dump.find("Acme North"), std::string::npos);

    // An old file dropped on a new run of the program is converted on Yes.
    ASSERT_NE(Start(L"-f \"" + book + L"\""), nullptr);
    std::wstring promptCaption;
    driver.Then([&](HWND prompt) {
        promptCaption = ts::TextOf(prompt);
        ts::PressButton(prompt, IDYES);
    });
    ASSERT_TRUE(ts::DropFiles(Main(), {old}));
    EXPECT_TRUE(PumpUntil([&] { return Window()->currentPath() == folder.File(L"old.cpb2"); }));
    EXPECT_EQ(promptCaption, app::Text(txt::ConvertTitle));
    EXPECT_EQ(Window()->currentPath(), folder.File(L"old.cpb2"));
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Olga"});
    EXPECT_TRUE(Close());
    EXPECT_EQ(ToolList(folder.File(L"old.cpb2")), std::vector<std::string>{"entry\tOlga\t040 1"});
}

TEST_F(Scenario, AFixedSharedBookIsReadAndCopiedIntoThePersonalOne) {
    std::wstring book = MakeBook(L"shared.cpb2", L"cpb2", kBook);
    std::wstring personal = MakeBook(L"mine.cpb2", L"cpb2");
    ASSERT_NE(Start(L"-f \"" + book + L"\" -p \"" + personal + L"\" -t \"1\" -^ \"1\""), nullptr);
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionReadOnly));
    Key('N', true);  // fixed: no new phonebook
    Key('O', true);  // fixed: no open
    EXPECT_TRUE(seams.fileDialogs.empty());
    SelectRows({L"Anna", L"Cleo"});
    ts::BringToFront(Main());
    ts::ClickWindowCenter(Item(IDC_MAIN_COPY_PERSONAL));
    Pump();
    EXPECT_TRUE(Close());
    EXPECT_EQ(ToolList(personal), (std::vector<std::string>{"entry\tAnna\t030 1", "entry\tCleo\t030 3"}));
    EXPECT_EQ(ToolList(book).size(), 4u);  // the shared book is as it was
}

// The program in a process of its own, as the fax client starts it: a new
// entry typed into its dialog reaches the file.
TEST_F(Scenario, TheProgramAsAProcessOfItsOwn) {
    std::wstring book = MakeBook(L"process.cpb2", L"cpb2", kBook);
    ts::ChildProcess child(L"phonebook.exe", L"-f \"" + book + L"\" -p \"" + folder.File(L"p.cpb2") + L"\"");
    HWND main = child.WaitForWindow(L"#32770");
    ASSERT_NE(main, nullptr);
    ::PostMessageW(main, WM_COMMAND, IDM_NEW_ENTRY, 0);
    HWND entry = nullptr;
    ASSERT_TRUE(ts::WaitUntil([&] {
        for (HWND w : ts::TopLevelWindows(child.id()))
            if (w != main && ::IsWindowVisible(w) && ts::ClassOf(w) == L"#32770") entry = w;
        return entry != nullptr;
    }));
    ::SendMessageW(::GetDlgItem(entry, IDC_ENTRY_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Paula"));
    ::SendMessageW(::GetDlgItem(entry, IDC_ENTRY_FAX), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"060 1"));
    ::PostMessageW(entry, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(ts::WaitUntil([&] { return !::IsWindow(entry); }));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(child.WaitForExit(), 0u);
    EXPECT_TRUE(Has(ToolList(book), "entry\tPaula\t060 1"));
}

}  // namespace
