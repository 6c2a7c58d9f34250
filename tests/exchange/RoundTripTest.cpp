// A book moved out through the export and back in through the import, both
// through the real dialog, into an empty book of the same kind: it comes
// back the same. Delimited text carries the entries; a vCard file carries
// the entries and the groups (their members by CATEGORIES, a group without
// members as a card of its own).
#include "tests/exchange/ExchangeDialogFixture.h"

#include "tests/program/TourSamples.h"

namespace ts = testing_support;

namespace {

using namespace exchange_test;

// Values that the formats must carry through: delimiters, quotes, what a
// spreadsheet takes for a formula, values at the room of their field,
// numbers written every way, and a first recipient named like columns.
const std::vector<std::string> kAwkward = {
    "entry;Fax;555 1234;Company;;;",
    "entry;=SUM(A1:A9);030-123 45;+Plus Ltd;-1;@office;1",
    "entry;'=quoted;(030) 9;'apostrophe;;;",
    "entry;North, \"Team\";030 1;\"Quoted\" & Sons, Inc.;0711 1;a,b@x.test;7",
    "entry;Back\\slash;030 2;C:\\Office;;;",
    "entry;" + std::string(31, 'N') + ";" + std::string(46, '9') + ";" + std::string(59, 'O') + ";" +
        std::string(46, '8') + ";" + std::string(59, 'e') + ";999",
    "entry;  Spaced  ;+49 (0)30 1000-0;;;;",
    "group;Team",
    "member;Team;Fax;555 1234",
    "member;Team;North, \"Team\";030 1",
    "group;Nobody yet",
};

class RoundTrip : public DelimitedText {
protected:
    struct Book {
        std::wstring name;
        const wchar_t* kind;
        std::vector<std::string> lines;  // empty: the copy of a fixture book
        std::wstring fixture;
    };
    static std::vector<Book> Books() {
        const std::wstring fixtures = ts::BinFolder() + L"fixtures\\pbdb\\";
        return {
            {L"rich.cpb2", L"cpb2", kRich, L""},
            {L"office.cpb2", L"cpb2", OfficeBook(false), L""},
            {L"office-he.cpb2", L"cpb2", OfficeBook(true), L""},
            {L"office-older.cpb", L"cpb", OfficeBook(false), L""},
            {L"office-eight.pb", L"pb", OfficeBook(false), L""},
            {L"awkward.cpb2", L"cpb2", kAwkward, L""},
            {L"earlier.cpb2", L"cpb2", {}, fixtures + L"earlier-library.cpb2"},
            {L"earlier-eight.pb", L"pb", {}, fixtures + L"earlier-library.pb"},
        };
    }
    std::wstring Made(const Book& book) {
        if (book.fixture.empty()) return MakeBook(book.name, book.kind, book.lines);
        const std::wstring path = folder.File(book.name);
        EXPECT_TRUE(::CopyFileW(book.fixture.c_str(), path.c_str(), FALSE));
        return path;
    }
    // Opens the book in the window; an older kind is kept as it is (no book
    // of the current kind of its name stands beside it, so it is offered
    // for conversion).
    void OpenKept(const std::wstring& path, const wchar_t* kind) {
        if (std::wstring(kind) != L"cpb2") driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });
        ASSERT_TRUE(Window()->OpenPhonebookFile(path));
        Pump();
        EXPECT_EQ(driver.pending(), 0u);
    }
    static std::vector<std::string> EntriesOnly(const std::vector<std::string>& contents) {
        std::vector<std::string> entries;
        for (const std::string& line : contents) {
            if (line.rfind("entry\t", 0) == 0) entries.push_back(line);
        }
        return entries;
    }
};

TEST_F(RoundTrip, EveryBookComesBackTheSameThroughDelimitedTextAndVCards) {
    ASSERT_NE(Start(L""), nullptr);
    Options all;
    all.exportAll = true;
    for (const Book& book : Books()) {
        for (const wchar_t* extension : {L".csv", L".vcf"}) {
            const bool vcard = std::wstring(extension) == L".vcf";
            SCOPED_TRACE(ts::Narrow(book.name + extension));
            const std::wstring original = Made(book);
            const std::vector<std::string> before = ts::BookContents(original);
            ASSERT_FALSE(before.empty());
            OpenKept(original, book.kind);
            const std::wstring file = folder.File(book.name + extension);
            Run(IDM_EXPORT, file, all);

            // Named so that no current book stands beside it: an older one is
            // then offered for conversion, and kept.
            const std::wstring empty = MakeBook(std::wstring(L"back-") + (vcard ? L"vcf-" : L"csv-") + book.name,
                                                book.kind);
            OpenKept(empty, book.kind);
            const size_t summariesBefore = summaries.size();
            const size_t asked = seams.boxes.size();
            const bool groups = std::any_of(before.begin(), before.end(),
                                            [](const std::string& line) { return line.rfind("group\t", 0) == 0; });
            if (vcard && groups) seams.Answer(IDYES);  // the groups the file names are made
            Run(IDM_IMPORT, file, Options{});
            EXPECT_EQ(summaries.size(), summariesBefore) << ts::Narrow(summaries.empty() ? L"" : summaries.back());
            Window()->model()->CloseBook();
            const std::vector<std::string> after = ts::BookContents(empty);
            if (vcard) {
                EXPECT_EQ(after, before);
                EXPECT_EQ(seams.boxes.size(), asked + (groups ? 1 : 0)) << "the groups were not offered";
            } else {
                EXPECT_EQ(EntriesOnly(after), EntriesOnly(before));
                EXPECT_EQ(seams.boxes.size(), asked) << "delimited text names no groups";
            }
        }
    }
}

}  // namespace
