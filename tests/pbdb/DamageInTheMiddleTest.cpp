// Damage in the middle of a book's log (a flipped bit, a change lost whole,
// a change that breaks the rules, the last change the disk had unreadable):
// the book opens with every change before the damage. Opened for writing,
// the file as it was is kept in a copy beside it before anything is written,
// and the open says so; pbtool check reports the loss and pbtool recover
// brings back what the copy still holds. The unfinished end of a group that
// a crash cut short is no damage: no copy, and its changes never come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "pbdb/core/Codec.h"
#include "pbdb/core/DurableMark.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;
using Bytes = std::vector<uint8_t>;

// Where each frame starts: the snapshot, then one per change.
std::vector<size_t> FrameStarts(const Bytes& b) {
    std::vector<size_t> starts;
    for (size_t at = pbcore::kLogStart; at + 8 <= b.size() && std::memcmp(&b[at], "FRM1", 4) == 0;) {
        starts.push_back(at);
        uint32_t length = 0;
        std::memcpy(&length, &b[at + 4], 4);
        at += length;
    }
    return starts;
}

// Each record of a dump as its name, a group's with its number of members; sorted.
std::vector<std::wstring> Names(const std::wstring& dump) {
    std::vector<std::wstring> names;
    for (size_t start = 0; start < dump.size();) {
        const size_t end = dump.find(L'\n', start);
        const std::wstring line = dump.substr(start, end - start);
        start = end + 1;
        const size_t a = line.find(L'|');
        const size_t b = line.find(L'|', a + 1);
        const size_t c = line.find(L'|', b + 1);
        std::wstring name = line.substr(b + 1, c - b - 1);
        if (line.substr(a + 1, b - a - 1) == L"2") {
            size_t members = 0;
            for (size_t at = line.find(L" m"); at != std::wstring::npos; at = line.find(L" m", at + 1)) ++members;
            name += L"+" + std::to_wstring(members);
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The book every case damages: Anna, Bob, the group Team, Anna joins Team,
// Carl, Dora, one flushed change each; with `unfinishedGroup`, a group of
// three adds follows (Eve, Finn, Gus) whose end never came: the handle was
// closed first, as when the program dies.
struct Made {
    Bytes bytes;
    std::vector<size_t> frames;
    std::vector<std::vector<std::wstring>> namesAfter;  // [k]: after the first k changes
};

Made MakeBook(const testing_support::TempFolder& dir, FileKind kind, bool unfinishedGroup) {
    Made made;
    const std::wstring path = dir.File(std::wstring(L"made.") + KindName(kind));
    MakeEmpty(path, kind);
    {
        pbtool::Book book(Lib());
        EXPECT_EQ(book.Open(path, false), 0);
        pbtool::Item anna = Entry(L"Anna", L"1");
        pbtool::Item bob = Entry(L"Bob", L"2");
        pbtool::Item team = Group(L"Team");
        pbtool::Item carl = Entry(L"Carl", L"3");
        pbtool::Item dora = Entry(L"Dora", L"4");
        for (pbtool::Item* item : {&anna, &bob, &team}) EXPECT_EQ(book.Add(item), 0);
        EXPECT_EQ(book.AddMember(static_cast<uint16_t>(team.id), static_cast<uint16_t>(anna.id)), 0);
        for (pbtool::Item* item : {&carl, &dora}) EXPECT_EQ(book.Add(item), 0);
        if (unfinishedGroup) {
            book.BeginChanges();
            for (const wchar_t* name : {L"Eve", L"Finn", L"Gus"}) {
                pbtool::Item item = Entry(name, L"5");
                EXPECT_EQ(book.Add(&item), 0);
            }
        }
    }
    made.bytes = ReadBytes(path);
    made.frames = FrameStarts(made.bytes);
    const std::wstring cut = dir.File(std::wstring(L"cut.") + KindName(kind));
    for (size_t k = 0; k < made.frames.size(); ++k) {
        const size_t end = k + 1 < made.frames.size() ? made.frames[k + 1] : made.bytes.size();
        WriteBytes(cut, Bytes(made.bytes.begin(), made.bytes.begin() + end));
        made.namesAfter.push_back(Names(DumpOf(cut)));
    }
    ::DeleteFileW(path.c_str());
    ::DeleteFileW(cut.c_str());
    return made;
}

Bytes Flipped(Bytes b, size_t at) {
    b[at] ^= 0x40;
    return b;
}

Bytes Zeroed(Bytes b, size_t from, size_t to) {
    std::fill(b.begin() + from, b.begin() + to, 0);
    return b;
}

// Change `change` replaced by one with a good checksum that makes Team list
// an entry that does not exist.
Bytes Forged(const Made& made, FileKind kind, size_t change) {
    const size_t at = made.frames[change];
    const size_t end = made.frames[change + 1];
    pbcore::Frame frame;
    size_t length = 0;
    EXPECT_EQ(pbcore::DecodeFrame(made.bytes.data() + at, end - at, kind, &frame, &length),
              pbcore::FrameStatus::kOk);
    frame.ops.at(0).record.members = {99};
    const Bytes forged = pbcore::EncodeFrame(frame, kind);
    Bytes b(made.bytes.begin(), made.bytes.begin() + at);
    b.insert(b.end(), forged.begin(), forged.end());
    b.insert(b.end(), made.bytes.begin() + end, made.bytes.end());
    return b;
}

struct Case {
    const char* what;
    bool unfinishedGroup;
    std::function<Bytes(const Made&, FileKind)> damage;
    size_t readable;                       // changes read in order
    bool damaged;                          // damage in the middle: a copy is kept
    std::vector<std::wstring> recovered;   // what pbtool recover makes of the copy
};

class DamageInTheMiddle : public testing::TestWithParam<FileKind> {};

TEST_P(DamageInTheMiddle, OpensWithWhatCameBeforeAndKeepsTheRestInACopy) {
    const FileKind kind = GetParam();
    const std::vector<Case> cases = {
        {"a flipped bit in a change", false,
         [](const Made& m, FileKind) { return Flipped(m.bytes, m.frames[2] + 30); }, 1, true,
         {L"Anna", L"Carl", L"Dora", L"Team+1"}},
        {"a change lost whole", false,
         [](const Made& m, FileKind) {
             Bytes b(m.bytes.begin(), m.bytes.begin() + m.frames[2]);
             b.insert(b.end(), m.bytes.begin() + m.frames[3], m.bytes.end());
             return b;
         },
         1, true, {L"Anna", L"Carl", L"Dora", L"Team+1"}},
        {"a change that breaks the rules", false, [](const Made& m, FileKind k) { return Forged(m, k, 4); }, 3, true,
         {L"Anna", L"Bob", L"Carl", L"Dora", L"Team+0"}},
        {"the last change unreadable, which the mark says reached the disk", false,
         [](const Made& m, FileKind) { return Flipped(m.bytes, m.frames[6] + 30); }, 5, true,
         {L"Anna", L"Bob", L"Carl", L"Team+1"}},
        {"an unfinished group: changes whole behind one never written", true,
         [](const Made& m, FileKind) { return Zeroed(m.bytes, m.frames[8], m.frames[9]); }, 7, false, {}},
        {"an unfinished group in a file without a mark, as the earlier library left them", true,
         [](const Made& m, FileKind) {
             Bytes b = Zeroed(m.bytes, m.frames[8], m.frames[9]);
             for (int slot = 0; slot < 2; ++slot) {
                 const size_t at = slot * pbcore::kSlotSize + pbcore::kMarkOffset;
                 b = Zeroed(b, at, at + pbcore::kMarkBytes);
             }
             return b;
         },
         7, true, {L"Anna", L"Bob", L"Carl", L"Dora", L"Eve", L"Gus", L"Team+1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder dir;
        const Made made = MakeBook(dir, kind, c.unfinishedGroup);
        ASSERT_EQ(made.frames.size(), c.unfinishedGroup ? 10u : 7u);
        const Bytes damaged = c.damage(made, kind);
        const std::wstring name = std::wstring(L"book.") + KindName(kind);
        const std::wstring path = dir.File(name);
        WriteBytes(path, damaged);
        const std::vector<std::wstring>& before = made.namesAfter[c.readable];

        // Read only: the changes before the damage, nothing written, nothing kept.
        bool damageFound = !c.damaged;
        std::wstring copy = L"none yet";
        {
            pbtool::Book book(Lib());
            ASSERT_EQ(book.Open(path, true), 0);
            ASSERT_TRUE(book.OpenReport(&damageFound, &copy));
        }
        EXPECT_EQ(damageFound, c.damaged);
        EXPECT_EQ(copy, L"");
        EXPECT_EQ(Names(DumpOf(path)), before);
        EXPECT_EQ(ReadBytes(path), damaged);
        EXPECT_EQ(testing_support::NamesIn(dir.path()), std::vector<std::wstring>{name});

        // For writing: a copy of the file as it was first, when damaged; then a change.
        {
            pbtool::Book book(Lib());
            ASSERT_EQ(book.Open(path, false), 0);
            ASSERT_TRUE(book.OpenReport(&damageFound, &copy));
            pbtool::Item hal = Entry(L"Hal", L"6");
            EXPECT_EQ(book.Add(&hal), 0);
        }
        EXPECT_EQ(damageFound, c.damaged);
        std::vector<std::wstring> after = before;
        after.push_back(L"Hal");
        std::sort(after.begin(), after.end());
        EXPECT_EQ(Names(DumpOf(path)), after) << "what lay behind the break came back";
        {
            pbtool::Book book(Lib());
            ASSERT_EQ(book.Open(path, false), 0);
            bool again = true;
            std::wstring none;
            ASSERT_TRUE(book.OpenReport(&again, &none));
            EXPECT_FALSE(again) << "the damage is still there at the next open";
        }
        if (!c.damaged) {
            EXPECT_EQ(copy, L"");
            EXPECT_EQ(testing_support::NamesIn(dir.path()), std::vector<std::wstring>{name});
            continue;
        }
        ASSERT_EQ(copy.rfind(dir.path() + L"\\book (damaged ", 0), 0u) << testing_support::Narrow(copy);
        EXPECT_EQ(copy.substr(copy.size() - name.size() + 4), name.substr(4)) << "the book's extension";
        EXPECT_EQ(ReadBytes(copy), damaged);
        EXPECT_EQ(testing_support::NamesIn(dir.path()).size(), 2u);

        std::string output;
        EXPECT_EQ(testing_support::RunAndCapture(L"pbtool.exe", L"check \"" + copy + L"\"", &output), 2u) << output;
        EXPECT_NE(output.find("damaged: the log breaks"), std::string::npos) << output;
        const std::wstring recovered = dir.File(L"recovered." + name.substr(5));
        EXPECT_EQ(testing_support::RunAndCapture(L"pbtool.exe", L"recover \"" + copy + L"\" \"" + recovered + L"\"",
                                                 &output),
                  2u)
            << output;
        EXPECT_NE(output.find("\nnot "), std::string::npos) << "nothing said to be lost\n" << output;
        EXPECT_EQ(Names(DumpOf(recovered)), c.recovered) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamageInTheMiddle, testing::Values(FileKind::Current, FileKind::Eight),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             const wchar_t* name = KindName(info.param);
                             return std::string(name, name + wcslen(name));
                         });

}  // namespace
}  // namespace pbdb_test
