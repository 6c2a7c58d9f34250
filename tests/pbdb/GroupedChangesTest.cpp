// Every change is on the disk before its call returns: one flush after its
// write. Changes grouped between BeginChanges and EndChanges cost a few
// flushes in all and are on the disk when EndChanges returns; a group ends
// with its handle. The optional calls answer like the eleven.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/pbdb/PbdbFixture.h"
#include "tests/pbdb/WriteRecorder.h"

namespace pbdb_test {
namespace {

// Counts only the events marked as flushes. Writes and truncations in the same list are skipped,
// so the result can be compared with an exact number.
size_t Flushes(const std::vector<FileWrite>& events) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const FileWrite& w) { return w.flush; }));
}

// The index of the last write of data (not the durable mark beside the
// header), and of the first flush after it.
bool FlushedAfterItsWrite(const std::vector<FileWrite>& events) {
    // Starting at events.size() stands for "no data write seen". The check after the loop turns
    // that into false, so a change that wrote nothing to the log fails the test instead of passing
    // unnoticed.
    size_t lastData = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        // Writes below offset 1024 must not move lastData. With a write at 1024, a flush and then
        // a write at 600, lastData stays 0 and the flush at index 1 is found; if the last write
        // counted too, lastData would be 2 and the answer false.
        if (!events[i].flush && !events[i].truncation && events[i].offset >= 1024) lastData = i;
    }
    if (lastData == events.size()) return false;
    return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(lastData), events.end(),
                       [](const FileWrite& w) { return w.flush; });
}

// Gives each test a fresh wide book in its own temporary folder, held open through book_. Members
// are destroyed in reverse order, so book_ goes before dir_, the folder its file lies in.
class GroupedChanges : public testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.File(L"book.cpb2");
        int32_t result = -1;
        Lib().wide.CreatePhonebook(&book_.h, path_.c_str(), &result);
        ASSERT_EQ(result, 0);
        // The tests call through these pointers without looking at them again. A failed ASSERT in
        // SetUp keeps the test body from running, so none of them calls a null pointer.
        ASSERT_NE(Lib().wideExtras.BeginChanges, nullptr);
        ASSERT_NE(Lib().wideExtras.EndChanges, nullptr);
        ASSERT_NE(Lib().wideExtras.GetOpenReport, nullptr);
        ASSERT_NE(Lib().ansiExtras.BeginChanges, nullptr);
    }
    // Returns the library's result, which starts at -1 so that a call that writes nothing can't
    // pass for success. The id is copied out even when the add fails, so look at the result first.
    int32_t Add(const std::wstring& name, const std::wstring& fax, int16_t* id = nullptr) {
        pbdb::WideRecord record;
        SetName(record, name, fax);
        int32_t result = -1;
        Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
        if (id) *id = record.pbe.id;
        return result;
    }
    int32_t Call(void (*call)(pbdb::WidePhonebookHandle*, int32_t*)) {
        int32_t result = -1;
        call(&book_.h, &result);
        return result;
    }

    testing_support::TempFolder dir_;
    std::wstring path_;
    pbdb::WideBook book_;
};

TEST_F(GroupedChanges, EveryChangeAloneIsFlushedBeforeItsCallReturns) {
    int16_t anna = 0;
    int16_t group = 0;
    ASSERT_EQ(Add(L"Anna", L"1", &anna), 0);
    {
        pbdb::WideRecord record;
        SetName(record, L"Team", L"");
        // The kind has to be set by hand here, because Add leaves it as the record has it and so
        // can't ask for a group.
        record.pbe.kind = pbdb::kKindGroup;
        int32_t result = -1;
        Lib().wide.AddEntry(&book_.h, &record.pbe, &result);
        ASSERT_EQ(result, 0);
        group = record.pbe.id;
    }
    const auto g = static_cast<uint16_t>(group);
    const auto a = static_cast<uint16_t>(anna);
    // The order of the table matters, since the steps share one book: Anna is renamed, joins Team,
    // leaves it and is removed last. Moving the removal up would leave the later steps an id that
    // is no longer in the book.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> changes = {
        {"add", [&] { return Add(L"Bob", L"2"); }},
        {"change", [&] {
             pbdb::WideRecord record;
             SetName(record, L"Anna Berg", L"1");
             int32_t result = -1;
             Lib().wide.ModifyEntry(&book_.h, a, &record.pbe, &result);
             return result;
         }},
        {"member added", [&] { int32_t r = -1; Lib().wide.AddToGroup(&book_.h, g, a, &r); return r; }},
        {"member removed", [&] { int32_t r = -1; Lib().wide.RemoveFromGroup(&book_.h, g, a, &r); return r; }},
        {"removal", [&] { int32_t r = -1; Lib().wide.RemoveEntry(&book_.h, a, &r); return r; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A new recorder for each change, made after Anna and Team were added, keeps their writes
        // and those of earlier steps out of the count.
        WriteRecorder recorder;
        ASSERT_TRUE(recorder.installed());
        ASSERT_EQ(change(), 0);
        const std::vector<FileWrite> events = recorder.TakeAll();
        EXPECT_TRUE(FlushedAfterItsWrite(events));
        // Exactly one: zero would mean that the change could still be lost when the call returns,
        // and two that a single change costs more than it should.
        EXPECT_EQ(Flushes(events), 1u);
    }
}

TEST_F(GroupedChanges, AGroupIsFlushedAtItsEndOnly) {
    ASSERT_EQ(Add(L"Before", L"0"), 0);
    WriteRecorder recorder;
    ASSERT_EQ(Call(Lib().wideExtras.BeginChanges), 0);
    // The events are taken in stretches, one per TakeAll. Taking those of the begin here keeps its
    // flushes, up to two, out of the stretch below that must have none.
    const size_t atBegin = Flushes(recorder.TakeAll());
    EXPECT_LE(atBegin, 2u);
    // Groups nest: only the outermost end flushes.
    ASSERT_EQ(Call(Lib().wideExtras.BeginChanges), 0);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Add(L"Person " + std::to_wstring(i), std::to_wstring(i)), 0);
    ASSERT_EQ(Call(Lib().wideExtras.EndChanges), 0);
    // This stretch covers the inner begin, the 40 adds and the inner end, so it also shows that an
    // inner end doesn't flush.
    std::vector<FileWrite> events = recorder.TakeAll();
    EXPECT_EQ(Flushes(events), 0u) << "a change inside the group was flushed";
    ASSERT_EQ(Call(Lib().wideExtras.EndChanges), 0);
    events = recorder.TakeAll();
    EXPECT_GE(Flushes(events), 1u);
    EXPECT_LE(Flushes(events), 2u);
    const std::wstring dump = DumpOf(path_);
    // DumpOf writes one line per item: "Before" and the 40 persons make 41. It opens the file
    // through a second handle while book_ is still open, and a failed open gives a text without a
    // newline, which counts as 0.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), L'\n'), 41);
    // After the group, a change is flushed on its own again; an end without a
    // beginning changes nothing.
    ASSERT_EQ(Call(Lib().wideExtras.EndChanges), 0);
    ASSERT_EQ(Add(L"After", L"9"), 0);
    // This stretch holds the stray end as well as the add, so one flush is all that both may cost
    // together. Had the stray end upset the nesting count, the add might have gone unflushed.
    EXPECT_EQ(Flushes(recorder.TakeAll()), 1u);
}

