// A write torn at any byte: every change is replayed onto the file as it was
// before, cut at every byte of every write it made. Each such file must open
// and hold the state before the change until the change's own frame is
// whole, and the state after it from then on (a compaction's later writes
// included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "pbdb/core/Codec.h"
#include "tests/pbdb/PbdbFixture.h"
#include "tests/pbdb/WriteRecorder.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;

struct Cuts {
    size_t images = 0;
    size_t writes = 0;
};

// Checks every cut of `writes` made on `before`: a file that opens with the
// state before until the first write is whole, and the state after from then on.
void ExpectEveryCutOpens(const std::vector<uint8_t>& before, const std::vector<FileWrite>& writes,
                         const std::wstring& stateBefore, const std::wstring& stateAfter,
                         const std::wstring& scratch, Cuts* cuts) {
    bool frameWhole = false;
    for (size_t w = 0; w < writes.size(); ++w) {
        const size_t length = writes[w].bytes.size();
        for (size_t k = 0; k <= length; ++k) {
            if (writes[w].truncation && k > 0) break;
            WriteBytes(scratch, Replay(before, writes, w + 1, k));
            const bool whole = frameWhole || (!writes[w].truncation && k == length);
            ASSERT_EQ(DumpOf(scratch), whole ? stateAfter : stateBefore) << "write " << w << " cut at " << k;
            ++cuts->images;
        }
        if (!writes[w].truncation) frameWhole = true;
    }
    cuts->writes += writes.size();
}

// Runs `change` with its writes recorded, then checks every cut of them.
void ExpectEveryCutOpens(const std::wstring& path, const std::wstring& scratch, const std::function<void()>& change,
                         Cuts* cuts) {
    const std::vector<uint8_t> before = ReadBytes(path);
    const std::wstring stateBefore = DumpOf(path);
    std::vector<FileWrite> writes;
    {
        WriteRecorder recorder;
        ASSERT_TRUE(recorder.installed());
        change();
        writes = recorder.Take();
    }
    const std::wstring stateAfter = DumpOf(path);
    ASSERT_NE(stateBefore, stateAfter);
    ASSERT_FALSE(writes.empty());
    ASSERT_EQ(Replay(before, writes, writes.size(), writes.back().bytes.size()), ReadBytes(path));
    ExpectEveryCutOpens(before, writes, stateBefore, stateAfter, scratch, cuts);
}

// Every change writes its frame and the durable mark beside the header; only
// a compaction writes a header slot.
bool Compacted(const std::vector<FileWrite>& writes) {
    return std::any_of(writes.begin(), writes.end(), [](const FileWrite& w) {
        return !w.truncation && w.offset < pbcore::kLogStart && w.offset % pbcore::kSlotSize == 0;
    });
}

class TornWrites : public testing::TestWithParam<FileKind> {};

TEST_P(TornWrites, EveryChangeCutAtEveryByte) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(std::wstring(L"torn.") + KindName(GetParam()));
    const std::wstring scratch = dir.File(std::wstring(L"cut.") + KindName(GetParam()));
    MakeEmpty(path, GetParam());
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    pbtool::Item a = Entry(L"Anna Berg", L"+49 30 1", L"Berg GmbH", L"anna@example.com");
    pbtool::Item b = Entry(L"Bob", L"2");
    pbtool::Item g = Group(L"Team");
    Cuts cuts;
    ExpectEveryCutOpens(path, scratch, [&] { ASSERT_EQ(book.Add(&a), 0); }, &cuts);
    ExpectEveryCutOpens(path, scratch, [&] { ASSERT_EQ(book.Add(&b), 0); }, &cuts);
    ExpectEveryCutOpens(path, scratch, [&] { ASSERT_EQ(book.Add(&g), 0); }, &cuts);
    const auto id = [](const pbtool::Item& item) { return static_cast<uint16_t>(item.id); };
    ExpectEveryCutOpens(path, scratch, [&] { ASSERT_EQ(book.AddMember(id(g), id(a)), 0); }, &cuts);
    ExpectEveryCutOpens(path, scratch, [&] { ASSERT_EQ(book.AddMember(id(g), id(b)), 0); }, &cuts);
    // Removing a member entry changes the group and the entry in one frame.
    ExpectEveryCutOpens(path, scratch, [&] {
        int32_t result = -1;
        if (book.utf16()) {
            pbdb::WideBook h;
            Lib().wide.OpenPhonebook(&h.h, path.c_str(), 0, &result);
            Lib().wide.RemoveEntry(&h.h, id(a), &result);
        } else {
            pbdb::AnsiBook h;
            Lib().ansi.OpenPhonebook(&h.h, std::string(path.begin(), path.end()).c_str(), 0, &result);
            Lib().ansi.RemoveEntry(&h.h, id(a), &result);
        }
        ASSERT_EQ(result, 0);
    }, &cuts);
    std::printf("%s: %zu writes, %zu cut files opened\n", testing::UnitTest::GetInstance()->current_test_info()->name(),
                cuts.writes, cuts.images);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TornWrites, testing::Values(FileKind::Current, FileKind::Older, FileKind::Eight),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             const wchar_t* name = KindName(info.param);
                             return std::string(name, name + wcslen(name));
                         });

