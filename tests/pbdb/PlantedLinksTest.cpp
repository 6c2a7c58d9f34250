// Links planted in a shared folder under names the library and pbtool write
// to: a new book, a recovered book and the copy kept of a damaged book are
// written only into files made new, never through a link to a file
// elsewhere, and nothing is left beside them.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>

#include "tests/harness/PlantedLink.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

namespace ts = testing_support;
using Bytes = std::vector<uint8_t>;

const Bytes kVictim = {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'};

std::wstring MakeBookWith(const std::wstring& path, const std::vector<const wchar_t*>& names) {
    MakeEmpty(path, pbcore::FileKind::Current);
    pbtool::Book book(Lib());
    EXPECT_EQ(book.Open(path, false), 0);
    for (const wchar_t* name : names) {
        pbtool::Item item = Entry(name, L"030 1");
        EXPECT_EQ(book.Add(&item), 0);
    }
    return path;
}

TEST(PlantedLinks, NewAndRecoveredBooksAreNotWrittenThroughALink) {
    ts::TempFolder books;
    const std::wstring source = MakeBookWith(books.File(L"source.cpb2"), {L"Anna", L"Bob"});
    const struct {
        const char* what;
        const wchar_t* planted;  // the name the write once went through
        std::function<bool(const std::wstring&)> write;
        std::wstring contents;
    } cases[] = {
        {"a new book", L"book.cpb2.pbnew~",
         [](const std::wstring& target) {
             pbtool::Book book(Lib());
             return book.Create(target) == 0;
         },
         L""},
        {"a recovered book", L"book.cpb2.pbnew~",
         [&](const std::wstring& target) {
             std::string output;
             const DWORD code = ts::RunAndCapture(L"pbtool.exe", L"recover \"" + source + L"\" \"" + target + L"\"", &output);
             EXPECT_EQ(code, 0u) << output;
             return code == 0;
         },
         DumpOf(source)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::TempFolder shared, elsewhere;
        const std::wstring victim = elsewhere.File(L"victim.cpb2");
        WriteBytes(victim, kVictim);
        const std::wstring target = shared.File(L"book.cpb2");
        ts::PlantedLink link(shared.File(c.planted), victim);
        ASSERT_TRUE(link.planted());

        EXPECT_TRUE(c.write(target));
        EXPECT_EQ(ReadBytes(victim), kVictim) << "written through the link";
        EXPECT_EQ(DumpOf(target), c.contents);
        EXPECT_EQ(ts::NamesIn(shared.path()), (std::vector<std::wstring>{L"book.cpb2", c.planted}));
    }
}

// The copy of a damaged book is named after the book and the time: links
// under every name of the coming seconds, to files that do not exist.
TEST(PlantedLinks, TheCopyOfADamagedBookIsNotWrittenThroughALink) {
    ts::TempFolder shared, elsewhere;
    const std::wstring path = MakeBookWith(shared.File(L"book.cpb2"), {L"Anna", L"Bob", L"Carl"});
    Bytes damaged = ReadBytes(path);
    // A bit flipped in Bob's change, which the durable mark says reached the disk.
    size_t frames = 0;
    for (size_t at = 1024; at + 8 <= damaged.size() && std::memcmp(&damaged[at], "FRM1", 4) == 0; ++frames) {
        if (frames == 2) {
            damaged[at + 30] ^= 0x40;
            break;
        }
        uint32_t length = 0;
        std::memcpy(&length, &damaged[at + 4], 4);
        at += length;
    }
    ASSERT_EQ(frames, 2u);
    WriteBytes(path, damaged);

    std::vector<std::unique_ptr<ts::PlantedLink>> links;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    FILETIME start{};
    ::SystemTimeToFileTime(&now, &start);
    for (int second = 0; second < 16; ++second) {
        ULARGE_INTEGER t{};
        t.LowPart = start.dwLowDateTime;
        t.HighPart = start.dwHighDateTime;
        t.QuadPart += second * 10000000ull;
        FILETIME at{t.LowPart, t.HighPart};
        SYSTEMTIME s{};
        ::FileTimeToSystemTime(&at, &s);
        wchar_t name[80] = {};
        std::swprintf(name, 80, L"book (damaged %04u-%02u-%02u %02u.%02u.%02u).cpb2", s.wYear, s.wMonth, s.wDay,
                      s.wHour, s.wMinute, s.wSecond);
        links.push_back(std::make_unique<ts::PlantedLink>(shared.File(name),
                                                          elsewhere.File(L"planted " + std::to_wstring(second))));
        ASSERT_TRUE(links.back()->planted());
    }

    bool damageFound = false;
    std::wstring copy;
    {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Open(path, false), 0);
        ASSERT_TRUE(book.OpenReport(&damageFound, &copy));
    }
    EXPECT_TRUE(damageFound);
    EXPECT_EQ(copy.rfind(shared.File(L"book (damaged "), 0), 0u) << ts::Narrow(copy);
    EXPECT_EQ(copy.substr(copy.size() - 8), L" 2).cpb2") << "the first name of the second is taken by a link";
    EXPECT_EQ(ReadBytes(copy), damaged);
    EXPECT_TRUE(ts::NamesIn(elsewhere.path()).empty()) << "a copy made through a link";
    EXPECT_TRUE(ts::NewFilesLeftIn(shared.path()).empty());
}

}  // namespace
}  // namespace pbdb_test
