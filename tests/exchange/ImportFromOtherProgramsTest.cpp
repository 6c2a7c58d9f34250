// What users bring from other programs and from this one, through the real
// dialog on real books: each record comes in whole and once, and what is
// not a recipient comes in not at all. The book is checked whole after each
// run: what the import did not add is as it was.
#include "tests/exchange/ExchangeDialogFixture.h"

#include "shell/util/TextFormat.h"

namespace ts = testing_support;

namespace {

using namespace exchange_test;

class ImportFromOtherPrograms : public DelimitedText {
protected:
    // Runs the import of `file` and expects a result window instead of the
    // dialog closing; its text is returned and the dialog cancelled.
    std::wstring ImportRefused(const std::wstring& file) {
        std::wstring said;
        bool stayed = false;
        driver.Then([&](HWND d) {
            ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
            driver.Then([&](HWND box) {
                said = ts::ItemText(box, IDC_RESULT_TEXT);
                ts::PressButton(box, IDC_RESULT_BUTTON);
            });
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
            stayed = ::IsWindow(d) && ::IsWindowVisible(d);
            ts::PressButton(d, IDCANCEL);
        });
        ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
        Pump(300);
        EXPECT_TRUE(stayed) << "the dialog closed";
        return said;
    }
};

// The editor's own export of a book whose fax numbers hold hyphens,
// imported back into the book: every entry is already there, none doubles.
TEST_F(ImportFromOtherPrograms, TheEditorsOwnExportComesBackAsAlreadyThere) {
    const std::wstring book = MakeBook(L"hyphens.cpb2", L"cpb2",
                                       {"entry;Anna Adams;030-123-45;Acme;0711-1;anna@acme.test;7",
                                        "entry;Bert Brown;+49 (30) 98-76;;;;", "group;Sales"});
    ASSERT_NE(Start(Book(book)), nullptr);
    const std::vector<std::string> before = ts::BookContents(book);
    const std::wstring file = folder.File(L"own.csv");
    Run(IDM_EXPORT, file, Options{});
    Run(IDM_IMPORT, file, Options{}, true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], L"2 of 2 records were not imported.\n\n"
                            L"2 of the 2 records that were not imported were already in the phonebook.");
    Window()->model()->CloseBook();
    EXPECT_EQ(ts::BookContents(book), before);
}

// An 8-bit book (kept as it was at the conversion prompt) reads a UTF-8
// file without a mark as UTF-8, as any book does; a recipient whose letters
// its code page cannot keep is not stored garbled but counted, with what to
// do about it.
TEST_F(ImportFromOtherPrograms, AnEightBitBookReadsUtf8AndCountsWhatItCannotKeep) {
    const std::wstring book = MakeBook(L"eight.pb", L"pb", {"entry;Held;01;;;;"});
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });  // keep the old file
    ASSERT_NE(Start(Book(book)), nullptr);
    const std::wstring file = folder.File(L"utf8.csv");
    // Two Greek names that a code page would turn into the same look-alikes.
    Write(file, "J\xc3\xbcrgen Wei\xc3\x9f,030 1\r\n"
                "\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1,030 2\r\n"
                "\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb5,030 3\r\n");
    Options o;
    o.utf8 = false;  // the box is not shown for this book
    Run(IDM_IMPORT, file, o, true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0],
              cvn::FormatText(app::Text(txt::ImportNotImported), {2u, 3u}) + L"\n\n" +
                  cvn::FormatText(app::Text(txt::ImportNotInCodePage), {2u, 2u}));
    Window()->model()->CloseBook();
    EXPECT_EQ(ts::BookContents(book), (std::vector<std::string>{"entry\tHeld\t01\t\t\t\t\t\t|",
                                                                 "entry\tJ\xc3\xbcrgen Wei\xc3\x9f\t030 1\t\t\t\t\t\t|"}));
}

