// Converting an old phonebook from the main window: the user's answer to the
// prompt, checked in the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "resources/ConvertPhonebookRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted by the file system's listing.
// Every field used, and a group with members.
const std::vector<std::string> kOldBook = {
    "entry;Cleo;030 3;Acme;0711 1;cleo@acme.test;7",
    "entry;Anna;030 1;;;;",
    "entry;Bert;030 2;Berta GmbH;;bert@berta.test;12",
    "group;Sales",
    "member;Sales;Anna;030 1",
    "member;Sales;Cleo;030 3",
};

class ConversionCommand : public ProgramFixture {};

TEST_F(ConversionCommand, AnOldBookWithoutExtensionInADottedFolderIsConvertedBesideItself) {
    const std::wstring books = folder.File(L"fax.books");
    ASSERT_TRUE(::CreateDirectoryW(books.c_str(), nullptr));
    const std::wstring old = MakeBook(L"fax.books\\faxbook", L"pb", kOldBook);
    const std::wstring target = books + L"\\faxbook.cpb2";
    const std::vector<std::string> contents = ts::BookContents(old);
    ASSERT_EQ(contents.size(), 4u);
    const std::string bytes = ReadAll(old);
    const std::vector<std::wstring> parentBefore = ts::NamesIn(folder.path());
    ASSERT_EQ(ts::NamesIn(books), std::vector<std::wstring>{L"faxbook"});

    std::wstring promptCaption;
    bool promptExplains = false;
    driver.Then([&](HWND prompt) {
        promptCaption = ts::TextOf(prompt);
        promptExplains = ::GetDlgItem(prompt, IDC_CONVERT_MESSAGE) != nullptr;
        ts::PressButton(prompt, IDYES);
    });
    ASSERT_NE(Start(Book(old)), nullptr);
    EXPECT_EQ(driver.pending(), 0u) << "no conversion prompt";
    EXPECT_EQ(promptCaption, app::Text(txt::ConvertTitle));
    EXPECT_TRUE(promptExplains);
    EXPECT_EQ(Window()->currentPath(), target);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(Close());

    EXPECT_EQ(ts::NamesIn(books), (std::vector<std::wstring>{L"faxbook", L"faxbook.cpb2"}));
    EXPECT_EQ(ts::BookContents(target), contents);
    EXPECT_EQ(ts::NamesIn(folder.path()), parentBefore) << "written outside the book's folder";
    EXPECT_EQ(ReadAll(old), bytes) << "the old book was changed";
}

}  // namespace