TEST_F(GroupedChanges, AGroupEndsWithItsHandle) {
    ASSERT_EQ(Call(Lib().wideExtras.BeginChanges), 0);
    ASSERT_EQ(Add(L"Anna", L"1"), 0);
    // Closes the book with its group still open; EndChanges is left out on purpose.
    book_.Close();
    int32_t result = -1;
    Lib().wide.OpenPhonebook(&book_.h, path_.c_str(), 0, &result);
    ASSERT_EQ(result, 0);
    WriteRecorder recorder;
    ASSERT_EQ(Add(L"Bob", L"2"), 0);
    // If the group had outlived its handle, this add would still belong to it and the count would
    // be 0.
    EXPECT_EQ(Flushes(recorder.TakeAll()), 1u);
    const std::wstring dump = DumpOf(path_);
    // A dump line runs id, kind, name, fax and then the extra fields, with a bar before each, so
    // the pattern matches name and fax as whole fields and not as parts of longer ones.
    EXPECT_NE(dump.find(L"|Anna|1|"), std::wstring::npos);
    EXPECT_NE(dump.find(L"|Bob|2|"), std::wstring::npos);
}

TEST_F(GroupedChanges, TheOptionalCallsAnswerLikeTheOthers) {
    // Read only: nothing to group.
    pbdb::WideBook reader;
    int32_t result = -1;
    Lib().wide.OpenPhonebook(&reader.h, path_.c_str(), 1, &result);
    ASSERT_EQ(result, 0);
    Lib().wideExtras.BeginChanges(&reader.h, &result);
    EXPECT_EQ(result, pbdb::kPbAccessDenied);
    // The report: no damage, no copy; its arguments checked.
    int32_t damage = 7;
    // The 7 in damage and the letters here are there to be overwritten: the 0 and the empty text
    // expected below can only come from the call.
    wchar_t copy[4] = {L'x', L'x', L'x', 0};
    Lib().wideExtras.GetOpenReport(&book_.h, &damage, copy, 4, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(copy[0], 0);
    // Three cases follow: the damage pointer is required, a copy buffer with room for 0 units is
    // refused, and a null buffer with size 0 is accepted, so a caller may leave the copy out.
    Lib().wideExtras.GetOpenReport(&book_.h, nullptr, copy, 4, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidArgument);
    Lib().wideExtras.GetOpenReport(&book_.h, &damage, copy, 0, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidArgument);
    Lib().wideExtras.GetOpenReport(&book_.h, &damage, nullptr, 0, &result);
    EXPECT_EQ(result, 0);
    // The other family's file, and a closed handle.
    pbdb::AnsiBook ansi;
    // The path is narrowed unit by unit, which keeps it intact only while it is plain ASCII.
    // Opening the wide book through the ANSI calls succeeds; the wrong family is reported only
    // when a group is begun.
    Lib().ansi.OpenPhonebook(&ansi.h, std::string(path_.begin(), path_.end()).c_str(), 0, &result);
    ASSERT_EQ(result, 0);
    Lib().ansiExtras.BeginChanges(&ansi.h, &result);
    EXPECT_EQ(result, pbdb::kPbWrongFamily);
    book_.Close();
    for (auto call : {Lib().wideExtras.BeginChanges, Lib().wideExtras.EndChanges}) {
        // Reset for each call, so that the second can't pass on the answer the first one left.
        result = -1;
        call(&book_.h, &result);
        EXPECT_EQ(result, pbdb::kPbInvalidHandle);
    }
    Lib().wideExtras.GetOpenReport(&book_.h, &damage, copy, 4, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidHandle);
    Lib().wideExtras.BeginChanges(nullptr, &result);
    EXPECT_EQ(result, pbdb::kPbInvalidHandle);
    Lib().wideExtras.BeginChanges(&book_.h, nullptr);  // no result to write: no crash
}

}  // namespace
}  // namespace pbdb_test
