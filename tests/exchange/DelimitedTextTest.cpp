// Export and import of delimited text through the real dialog, on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "controls/CheckList.h"
#include "exchange/ImportExportDlg.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/WriteRecorder.h"
#include "tests/program/ProgramFixture.h"

#include "tests/exchange/ExchangeDialogFixture.h"

namespace ts = testing_support;

namespace {

using namespace exchange_test;

TEST_F(DelimitedText, ExportedEntriesImportBackTheSame) {
    std::wstring rich = MakeBook(L"rich.cpb2", L"cpb2", kRich);
    Options cases[5];
    cases[1].utf8 = false;
    cases[1].recordChoice = 0;  // CR
    cases[1].fieldChoice = 1;   // TAB
    cases[2].recordChoice = 2;  // FF
    cases[3].recordChoice = 3;  // typed
    cases[3].recordOther = L"#@#@";
    cases[3].fieldChoice = 2;
    cases[3].fieldOther = L";;";
    cases[4].utf8 = false;
    cases[4].fieldChoice = 2;
    cases[4].fieldOther = L"|";
    ASSERT_NE(Start(Book(rich)), nullptr);
    const auto original = Entries();
    ASSERT_EQ(original.size(), 3u);
    int n = 0;
    for (const Options& o : cases) {
        SCOPED_TRACE(n);
        std::wstring file = folder.File(L"round" + std::to_wstring(n++) + L".csv");
        ASSERT_TRUE(Window()->OpenPhonebookFile(rich));
        Run(IDM_EXPORT, file, o);
        ASSERT_FALSE(Read(file).empty());
        FreshBook(L"back" + std::to_wstring(n) + L".cpb2");
        Run(IDM_IMPORT, file, o);
        EXPECT_EQ(Entries(), original);
    }
    EXPECT_TRUE(summaries.empty());
}

TEST_F(DelimitedText, ExportFollowsTheFormat) {
    std::wstring rich = MakeBook(L"rich.cpb2", L"cpb2", kRich);
    ASSERT_NE(Start(Book(rich)), nullptr);
    Options defaults;
    // Every field, the default delimiters: UTF-8 without a mark, groups left out.
    Run(IDM_EXPORT, folder.File(L"all"), defaults);
    std::string all = Read(folder.File(L"all.csv"));
    EXPECT_EQ(all.substr(0, 5), "\"Anna");  // no byte-order mark; the list's order
    // A value with quotes is quoted, its own quotes doubled.
    EXPECT_NE(all.find("\"Anna \"\"Nan\"\" Berg\",030 2,,,,\r\n"), std::string::npos);
    EXPECT_NE(all.find("J\xc3\xbcrgen Wei\xc3\x9f,+49 30 1,\"M\xc3\xbcller, S\xc3\xb6hne & Co\",0711 1,jw@example.test,007\r\n"),
              std::string::npos);
    EXPECT_EQ(all.find("Sales"), std::string::npos);

    // TAB: nothing quoted. ANSI code page. Every field off: records of the delimiter only.
    Options tab;
    tab.fieldChoice = 1;
    tab.utf8 = false;
    Run(IDM_EXPORT, folder.File(L"tab.TXT"), tab);
    std::string tabbed = Read(folder.File(L"tab.TXT"));
    EXPECT_NE(tabbed.find("M\xfcller, S\xf6hne & Co\t"), std::string::npos);
    Options none;
    for (int i = 0; i < 6; ++i) none.checks.push_back({i, false});
    Run(IDM_EXPORT, folder.File(L"none."), none);
    EXPECT_EQ(Read(folder.File(L"none.csv")), "\r\n\r\n\r\n");
    Run(IDM_EXPORT, folder.File(L"doc.doc"), defaults);
    EXPECT_FALSE(Read(folder.File(L"doc.doc.csv")).empty());

    // Rows hidden by the search are not written; an empty list gives an empty file.
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"anna");
    Pump();
    Run(IDM_EXPORT, folder.File(L"anna.csv"), defaults);
    EXPECT_EQ(Read(folder.File(L"anna.csv")), "\"Anna \"\"Nan\"\" Berg\",030 2,,,,\r\n");
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"zzz");
    Pump();
    Run(IDM_EXPORT, folder.File(L"empty.csv"), defaults);
    EXPECT_NE(::GetFileAttributesW(folder.File(L"empty.csv").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Read(folder.File(L"empty.csv")), "");
}

