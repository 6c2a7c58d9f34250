// Converting old phonebooks into current ones, on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "store/PhonebookDB.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/PlantedLink.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/store/StoreFixture.h"

namespace ts = testing_support;

namespace {

// Builds phonebooks in older formats with pbtool.exe, has PhonebookDB convert them on disk, and
// checks the resulting files, messages and leftovers. MakeOld produces the source book, Convert
// points a prepared store at it and runs the conversion, and Contents reads either file back as
// comparable lines. The tests use the fixture's folder and its recorded message boxes, so an
// answer must be queued before the Convert call that asks for it. Boxes pile up within a test,
// which is why later steps look at the last one.
class Conversion : public StoreFixture {
protected:
    // Takes two tool runs: one creates the file, the next adds records from a text file that stays
    // beside the book. Failures are EXPECTs that print the tool's output, because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    std::wstring MakeOld(const wchar_t* name, const wchar_t* kind, const std::vector<std::string>& lines) {
        std::wstring path = folder.File(name);
        std::string output;
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + path + L"\" " + kind, &output), 0u) << output;
        std::wstring text = path + L".lines";
        {
            // The inner block ends the stream's life, so the lines are flushed and the file is
            // closed before pbtool reads it.
            std::ofstream out(ts::Narrow(text), std::ios::binary);
            for (const auto& line : lines) out << line << "\r\n";
        }
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + text + L"\"", &output), 0u) << output;
        return path;
    }
    // Every record with every field and each group's members, ids left out.
    static std::vector<std::string> Contents(const std::wstring& path) { return ts::BookContents(path); }
    // The source is named with setPath and not opened here. Tests may call this repeatedly on one
    // store, since it is prepared again each time.
    bool Convert(PhonebookDB& db, const std::wstring& source) {
        PrepareStore(db);
        db.setPath(source);
        return db.ConvertToCurrentFormat();
    }
    static bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

// Every field at its longest where the item an editor lists would cut it.
const std::string kLongPhone = "+49 (0)711 123456-7890 ext. 1234 switchboard and night line";  // 59
// 59 counts characters: ü and ö take two bytes each in UTF-8, where the text is 61 bytes long.
const std::string kLongOrganization = "Müller, Söhne & Partner Spedition und Lagerei GmbH & Co. KG";  // 59
const std::string kLongEmail = "the.accounts.payable.department.of.muller@example-long.test";  // 59

// Joins the three long strings during start-up, so they must stay defined above it: objects like
// these are initialised in the order they appear in the file.
const std::vector<std::string> kOldBook = {
    // the group comes before its members: still converted whole
    "group;Sales",
    "group;Nordic Partners And Friends 031",
    "entry;Jürgen Weiß;030 1;Müller & Co;0711 1;jw@example.test;7",
    "entry;Anna;030 2;;;;",
    "entry;Solo;030 3;;;;",
    // Mailboxes as older programs stored them, not as the editor writes them.
    "entryraw;Five;030 4;;;;5",
    "entryraw;Letters;030 5;;;;abc",
    "entryraw;Zero;030 6;;;;0",
    "entryraw;Long;030 7;" + kLongOrganization + ";" + kLongPhone + ";" + kLongEmail + ";1234;kept aside",
    "member;Sales;Jürgen Weiß;030 1",
    "member;Sales;Anna;030 2",
    "member;Sales;Letters;030 5",
    "member;Nordic Partners And Friends 031;Anna;030 2",
    "member;Nordic Partners And Friends 031;Long;030 7",
};
// Two groups, three entry lines and four entryraw lines make 9. The five member lines link records
// that exist and add none.
const size_t kOldBookRecords = 9;

