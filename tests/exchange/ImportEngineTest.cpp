// The import engine without a window: a file's bytes and the dialog's
// choices in, the book's entries and the report out. The book here is a
// small one in memory that answers as the store does.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/ExportWriter.h"
#include "exchange/ImportEngine.h"
#include "exchange/SpreadsheetText.h"
#include "tests/exchange/MemoryBook.h"

namespace {

// The field list as the dialog opens it in import mode: name, fax,
// organization, phone, e-mail, mailbox ticked (the name parts are not).
ImportOptions ListOptions() {
    ImportOptions options;
    options.fields = {field_kind::kName,  field_kind::kFax,   field_kind::kOrganization,
                      field_kind::kPhone, field_kind::kEmail, field_kind::kMailbox};
    return options;
}

ImportReport Import(MemoryBook& book, const std::string& bytes, const ImportOptions& options = ListOptions()) {
    return ImportEngine(options, book).Run(bytes);
}

}  // namespace

// A recipient the book holds is told by its name and the number that is
// dialled, however the number is written; the editor's own export of a book
// whose numbers hold hyphens comes back as already there.
TEST(ImportEngine, TellsTheRecipientsTheBookHoldsByTheNumberDialled) {
    MemoryBook book;
    book.entries = {{.name = L"Anna", .fax = L"030-123 45"}, {.name = L"Bert", .fax = L"+49 (30) 9"}};
    const ImportReport report = Import(book,
                                       "Anna,030 12345\r\n"      // same number, other spacing
                                       "Anna,(030) 123-45\r\n"   // brackets and hyphens
                                       "Bert,+49 30 9\r\n"       // the plus is dialled, kept
                                       "Bert,49 30 9\r\n"        // without it: another number
                                       "anna,03012345\r\n"       // another name
                                       "Anna,030 12346\r\n"      // another number
                                       "Cleo,040 1\r\nCleo,040-1\r\n");  // the file's own twice
    EXPECT_EQ(report.alreadyThere, 4u);
    EXPECT_EQ(report.imported, 4u);
    EXPECT_EQ(book.Names(), (std::vector<std::wstring>{L"Anna", L"Bert", L"Bert", L"anna", L"Anna", L"Cleo"}));

    // The export of this book, read back into it: nothing doubles.
    ExportOptions written;
    written.columns = {&EntryFields::name, &EntryFields::fax, &EntryFields::organization, &EntryFields::phone,
                       &EntryFields::email, &EntryFields::mailbox};
    std::string file;
    for (const EntryFields& e : book.entries) file += ExportWriter(written).Record({e, {}});
    const size_t before = book.entries.size();
    const ImportReport again = Import(book, file);
    EXPECT_EQ(again.alreadyThere, before);
    EXPECT_EQ(book.entries.size(), before);
}