TEST_F(DelimitedText, AnExistingFileIsAskedAboutAndAReadOnlyOneRefused) {
    ASSERT_NE(Start(Book(MakeBook(L"rich.cpb2", L"cpb2", kRich))), nullptr);
    std::wstring file = folder.File(L"there.csv");
    Write(file, "keep me");
    bool stayed = false;
    seams.Answer(IDNO);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        stayed = ::IsWindowVisible(d) != FALSE;
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Read(file), "keep me");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              app::Text(txt::FileNameLabel) + L" " + file + L"\n" + app::Text(txt::FileExistsReplace));
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ExportTitle));
    EXPECT_EQ(seams.boxes[0].flags & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_NE(seams.boxes[1].text.find(app::Text(txt::FileReadOnly)), std::wstring::npos);
    EXPECT_EQ(seams.boxes[1].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    seams.Answer(IDYES);
    Run(IDM_EXPORT, file, Options{});
    EXPECT_NE(Read(file), "keep me");
}

TEST_F(DelimitedText, ImportReadsValuesByTheFormatsRules) {
    ASSERT_NE(Start(L""), nullptr);
    Options nameAndFax;  // import list: Name, part 1, part 2, Fax, Organization, Phone, E-mail, Mailbox
    for (int i : {4, 5, 6, 7}) nameAndFax.checks.push_back({i, false});
    struct Case {
        const char* bytes;
        Options options;
        std::vector<std::wstring> names;
    };
    Options parts = nameAndFax;
    parts.checks.push_back({0, false});
    parts.checks.push_back({1, true});
    parts.checks.push_back({2, true});
    Options sameDelimiters = nameAndFax;
    sameDelimiters.recordChoice = 3;
    sameDelimiters.recordOther = L",";
    Options everything;
    const Case cases[] = {
        {"\"Smith, Jo\",030 1\r\n", nameAndFax, {L"Smith, Jo"}},
        {" \"Jo\",030 2\r\n", nameAndFax, {L"\"Jo\""}},
        {"Al,030-1-2\r\n", nameAndFax, {L"Al"}},
        {"A,B,01\r\nC,,02\r\n", parts, {L"A B", L"C "}},
        {"A,01,B,02,", sameDelimiters, {L"A", L"B"}},
        {"Anna,030\r\n", everything, {L"Anna"}},
        {"\xef\xbb\xbfMarked,030 5\r\n", nameAndFax, {L"Marked"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ImportBytes(c.bytes, c.options, (L"case" + std::to_wstring(n++) + L".cpb2").c_str());
        EXPECT_EQ(Names(), c.names);
    }
    EXPECT_TRUE(summaries.empty());
    // A fax number is stored as written: it is told from others by what is dialled.
    ImportBytes("Al,030-1-2\r\n", nameAndFax, L"fax.cpb2");
    EXPECT_EQ(Window()->model()->GetFaxNumber(0), L"030-1-2");
}

// The entries come in as one group of changes: a few waits for the disk in
// all, not one an entry, and every one of them in the file afterwards.
TEST_F(DelimitedText, AnImportWaitsForTheDiskAFewTimesInAll) {
    ASSERT_NE(Start(L""), nullptr);
    Options nameAndFax;
    for (int i : {4, 5, 6, 7}) nameAndFax.checks.push_back({i, false});
    const std::wstring book = FreshBook(L"many.cpb2");
    std::string bytes;
    for (int i = 0; i < 120; ++i) bytes += "Person " + std::to_string(i) + ",030 " + std::to_string(1000 + i) + "\r\n";
    const std::wstring file = folder.File(L"many.csv");
    Write(file, bytes);
    pbdb_test::WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    Run(IDM_IMPORT, file, nameAndFax);
    const std::vector<pbdb_test::FileWrite> events = recorder.TakeAll();
    const auto flushes = std::count_if(events.begin(), events.end(), [](const pbdb_test::FileWrite& w) { return w.flush; });
    EXPECT_LE(flushes, 4) << "120 imported entries waited for the disk " << flushes << " times";
    EXPECT_EQ(ts::DumpBook(book).size(), 120u);
    EXPECT_TRUE(summaries.empty());
}

TEST_F(DelimitedText, ImportReportsWhatItRefusedInOneSummary) {
    ASSERT_NE(Start(L""), nullptr);
    Options nameAndFax;
    for (int i : {4, 5, 6, 7}) nameAndFax.checks.push_back({i, false});
    // Invalid (a letter in the fax number), a duplicate, and one good record.
    ImportBytes("Bad,03x\r\nGood,01\r\nGood,01\r\n", nameAndFax, L"mixed.cpb2", true);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Good"});
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], cvn::FormatText(app::Text(txt::ImportNotImported), {2u, 3u}) + L"\n\n" +
                                cvn::FormatText(app::Text(txt::ImportInvalidAndDuplicatesOne), {2u}) + L"\n\n" +
                                cvn::FormatText(app::Text(txt::ImportDuplicatesOne), {2u}));

    // Empty lines are skipped and the import goes on.
    const size_t before = summaries.size();
    ImportBytes("A,01\r\n\r\n   \r\nB,02\r\n", nameAndFax, L"gap.cpb2");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(summaries.size(), before);

    // A record of any length is read whole, and so is the rest of the file;
    // a value longer than its field is shortened, and the summary says so.
    std::string longName(300, 'x');
    ImportBytes("A,01\r\n" + longName + ",02," + std::string(5000, 'y') + "\r\nC,03\r\n", nameAndFax,
                L"long.cpb2", true);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"C", std::wstring(31, L'x')}));
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1], cvn::FormatText(app::Text(txt::ImportAllImported), {3u}) + L"\n\n" +
                                app::Text(txt::ImportShortenedOne));
}

