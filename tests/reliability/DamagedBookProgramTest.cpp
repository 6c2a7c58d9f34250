// The program started on a book damaged in the middle of its log: the list
// shows everything written before the damage, and one warning over the main
// window names the book and the copy kept of the file as it was. Opened
// again, the book is whole and nothing more is said.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DamagedBookInTheProgram : public ProgramFixture {
protected:
    // Customers.cpb2, one change a line; the third one (Cleo) gets a flipped
    // bit. The damaged file's bytes.
    std::string MakeDamagedBook(const std::wstring& path) {
        MakeBookAt(path, L"cpb2");
        for (const char* line : {"entry;Anna;01;;;;", "entry;Bert;02;;;;", "entry;Cleo;03;;;;", "entry;Dora;04;;;;",
                                 "group;Crew", "member;Crew;Dora;04"}) {
            const std::wstring one = folder.File(L"one.txt");
            std::ofstream(ts::Narrow(one), std::ios::binary) << line << "\n";
            EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + one + L"\""), 0u);
            ::DeleteFileW(one.c_str());
        }
        std::string bytes = ReadAll(path);
        size_t frame = 1024;
        for (int i = 0; i < 3; ++i) {
            uint32_t length = 0;
            std::memcpy(&length, bytes.data() + frame + 4, 4);
            frame += length;
        }
        bytes[frame + 30] ^= 0x40;
        std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
        return bytes;
    }
};

TEST_F(DamagedBookInTheProgram, ListsWhatCameBeforeAndSaysOnceWhereTheRestIsKept) {
    const std::wstring path = folder.File(L"Customers.cpb2");
    const std::string bytes = MakeDamagedBook(path);

    ASSERT_NE(Start(Book(path)), nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Anna", L"Bert"}));
    ASSERT_EQ(seams.boxes.size(), 1u);
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(folder.File(L"Customers (damaged *).cpb2").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no copy beside the book";
    ::FindClose(find);
    const std::wstring copy = folder.File(found.cFileName);
    EXPECT_EQ(ReadAll(copy), bytes);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::DamagedBookKept), {path, copy}));
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::DamagedBookTitle));
    EXPECT_EQ(seams.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING | app::MessageBoxReading()));
    EXPECT_NE(seams.boxes[0].owner, nullptr);

    // Opened again: whole, nothing said; and it takes changes as any book.
    ASSERT_TRUE(Window()->OpenPhonebookFile(path));
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Anna", L"Bert"}));
    EXPECT_TRUE(Close());
    std::string check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + path + L"\"", &check), 0u) << check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + copy + L"\"", &check), 2u) << check;
}

// Shared with the window (read-only, as the fax client shares books): the
// window can keep nothing aside, so it says once which book it shows only in
// part and what can keep the rest; the file is left as it is.
TEST_F(DamagedBookInTheProgram, SharedItSaysOnceThatOnlyPartIsShownAndWhatToDo) {
    const std::wstring path = folder.File(L"Customers.cpb2");
    const std::string bytes = MakeDamagedBook(path);

    ASSERT_NE(Start(Book(path) + L" -^ \"1\""), nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Anna", L"Bert"}));
    Pump(2500);  // the window's looks at the book say nothing more
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::DamagedBookShownInPart), {path}));
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::DamagedBookTitle));
    EXPECT_EQ(seams.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING | app::MessageBoxReading()));
    EXPECT_NE(seams.boxes[0].owner, nullptr);
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadAll(path), bytes);
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(folder.File(L"Customers (damaged *).cpb2").c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "a copy of a book that was only read";
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

}  // namespace