// Once the log is mostly history it is rewritten as one snapshot: first at
// the end of the file, the next time in the space before the log, with the
// file cut after it. Every write of both is cut at every byte too.
TEST(TornCompaction, EveryWriteOfTwoCompactionsCutAtEveryByte) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"compact.cpb2");
    const std::wstring scratch = dir.File(L"cut.cpb2");
    pbdb::WideBook h;
    int32_t result = -1;
    Lib().wide.CreatePhonebook(&h.h, path.c_str(), &result);
    ASSERT_EQ(result, 0);
    pbdb::WideRecord record;
    for (int i = 0; i < 12; ++i) {
        record.Clear();
        SetName(record, L"Person " + std::to_wstring(i), std::to_wstring(i));
        Lib().wide.AddEntry(&h.h, &record.pbe, &result);
        ASSERT_EQ(result, 0);
    }
    // A record with every field full makes big frames, so the log soon nears
    // the size at which it is compacted; it goes before that, which keeps the
    // snapshot (and the number of its cuts) small.
    constexpr size_t kNearCompaction = (256u << 10) - (8u << 10);
    const auto change = [&](auto&& call) {
        WriteRecorder recorder;
        call();
        EXPECT_EQ(result, 0);
        return recorder.Take();
    };
    Cuts cuts;
    int compactions = 0;
    std::vector<uint8_t> current = ReadBytes(path);  // kept up to date from each change's writes
    size_t epochStart = current.size();
    int big = 0;
    for (int i = 0; compactions < 2 && i < 20000; ++i) {
        const bool growing = current.size() - epochStart < kNearCompaction;
        std::vector<FileWrite> writes;
        if (growing && big == 0) {
            record.Clear();
            SetName(record, L"Big", L"0");
            writes = change([&] { Lib().wide.AddEntry(&h.h, &record.pbe, &result); });
            big = record.pbe.id;
        } else if (growing) {
            record.Clear();
            SetName(record, L"Big", L"0");
            for (int field = 0; field < pbdb::kExtraFieldCount; ++field) {
                const std::wstring text = std::to_wstring(i) + std::wstring(59, L'x');
                wcsncpy(record.extra(field), text.c_str(), 59);
            }
            writes = change([&] { Lib().wide.ModifyEntry(&h.h, static_cast<uint16_t>(big), &record.pbe, &result); });
        } else if (big != 0) {
            writes = change([&] { Lib().wide.RemoveEntry(&h.h, static_cast<uint16_t>(big), &result); });
            big = 0;
        } else {
            record.Clear();
            SetName(record, L"Person " + std::to_wstring(i % 12), std::to_wstring(i % 12));
            wcscpy(record.extra(pbdb::kExtraPhone), std::to_wstring(i).c_str());
            writes = change([&] { Lib().wide.ModifyEntry(&h.h, static_cast<uint16_t>(i % 12 + 1), &record.pbe, &result); });
        }
        ASSERT_FALSE(writes.empty());
        if (Compacted(writes)) {
            ++compactions;
            const std::wstring stateAfter = DumpOf(path);
            WriteBytes(scratch, current);
            const std::wstring stateBefore = DumpOf(scratch);
            ASSERT_NE(stateBefore, stateAfter);
            ExpectEveryCutOpens(current, writes, stateBefore, stateAfter, scratch, &cuts);
            std::printf("compaction %d after %d changes: %zu writes, file %zu -> %zu bytes\n", compactions, i,
                        writes.size(), current.size(), ReadBytes(path).size());
        }
        current = Replay(std::move(current), writes, writes.size(), writes.back().bytes.size());
        if (Compacted(writes)) epochStart = current.size();
    }
    EXPECT_EQ(current, ReadBytes(path));
    EXPECT_EQ(compactions, 2);
    std::printf("compactions: %zu writes, %zu cut files opened\n", cuts.writes, cuts.images);
}

}  // namespace
}  // namespace pbdb_test