TEST_F(DelimitedText, AFileThatIsNotUtf8IsReadInTheCodePageAndTheSummarySaysSo) {
    ASSERT_NE(Start(L""), nullptr);
    Options nameAndFax;
    for (int i : {4, 5, 6, 7}) nameAndFax.checks.push_back({i, false});
    // What a spreadsheet's plain CSV save writes (Windows-1252), with the
    // UTF-8 box on: every record whole, nothing garbled, and a summary.
    ImportBytes("M\xfcller Hans,01\r\nAnna Adams,02\r\nBert Brown,03\r\n", nameAndFax, L"ansi.cpb2", true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], cvn::FormatText(app::Text(txt::ImportAllImported), {3u}) + L"\n\n" +
                                app::Text(txt::ImportReadAsAnsi));
    Window()->model()->CloseBook();
    EXPECT_EQ(ts::BookContents(folder.File(L"ansi.cpb2")),
              (std::vector<std::string>{"entry\tAnna Adams\t02\t\t\t\t\t\t|",
                                        "entry\tBert Brown\t03\t\t\t\t\t\t|",
                                        "entry\tM\xc3\xbcller Hans\t01\t\t\t\t\t\t|"}));

    // UTF-8 with long values: the value is shortened to its field, the
    // record after it read from its start.
    Options threeFields;
    for (int i : {5, 6, 7}) threeFields.checks.push_back({i, false});
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "\xc3\xbc";
    ImportBytes("Refused,0x1,\r\nAnna,030 1," + umlauts + "\r\nBert,030 2,x\r\n", threeFields, L"cut.cpb2", true);
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1], cvn::FormatText(app::Text(txt::ImportNotImportedOne), {3u}) + L"\n\n" +
                                app::Text(txt::ImportInvalidOnly) + L"\n\n" + app::Text(txt::ImportShortenedOne));
    Window()->model()->CloseBook();
    std::string organization;  // as the field holds it: 59 characters
    for (int i = 0; i < 59; ++i) organization += "\xc3\xbc";
    EXPECT_EQ(ts::BookContents(folder.File(L"cut.cpb2")),
              (std::vector<std::string>{"entry\tAnna\t030 1\t" + organization + "\t\t\t\t\t|",
                                        "entry\tBert\t030 2\tx\t\t\t\t\t|"}));
}

