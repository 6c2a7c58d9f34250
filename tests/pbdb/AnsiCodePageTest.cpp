// 8-bit phonebooks hold texts in the ANSI code page of the process that
// wrote them; under Wine the locale picks that code page, so this runs once
// per language (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "tests/pbdb/PbdbFixture.h"
#include "tools/pbtool/Text.h"

namespace pbdb_test {
namespace {

struct CodePageCase {
    UINT codePage;
    std::wstring name;            // representable in the code page
    std::string bytesOfFirst;     // the name's first letter in that code page
    std::vector<std::wstring> finds;
};

const CodePageCase* CaseForThisCodePage() {
    static const CodePageCase cases[] = {
        {1252, L"Jürgen Müller", "J", {L"mü", L"mu", L"jür", L"jur"}},
        {1255, L"שלום כהן", "\xF9", {L"של", L"כה"}},
    };
    for (const CodePageCase& c : cases) {
        if (c.codePage == ::GetACP()) return &c;
    }
    return nullptr;
}

TEST(AnsiCodePage, TextsRoundTripAsTheCodePagesBytesAndAreFound) {
    const CodePageCase* c = CaseForThisCodePage();
    ASSERT_NE(c, nullptr) << "no case for code page " << ::GetACP();
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"old.pb");
    MakeEmpty(path, pbcore::FileKind::Eight);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    ASSERT_FALSE(book.utf16());
    pbtool::Item item = Entry(c->name, L"+1 555 0100", c->name, L"");
    ASSERT_EQ(book.Add(&item), 0);

    // The file holds the code page's bytes, one per character.
    const std::string bytes = pbtool::ToAnsi(c->name);
    ASSERT_EQ(bytes.size(), c->name.size());
    const std::vector<uint8_t> file = ReadBytes(path);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    EXPECT_NE(std::search(file.begin(), file.end(), expected.begin(), expected.end()), file.end());
    EXPECT_EQ(bytes.substr(0, c->bytesOfFirst.size()), c->bytesOfFirst);

    pbtool::Item read;
    ASSERT_EQ(book.Find(c->name, L"+1 555 0100", &read), 0);
    EXPECT_EQ(read.name, c->name);
    EXPECT_EQ(read.extras[pbdb::kExtraOrganization], c->name);
    for (const std::wstring& fragment : c->finds) {
        std::vector<pbtool::Item> found = book.List(fragment);
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(fragment);
        EXPECT_EQ(found[0].name, c->name);
    }
    EXPECT_TRUE(book.List(L"zz").empty());
}

// UTF-16 phonebooks keep every text whatever the code page.
TEST(AnsiCodePage, UnicodeFilesDoNotDependOnIt) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"new.cpb2");
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Create(path), 0);
    pbtool::Item item = Entry(L"Łucja שלום Ελένη", L"1");
    ASSERT_EQ(book.Add(&item), 0);
    EXPECT_EQ(DumpOf(path), L"1|1|Łucja שלום Ελένη|1|||||\n");
    ASSERT_EQ(book.List(L"ελε").size(), 1u);
}

}  // namespace
}  // namespace pbdb_test