// A first line is a heading only when it is no recipient itself and the
// records below it have fax numbers where it names them.
TEST(ImportEngine, TakesAFirstLineForAHeadingOnlyWhenTheRecordsBelowFitIt) {
    struct Case {
        const char* file;
        ImportFormat format;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        // A recipient named "Fax" at the company "Company": no heading.
        {"Fax,555 1234,Company\r\nBob,555 2,Acme\r\n", ImportFormat::kDelimited, {L"Fax", L"Bob"}},
        {"Fax,555 1234,Company\r\n", ImportFormat::kDelimited, {L"Fax"}},
        {"Name,Fax,Company\r\nBob,555 2,Acme\r\n", ImportFormat::kHeading, {L"Bob"}},
        {"Company,Name,Fax\r\nAcme,Bob,555 2\r\n", ImportFormat::kHeading, {L"Bob"}},
        // Names its columns, but below it the fax column holds no number:
        // read by the field list (and nothing there is a recipient either).
        {"Name,Fax\r\nBob,none\r\nEve,none\r\n", ImportFormat::kNone, {}},
        // A heading alone: nothing to read, and no recipient is made of it.
        {"Name,Fax\r\n", ImportFormat::kHeading, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryBook book;
        const ImportReport report = Import(book, c.file);
        EXPECT_EQ(report.format, c.format);
        EXPECT_EQ(book.Names(), c.names);
    }
}

// What is no recipient is not made one: a fax number needs a digit, and a
// file of none of the formats the import reads imports nothing.
TEST(ImportEngine, ImportsNothingThatIsNotARecipient) {
    struct Case {
        std::string file;
        ImportFormat format;
        unsigned invalid;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {"Anna,-\r\nBert,()\r\nCleo,n/a\r\nDora,+\r\nEmil,030 1\r\n", ImportFormat::kDelimited, 4, {L"Emil"}},
        // A number whose digits lie past its field's room, in quotes that keep its spaces.
        {"Fred,\"" + std::string(50, ' ') + "1\"\r\nGina,040 2\r\n", ImportFormat::kDelimited, 1, {L"Gina"}},
        // Notes, a program's settings: no line is a recipient.
        {"Remember to call the bank.\r\nwidth=200\r\n[Window]\r\n", ImportFormat::kNone, 3, {}},
        // A workbook (a ZIP archive) picked by mistake: not read as text,
        // though a line of it looks like a recipient; a picture ends at its
        // first zero byte, as text does, and nothing before it is one.
        {"PK\x03\x04\x14\x06\x08[Content_Types].xml\x01\x02,030 1\r\n", ImportFormat::kNone, 0, {}},
        {std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16), ImportFormat::kNone, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryBook book;
        const ImportReport report = Import(book, c.file);
        EXPECT_EQ(report.format, c.format);
        EXPECT_EQ(report.invalid, c.invalid);
        EXPECT_EQ(book.Names(), c.names);
    }
}

// Every record is accounted for once, each by its reason.
TEST(ImportEngine, CountsEveryRecordByWhatBecameOfIt) {
    MemoryBook book(4);
    book.entries = {{.name = L"Held", .fax = L"01"}};
    // An 8-bit book whose code page has no Greek.
    book.canHold = [](std::wstring_view text) {
        return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x370 && c < 0x400; });
    };
    const ImportReport report = Import(book,
                                       "Held,01\r\n"                          // already there
                                       "\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1,02\r\n"  // Greek
                                       ",03\r\n"                              // no name
                                       "Bad,03x\r\n"                          // a letter in the fax
                                       "Box,04,,,,12a\r\n"                    // a letter in the mailbox
                                       "One,05\r\nTwo,06\r\nThree,07\r\nFour,08\r\n"  // the book takes three
                                       "[Team] Lead,09\r\n");                 // cleaned, but over the limit
    EXPECT_EQ(report.read, 10u);
    EXPECT_EQ(report.imported, 3u);
    EXPECT_EQ(report.alreadyThere, 1u);
    EXPECT_EQ(report.notInCodePage, 1u);
    EXPECT_EQ(report.invalid, 3u);
    EXPECT_EQ(report.overLimit, 2u);
    EXPECT_EQ(report.notImported(), report.alreadyThere + report.notInCodePage + report.invalid + report.overLimit);
    EXPECT_EQ(book.Names(), (std::vector<std::wstring>{L"Held", L"One", L"Two", L"Three"}));
}

// A book that refuses a change (a full disk) ends the import there; what
// came before stays.
TEST(ImportEngine, EndsWhereTheBookRefusesAChange) {
    MemoryBook book;
    book.refuseAfter = 2;
    const ImportReport report = Import(book, "A,01\r\nB,02\r\nC,03\r\nD,04\r\n");
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.read, 3u);
    EXPECT_EQ(book.Names(), (std::vector<std::wstring>{L"A", L"B"}));
}

// A spreadsheet runs what starts like a formula: the export writes such a
// name, organization or e-mail behind an apostrophe, in quotes, and the
// import takes the apostrophe off again. Numbers are written as they are.
TEST(ImportEngine, ValuesGuardedFromSpreadsheetsComeBackAsTheyWere) {
    const EntryFields risky = {.name = L"=HYPERLINK(\"http://x.test\")", .fax = L"+49 30 1", .organization = L"+Plus",
                               .phone = L"-5", .email = L"@home", .mailbox = L""};
    ExportOptions options;
    options.columns = {&EntryFields::name, &EntryFields::fax, &EntryFields::organization, &EntryFields::phone,
                       &EntryFields::email, &EntryFields::mailbox};
    const std::string line = ExportWriter(options).Record({risky, {}});
    EXPECT_EQ(line, "\"'=HYPERLINK(\"\"http://x.test\"\")\",+49 30 1,\"'+Plus\",-5,\"'@home\",\r\n");
    MemoryBook book;
    Import(book, line);
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0], risky);

    struct Case {
        const wchar_t* value;
        const wchar_t* guarded;
    };
    const Case cases[] = {{L"=1+1", L"'=1+1"}, {L"+1", L"'+1"},   {L"-1", L"'-1"},  {L"@SUM(A1)", L"'@SUM(A1)"},
                          {L"\tx", L"'\tx"},   {L"\rx", L"'\rx"}, {L"Anna", L"Anna"}, {L"'quoted", L"'quoted"},
                          {L"'=1", L"''=1"},   {L"''+x", L"'''+x"}, {L"'", L"'"},     {L"", L""}};
    for (const Case& c : cases) {
        EXPECT_EQ(GuardedFromFormula(c.value), c.guarded);
        EXPECT_EQ(UnguardedFromFormula(c.guarded), c.value);
    }
}