TEST_F(DelimitedText, AFullBookCountsTheRestAsOverTheLimit) {
    std::wstring full = MakeBook(L"nearly.pb", L"pb");
    {
        std::string output;
        ts::RunAndCapture(L"pbtool.exe", L"sample \"" + full + L"\" 999 0 pb", &output);
    }
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });  // keep the old format
    ASSERT_NE(Start(Book(full)), nullptr);
    Options o;
    o.utf8 = false;
    for (int i : {4, 5, 6, 7}) o.checks.push_back({i, false});
    std::wstring file = folder.File(L"three.txt");
    Write(file, "One,0101\r\nTwo,0102\r\nThree,0103\r\n");
    Run(IDM_IMPORT, file, o, true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], cvn::FormatText(app::Text(txt::ImportNotImported), {2u, 3u}) + L"\n\n" +
                                cvn::FormatText(app::Text(txt::ImportOverLimit), {2u, 1000u}));
}

TEST_F(DelimitedText, Utf16FilesAreRecognisedWhateverTheChoice) {
    ASSERT_NE(Start(L""), nullptr);
    Options o;
    o.utf8 = false;
    for (int i : {4, 5, 6, 7}) o.checks.push_back({i, false});
    auto utf16 = [](const std::wstring& text, bool bigEndian, bool mark) {
        std::string bytes;
        if (mark) bytes += bigEndian ? "\xfe\xff" : "\xff\xfe";
        for (wchar_t c : text) {
            char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    const std::wstring text = L"Jürgen,0101\r\nAnna,0102\r\nBert,0103\r\n";
    ImportBytes(utf16(text, false, true), o, L"le.cpb2");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Anna", L"Bert", L"Jürgen"}));
    ImportBytes(utf16(text, true, false), o, L"be.cpb2");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Anna", L"Bert", L"Jürgen"}));
    EXPECT_TRUE(summaries.empty());
}

TEST_F(DelimitedText, ASpreadsheetWithAHeadingLineIsReadByItsColumnNames) {
    ASSERT_NE(Start(L""), nullptr);
    Options o;  // every import field: name, parts off, fax, organization, phone, e-mail, mailbox
    // The heading names the columns in another order than the field list:
    // the names decide, and the heading itself is no entry.
    ImportBytes("\xef\xbb\xbf\"Company\",\"Name\",\"Fax\",\"Phone\",\"E-mail\",\"Notes\"\r\n"
                "\"Acme\",\"Berg, Anna\",\"030 1\",\"0711\",\"anna@acme.test\",\"call first\"\r\n"
                "\"\",\"Weiss\",\"030 2\",\"\",\"\",\"\"\r\n",
                o, L"sheet.cpb2");
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Berg, Anna|030 1|Acme|0711|anna@acme.test|",
                                                    L"Weiss|030 2||||"}));
    EXPECT_TRUE(summaries.empty());
}

TEST_F(DelimitedText, TheDialogChecksItsChoicesBeforeRunning) {
    ASSERT_NE(Start(Book(MakeBook(L"rich.cpb2", L"cpb2", kRich))), nullptr);
    std::vector<std::wstring> messages;
    auto note = [&](HWND box) {
        messages.push_back(ts::ItemText(box, IDC_RESULT_TEXT));
        ts::PressButton(box, IDC_RESULT_BUTTON);
    };
    driver.Then([&](HWND d) {
        HWND list = ::GetDlgItem(d, IDC_IE_FIELDS);
        auto* checks = reinterpret_cast<CheckList*>(::GetWindowLongPtrW(list, GWLP_USERDATA));
        driver.Then(note);
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);  // no file name
        ::SetDlgItemTextW(d, IDC_IE_FILE, L"C:\\in.csv");
        checks->SetItemCheck(0, 0);  // no name field at all
        driver.Then(note);
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // Name part 1 shown
        checks->SetItemCheck(0, 1);
        checks->SetItemCheck(3, 0);  // no fax number
        driver.Then(note);
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
        // Moving: the first item cannot go up; a moved item keeps its state.
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
        ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_IE_FIELDS, LBN_SELCHANGE), 0);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDC_IE_UP)));
        ::SendMessageW(list, LB_SETCURSEL, 3, 0);
        ::SendMessageW(d, WM_COMMAND, IDC_IE_UP, 0);
        EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(checks->GetItemCheck(2), 0);
        // An "other" delimiter left empty falls back to the first choice.
        Choose(d, IDC_IE_FIELD_DELIMITER, 2);
        ::SetDlgItemTextW(d, IDC_IE_FIELD_OTHER, L"");
        ::SetFocus(::GetDlgItem(d, IDC_IE_FILE));
        EXPECT_EQ(::SendDlgItemMessageW(d, IDC_IE_FIELD_DELIMITER, CB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_IE_FIELD_OTHER)));
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
    Pump(300);
    EXPECT_EQ(messages, (std::vector<std::wstring>{app::Text(txt::MissingFileName), app::Text(txt::ImportNeedsName),
                                                   app::Text(txt::ImportNeedsFax)}));
}

