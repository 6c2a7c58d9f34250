// Links planted in a shared folder beside the file the user chooses, under
// the names Save As and New once wrote through, to a file elsewhere: the
// chosen file is written and the file elsewhere stays as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/harness/PlantedLink.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlantedLinks : public ProgramFixture {};

TEST_F(PlantedLinks, SaveAsAndNewWriteOnlyTheChosenFile) {
    const std::wstring book = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(book)), nullptr);
    const std::vector<std::string> listed = ToolList(book);
    const struct {
        const char* what;
        const wchar_t* planted;
        WORD key;
        std::vector<std::string> contents;
    } cases[] = {
        {"save as", L"chosen.cpb2.saving~", 'S', listed},
        {"new phonebook", L"chosen.cpb2.pbnew~", 'N', {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders of the fixture's: the book chosen stays open until the end.
        const std::wstring shared = folder.File(L"shared " + std::to_wstring(++n));
        const std::wstring elsewhere = folder.File(L"elsewhere " + std::to_wstring(n));
        ASSERT_TRUE(::CreateDirectoryW(shared.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(elsewhere.c_str(), nullptr));
        const std::wstring victim = elsewhere + L"\\victim.cpb2";
        std::ofstream(ts::Narrow(victim), std::ios::binary) << "not yours";
        const std::wstring chosen = shared + L"\\chosen.cpb2";
        ts::PlantedLink link(shared + L"\\" + c.planted, victim);
        ASSERT_TRUE(link.planted());

        seams.boxes.clear();
        seams.ChooseFile(chosen);
        Key(c.key, true);
        EXPECT_TRUE(seams.boxes.empty());  // nothing to say
        EXPECT_EQ(Window()->currentPath(), chosen);
        EXPECT_EQ(ReadAll(victim), "not yours") << "written through the link";
        EXPECT_EQ(ToolList(chosen), c.contents);
        EXPECT_EQ(ts::NamesIn(shared), (std::vector<std::wstring>{L"chosen.cpb2", c.planted}));
    }
}

}  // namespace