TEST_F(Conversion, CopiesEveryEntryGroupAndMemberIntoTheNewFile) {
    for (const wchar_t* kind : {L"pb", L"cpb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        std::wstring source = MakeOld((std::wstring(L"old.") + kind).c_str(), kind, kOldBook);
        std::wstring target = folder.File(L"old.cpb2");
        ::DeleteFileW(target.c_str());
        PhonebookDB db;
        ASSERT_TRUE(Convert(db, source));
        EXPECT_EQ(db.path(), target);
        EXPECT_FALSE(db.IsFileOpen());
        const std::vector<std::string> before = Contents(source);
        ASSERT_EQ(before.size(), kOldBookRecords);
        // The fixture holds what it claims: texts the editor would not write.
        for (const char* stored : {"\t5\t", "\tabc\t", "\t0\t", "\t1234\t", "\tkept aside\t"}) {
            EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                    [&](const std::string& line) { return line.find(stored) != std::string::npos; }))
                << stored;
        }
        EXPECT_EQ(Contents(target), before);
        EXPECT_TRUE(ts::NewFilesLeftIn(folder.path()).empty());
        // The new file is of the current format; the old one is as it was.
        PhonebookDB check;
        PrepareStore(check);
        ASSERT_TRUE(check.Open(target));
        EXPECT_TRUE(check.currentFormat());
        EXPECT_EQ(check.entryLimit(), 2500);
        EXPECT_EQ(Contents(source), before);
    }
}