TEST_F(DelimitedText, AnOldBookIsExportedInTheCodePageWithoutTheUtf8Box) {
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });
    ASSERT_NE(Start(Book(MakeBook(L"old.pb", L"pb", kRich))), nullptr);
    bool boxShown = true;
    std::wstring file = folder.File(L"old.csv");
    driver.Then([&](HWND d) {
        boxShown = ::IsWindowVisible(::GetDlgItem(d, IDC_IE_UTF8)) != FALSE;
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::PressButton(d, IDOK);
    });
    ExpectSummary(txt::ExportTitle);
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    EXPECT_FALSE(boxShown);
    EXPECT_NE(Read(file).find("J\xfcrgen Wei\xdf"), std::string::npos);
}

TEST_F(DelimitedText, AWriteThatFailsIsReportedAndLeavesNoHalfFile) {
    ASSERT_NE(Start(Book(MakeBook(L"rich.cpb2", L"cpb2", kRich))), nullptr);
    // The disk fills up after the first record.
    static int writes;
    writes = 0;
    test_seams::SetExportWriteHook([](HANDLE file, const std::string& bytes) {
        DWORD done = 0;
        return ++writes == 1 && ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    });
    std::wstring file = folder.File(L"full.csv");
    Write(file, "x");
    seams.Answer(IDYES);
    bool stayed = false;
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        stayed = ::IsWindowVisible(d) != FALSE;
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    test_seams::SetExportWriteHook(nullptr);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);  // no half a file
    ASSERT_EQ(seams.boxes.size(), 2u);  // the replace question, then the failure
    EXPECT_EQ(seams.boxes[1].text, app::Text(txt::FileCannotBeUsed));
}

}  // namespace

TEST_F(DelimitedText, EveryExportReadsBackAsTheSameBook) {
    ASSERT_NE(Start(L""), nullptr);
    // Values with quotes, both delimiters, line breaks, white space at
    // either end and letters of other scripts.
    const std::vector<EntryFields> latin = {
        {.name = L"North, \"Team\"", .fax = L"030 1", .organization = L"\"Best\" Corp", .phone = L"0711 1",
         .email = L"a;;b@x.test", .mailbox = L"7"},
        {.name = L"  Leading", .fax = L"+49 (30) 2", .organization = L"two\r\nlines\rand\nmore",
         .email = L"tab\there"},
        {.name = L"\u00C9lo\u00EFse M\u00FCller", .fax = L"030 3", .organization = L"\u00C7a #@#@ va\f",
         .email = L"trailing "},
    };
    const EntryFields other = {.name = L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", .fax = L"030 4",
                               .organization = L"\u0401\u043B\u043A\u0430, \"\u041E\u041E\u041E\""};
    for (bool utf8 : {true, false}) {
        std::wstring source = FreshBook(utf8 ? L"source8.cpb2" : L"sourceA.cpb2");
        for (const EntryFields& e : latin) ASSERT_EQ(Window()->model()->CreateEntry(e, false, true), StoreOutcome::kOk);
        // The code page cannot hold Hebrew or Cyrillic: those go with UTF-8 only.
        if (utf8) {
            ASSERT_EQ(Window()->model()->CreateEntry(other, false, true), StoreOutcome::kOk);
        }
        const auto original = Entries();
        ASSERT_EQ(original.size(), utf8 ? 4u : 3u);
        for (int record = 0; record < 4; ++record) {
            for (int field = 0; field < 3; ++field) {
                Options o;
                o.utf8 = utf8;
                o.recordChoice = record;
                o.recordOther = L"#@#@";
                o.fieldChoice = field;
                o.fieldOther = L";;";
                const std::wstring name = std::to_wstring(utf8) + L"-" + std::to_wstring(record) + L"-" +
                                          std::to_wstring(field);
                SCOPED_TRACE(ts::Narrow(name));
                ASSERT_TRUE(Window()->OpenPhonebookFile(source));
                const std::wstring file = folder.File(L"trip" + name + L".csv");
                Run(IDM_EXPORT, file, o);
                FreshBook(L"back" + name + L".cpb2");
                Run(IDM_IMPORT, file, o);
                EXPECT_EQ(Entries(), original);
            }
        }
    }
    EXPECT_TRUE(summaries.empty());
}