// A file the import reads as none of its formats imports nothing, says
// which formats it reads, and leaves the dialog open for another file; so
// does a file far larger than a book could take, before it is read.
TEST_F(ImportFromOtherPrograms, AFileOfNoFormatOrFarTooLargeImportsNothingAndSaysWhy) {
    const std::wstring book = MakeBook(L"kept.cpb2", L"cpb2", {"entry;Held;01;;;;"});
    ASSERT_NE(Start(Book(book)), nullptr);
    const std::vector<std::string> before = ts::BookContents(book);

    const std::wstring notes = folder.File(L"notes.txt");
    Write(notes, "Call the bank on Monday.\r\nwidth=200\r\n");
    EXPECT_EQ(ImportRefused(notes), cvn::FormatText(app::Text(txt::ImportNoFormat), {notes}));

    const std::wstring workbook = folder.File(L"contacts.xlsx");
    Write(workbook, std::string("PK\x03\x04\x14\x00\x06\x00", 8) + std::string(2000, '\x01'));
    EXPECT_EQ(ImportRefused(workbook), cvn::FormatText(app::Text(txt::ImportNoFormat), {workbook}));

    const std::wstring huge = folder.File(L"huge.csv");
    {
        HANDLE file = ::CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size{};
        size.QuadPart = static_cast<LONGLONG>(kLargestImportFile) + 1;
        ::SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
        ::CloseHandle(file);
    }
    EXPECT_EQ(ImportRefused(huge), cvn::FormatText(app::Text(txt::ImportTooLarge),
                                                   {huge, static_cast<unsigned>(kLargestImportFile >> 20), 2500u}));
    Window()->model()->CloseBook();
    EXPECT_EQ(ts::BookContents(book), before);
}

// An address book exported as LDIF: its people come in, its lists (and
// entries without a fax number) do not, and the lists may become groups.
TEST_F(ImportFromOtherPrograms, AnLdifExportBringsItsPeopleAndOffersItsListsAsGroups) {
    const std::wstring book = MakeBook(L"ldif.cpb2", L"cpb2");
    ASSERT_NE(Start(Book(book)), nullptr);
    const std::wstring file = folder.File(L"people.ldif");
    Write(file,
          "version: 1\r\n"
          "dn: cn=Anna Adams,mail=anna@acme.test\r\n"
          "objectclass: top\r\nobjectclass: person\r\nobjectclass: inetOrgPerson\r\n"
          "cn: Anna Adams\r\nfacsimiletelephonenumber: +49 30 1111\r\no: Acme\r\nmail: anna@acme.test\r\n"
          "mozillaCustom1: custom\r\n\r\n"
          "dn: cn=Bert Brown\r\nobjectclass: person\r\ncn: Bert Brown\r\ntelephoneNumber: 1\r\n\r\n"
          "dn: cn=Sales\r\nobjectclass: top\r\nobjectclass: groupOfNames\r\ncn: Sales\r\n"
          "member: cn=Anna Adams,mail=anna@acme.test\r\nmember: cn=Bert Brown\r\n\r\n");
    seams.Answer(IDYES);  // make the file's lists into groups
    Run(IDM_IMPORT, file, Options{}, true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], L"One of the 2 records was not imported.\n\n"
                            L"The record that was not imported has no fax number.");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ImportGroupsQuestionOne), {L"Sales"}));
    Window()->model()->CloseBook();
    EXPECT_EQ(ts::BookContents(book),
              (std::vector<std::string>{"entry\tAnna Adams\t+49 30 1111\tAcme\t\t\t\tanna@acme.test\t|",
                                        "group\tSales\t\t\t\t\t\t\t| Anna Adams/+49 30 1111"}));
}

// The export says which entries it writes, and how many, before OK and
// after it: those the list shows (a search narrows it) or all of the book.
TEST_F(ImportFromOtherPrograms, TheExportSaysWhichEntriesItWritesAndHowMany) {
    ASSERT_NE(Start(Book(MakeBook(L"rich.cpb2", L"cpb2", kRich))), nullptr);
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"anna");
    Pump();
    std::wstring listed, all;
    driver.Then([&](HWND d) {
        listed = ts::ItemText(d, IDC_IE_EXPORT_LISTED);
        all = ts::ItemText(d, IDC_IE_EXPORT_ALL);
        EXPECT_EQ(::IsDlgButtonChecked(d, IDC_IE_EXPORT_LISTED), BST_CHECKED);
        ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    EXPECT_EQ(listed, L"The one entry the list shows");
    EXPECT_EQ(all, L"All 3 entries of the phonebook");

    const std::wstring one = folder.File(L"one.csv"), every = folder.File(L"every.csv");
    Run(IDM_EXPORT, one, Options{});
    Options allOfThem;
    allOfThem.exportAll = true;
    Run(IDM_EXPORT, every, allOfThem);
    EXPECT_EQ(Read(one), "\"Anna \"\"Nan\"\" Berg\",030 2,,,,\r\n");
    const std::string written = Read(every);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
    EXPECT_EQ(exportResults, (std::vector<std::wstring>{L"One entry was exported to \"" + one + L"\".",
                                                        L"3 entries were exported to \"" + every + L"\"."}));
}

}  // namespace