// Works on path text alone, so it needs neither the fixture nor real files. What follows the last
// dot of the last path part is replaced; without a dot there, the extension is appended.
TEST(ConversionTarget, LiesBesideTheOldBookWithTheNewExtension) {
    // Either slash may be the last separator. Looking for forward slashes alone in
    // C:/Office/fax.books\faxbook would take the folder's dot for an extension and give
    // C:/Office/fax.cpb2.
    const struct {
        const wchar_t* source;
        const wchar_t* target;
    } cases[] = {
        {LR"(C:\Books\old.cpb)", LR"(C:\Books\old.cpb2)"},
        {LR"(C:\Books\old.pb)", LR"(C:\Books\old.cpb2)"},
        {LR"(C:\Books\old.)", LR"(C:\Books\old.cpb2)"},
        {LR"(C:\Books\old.pb.bak)", LR"(C:\Books\old.pb.cpb2)"},
        // A dot in a folder's name is no extension.
        {LR"(C:\Office\fax.books\faxbook)", LR"(C:\Office\fax.books\faxbook.cpb2)"},
        {LR"(C:\Office\fax.books\old.pb)", LR"(C:\Office\fax.books\old.cpb2)"},
        {L"C:/Office/fax.books/faxbook", L"C:/Office/fax.books/faxbook.cpb2"},
        {L"C:/Office/fax.books/old.pb", L"C:/Office/fax.books/old.cpb2"},
        {LR"(C:\Office\fax.books/faxbook)", LR"(C:\Office\fax.books/faxbook.cpb2)"},
        {L"C:/Office/fax.books\\faxbook", L"C:/Office/fax.books\\faxbook.cpb2"},
        {LR"(\\server\fax.share\faxbook)", LR"(\\server\fax.share\faxbook.cpb2)"},
        {L"C:faxbook", L"C:faxbook.cpb2"},
        {L"faxbook", L"faxbook.cpb2"},
        {L"old.pb", L"old.cpb2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConversionTargetPath(c.source), c.target) << ts::Narrow(c.source);
    }
}

TEST_F(Conversion, AnExistingTargetIsReplacedOnlyWhenTheUserAgrees) {
    std::wstring source = MakeOld(L"book.pb", L"pb", kOldBook);
    std::wstring target = folder.File(L"book.cpb2");
    // The temporary stream closes at the end of this statement, before the file is made read-only.
    // The text is no phonebook, so the final comparison can succeed only if the file was replaced.
    std::ofstream(ts::Narrow(target)) << "an older file the user keeps";

    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    PhonebookDB db;
    EXPECT_FALSE(Convert(db, source));
    // A read-only target is reported with a plain OK box; the user is not asked about replacing
    // it.
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ConvertTitle));
    EXPECT_EQ(seams.boxes[0].text, app::Text(txt::FileReadOnly));
    EXPECT_EQ(seams.boxes[0].owner, nullptr);
    // The mask keeps the button bits and drops icon and other flags, which this test leaves open.
    EXPECT_EQ(seams.boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Queued ahead of the call, because the box is answered while Convert runs.
    seams.Answer(IDCANCEL);
    EXPECT_FALSE(Convert(db, source));
    EXPECT_EQ(seams.boxes.back().text, app::Text(txt::FileExistsReplace));
    EXPECT_EQ(seams.boxes.back().flags & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    std::string kept;
    // If the file were gone, nothing would be read and kept would stay empty, failing the next
    // check.
    std::getline(std::ifstream(ts::Narrow(target)), kept);
    EXPECT_EQ(kept, "an older file the user keeps");

    seams.Answer(IDOK);
    EXPECT_TRUE(Convert(db, source));
    EXPECT_EQ(Contents(target), Contents(source));
}

// Links planted beside the target under the names the conversion once wrote
// through, to a file elsewhere.
TEST_F(Conversion, WritesNothingThroughALinkBesideTheTarget) {
    std::wstring source = MakeOld(L"old.pb", L"pb", kOldBook);
    ts::TempFolder elsewhere;
    const std::wstring victim = elsewhere.File(L"victim.cpb2");
    std::ofstream(ts::Narrow(victim), std::ios::binary) << "not yours";
    const std::wstring target = folder.File(L"old.cpb2");
    ts::PlantedLink converting(target + L".converting", victim);
    ts::PlantedLink creating(target + L".converting.pbnew~", victim);
    // Without both links in place the rest would pass while proving nothing, so the test stops
    // here.
    ASSERT_TRUE(converting.planted());
    ASSERT_TRUE(creating.planted());
    // Taken before converting, with the links already present. Adding the target and sorting gives
    // the exact folder expected afterwards: both links still there, one new book and no working
    // file.
    std::vector<std::wstring> names = ts::NamesIn(folder.path());
    names.push_back(L"old.cpb2");
    std::sort(names.begin(), names.end());

    PhonebookDB db;
    ASSERT_TRUE(Convert(db, source));
    std::string kept;
    std::getline(std::ifstream(ts::Narrow(victim), std::ios::binary), kept);
    EXPECT_EQ(kept, "not yours");
    EXPECT_EQ(Contents(target), Contents(source));
    EXPECT_EQ(ts::NamesIn(folder.path()), names);
}

TEST_F(Conversion, NothingIsConvertedThatCannotBe) {
    // A book that is current already.
    std::wstring current = MakeOld(L"new.cpb2", L"cpb2", {"entry;A;1;;;;"});
    PhonebookDB db;
    EXPECT_FALSE(Convert(db, current));

    // An old book that can only be read (another program holds it).
    std::wstring locked = MakeOld(L"locked.pb", L"pb", kOldBook);
    // Sharing is limited to reading, so while this handle is open others can read the book but an
    // attempt to open it for writing fails.
    HANDLE reader = ::CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(Convert(db, locked));
    ::CloseHandle(reader);
    EXPECT_FALSE(Exists(folder.File(L"locked.cpb2")));

    // Two groups that become one name once brackets go: the conversion fails
    // part way and leaves no file that could pass for a finished one.
    std::wstring clash = MakeOld(L"clash.pb", L"pb", {"entry;A;1;;;;", "group;Team", "group;[Team]"});
    EXPECT_FALSE(Convert(db, clash));
    EXPECT_FALSE(Exists(folder.File(L"clash.cpb2")));
    EXPECT_TRUE(ts::NewFilesLeftIn(folder.path()).empty());
    // Covers all three refusals above: each is told by the return value alone, with no box shown.
    EXPECT_TRUE(seams.boxes.empty());
}

}  // namespace