TEST_F(DelimitedText, WhatTheDelimiterBoxShowsIsUsedAndAQuoteIsRefused) {
    ASSERT_NE(Start(Book(MakeBook(L"rich.cpb2", L"cpb2", kRich))), nullptr);
    const std::wstring file = folder.File(L"typed.csv");
    std::vector<std::wstring> messages;
    auto typeAndEnter = [&](const wchar_t* delimiter, bool expectRefusal) {
        driver.Then([=, this, &messages](HWND d) {
            ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
            Choose(d, IDC_IE_FIELD_DELIMITER, 2);
            // Typed, and Enter pressed while the box still has the focus.
            ::SetDlgItemTextW(d, IDC_IE_FIELD_OTHER, delimiter);
            ::SetFocus(::GetDlgItem(d, IDC_IE_FIELD_OTHER));
            // The refusal, or the export's result.
            driver.Then([&messages](HWND box) {
                messages.push_back(ts::ItemText(box, IDC_RESULT_TEXT));
                ts::PressButton(box, IDC_RESULT_BUTTON);
            });
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
            if (expectRefusal) {
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(d, IDC_IE_FIELD_OTHER));
                ts::PressButton(d, IDCANCEL);
            }
        });
        ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
        Pump(300);
    };
    typeAndEnter(L";", false);
    EXPECT_NE(Read(file).find("Anna \"\"Nan\"\" Berg\";030 2;;;;\r\n"), std::string::npos) << Read(file);
    ::DeleteFileW(file.c_str());
    messages.clear();
    typeAndEnter(L"\"", true);
    EXPECT_EQ(messages, std::vector<std::wstring>{app::Text(txt::DelimiterHoldsQuote)});
    EXPECT_EQ(::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DelimitedText, ExportsOfOtherAddressBooksImportTheirRecipients) {
    ASSERT_NE(Start(L""), nullptr);
    struct Case {
        const wchar_t* file;
        std::vector<std::wstring> entries;  // name|fax|organization|phone|e-mail|mailbox, sorted
        std::vector<std::wstring> summary;  // empty: none
    };
    const Case cases[] = {
        // Outlook: about 90 columns; a contact without a fax number is counted.
        // (The summaries in English, as the test runs: counts read right.)
        {L"outlook.csv",
         {L"Anna Adams|+49 30 1111|Acme, Inc.|+49 30 1110|anna@acme.test|",
          L"Bert J. Brown|030 2222||0170 2|bert@brown.test|"},
         {L"One of the 3 records was not imported.", L"The record that was not imported has no fax number."}},
        // Google: typed phone pairs and several values in one field.
        {L"google.csv",
         {L"Dora Diaz|+34 91 4444|Diaz SL|0171 4|dora@diaz.test|", L"Emil Engel|089 5555||089 5550||"},
         {}},
        {L"thunderbird.csv",
         {L"Fritz F\u00FCrst|040 6666|F\u00FCrst GmbH|040 6660|fritz@fuerst.test|"},
         {L"One of the 2 records was not imported.", L"The record that was not imported has no fax number."}},
        // vCard 2.1, 3.0 and 4.0; the contact without a fax number is counted.
        {L"contacts.vcf",
         {L"Hans M\u00FCller|+49 40 7777|M\u00FCller AG|+49 40 7770|hans@mueller.test|",
          L"Ida Ivers|030 8889|Ivers, Ivers ; Partner|0172 8|ida@ivers.test|",
          L"Jonas Jahn|+49-69-9999|Jahn|+49-69-9990|jonas@jahn.test|"},
         {L"One of the 4 records was not imported.", L"The record that was not imported has no fax number."}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file));
        const size_t before = summaries.size();
        FreshBook(L"from" + std::to_wstring(n++) + L".cpb2");
        Run(IDM_IMPORT, ts::BinFolder() + L"fixtures\\exchange\\" + c.file, Options{}, !c.summary.empty());
        EXPECT_EQ(Entries(), c.entries);
        std::wstring expected;
        for (size_t i = 0; i < c.summary.size(); ++i) expected += (i ? L"\n\n" : L"") + c.summary[i];
        if (c.summary.empty()) {
            EXPECT_EQ(summaries.size(), before);
        } else if (summaries.size() == before + 1) {
            EXPECT_EQ(summaries.back(), expected);
        }
    }
}

TEST_F(DelimitedText, TheDialogShowsTheColumnsAFileNamesBeforeOk) {
    ASSERT_NE(Start(L""), nullptr);
    FreshBook(L"shown.cpb2");
    const std::wstring plain = folder.File(L"plain.csv");
    Write(plain, "Anna,030 1\r\n");
    std::wstring shown;
    bool listHidden = false, listBack = false;
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, (ts::BinFolder() + L"fixtures\\exchange\\outlook.csv").c_str());
        ts::PumpMessages(20);
        listHidden = ::IsWindowVisible(::GetDlgItem(d, IDC_IE_COLUMNS)) &&
                     !::IsWindowVisible(::GetDlgItem(d, IDC_IE_FIELDS)) &&
                     !::IsWindowVisible(::GetDlgItem(d, IDC_IE_FIELDS_LABEL));
        shown = ts::ItemText(d, IDC_IE_COLUMNS);
        ::SetDlgItemTextW(d, IDC_IE_FILE, plain.c_str());
        ts::PumpMessages(20);
        listBack = !::IsWindowVisible(::GetDlgItem(d, IDC_IE_COLUMNS)) &&
                   ::IsWindowVisible(::GetDlgItem(d, IDC_IE_FIELDS)) &&
                   ::IsWindowVisible(::GetDlgItem(d, IDC_IE_FIELDS_LABEL));
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
    Pump(300);
    EXPECT_TRUE(listHidden);
    EXPECT_TRUE(listBack);
    const std::wstring start = cvn::FormatText(app::Text(txt::ImportColumnsRead), {std::wstring(L"First Name, ")});
    EXPECT_EQ(shown.substr(0, start.size()), start) << ts::Narrow(shown);
    for (const wchar_t* column : {L"Last Name", L"Company", L"Business Fax", L"Business Phone", L"E-mail Address"}) {
        EXPECT_NE(shown.find(column), std::wstring::npos) << ts::Narrow(column);
    }
    EXPECT_EQ(shown.find(L"Notes"), std::wstring::npos);
}

TEST_F(DelimitedText, ValuesFollowTheEntryDialogsRulesAndTheOtherLanguagesHeadings) {
    ASSERT_NE(Start(L""), nullptr);
    Options nameAndFax;
    for (int i : {4, 5, 6, 7}) nameAndFax.checks.push_back({i, false});
    // What the entry dialog would not take: "|", "[" and "]" leave a name, as
    // they leave the name field; the summary counts the records so changed.
    ImportBytes("North|Team,030 1\r\n[Sales],030 2\r\nPlain,030 3\r\n", nameAndFax, L"rules.cpb2", true);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"NorthTeam", L"Plain", L"Sales"}));
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], cvn::FormatText(app::Text(txt::ImportAllImported), {3u}) + L"\n\n" +
                                cvn::FormatText(app::Text(txt::ImportCleaned), {2u}));

    // A heading in the field list's words of the other language.
    cvn::ResourceLoader hebrew;
    ASSERT_TRUE(hebrew.LoadDll(cvn::BuildTextLibraryPath(ts::BinFolder(), L"he-IL")));
    const std::string heading = ts::Narrow(hebrew.LoadStringW(txt::FieldFax) + L"," + hebrew.LoadStringW(txt::FieldName));  // UTF-8
    ImportBytes(heading + "\r\n030 4,Hebrew Heading\r\n", nameAndFax, L"heading.cpb2");
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Hebrew Heading|030 4||||"});
    EXPECT_EQ(summaries.size(), 1u);
}
