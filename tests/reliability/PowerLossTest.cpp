// The power fails at any moment of any change: every write and flush the
// storage library makes is recorded, and at every point of it many files a
// power cut could leave are built (unflushed sectors written or not, in any
// mix; the length old or new; space never written as zeros). Each must
// open, hold every acknowledged change, and every other change whole or not
// at all; and since a power cut is no damage, none may report any (which
// would keep a copy and tell the user). Single changes of every kind on a
// book of each family, a grouped import, two compactions and the editor's
// conversion of an old book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "pbdb/client/NewFileBeside.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "store/PhonebookDB.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"
#include "tests/pbdb/PowerCut.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;

// Random files built at each point with unflushed writes; the reliability
// run asks for more (PB_POWER_IMAGES).
int ImagesPerPoint() {
    char wanted[16] = {};
    return ::GetEnvironmentVariableA("PB_POWER_IMAGES", wanted, sizeof(wanted)) ? std::atoi(wanted) : 8;
}

struct Tally {
    size_t points = 0;
    size_t built = 0;
    size_t opened = 0;
    size_t records = 0;
};

// What a file holds, and whether opening it reported damage.
std::wstring Read(const std::wstring& path, bool* damage) {
    pbtool::Book book(Lib());
    if (int32_t result = book.Open(path, true); result != 0) return L"open failed: " + std::to_wstring(result);
    std::wstring copy;
    if (!book.OpenReport(damage, &copy)) return L"no report";
    return DumpOf(book);
}

// One file's events during calls, with the points where a call was
// acknowledged: everything before such a point must survive.
class Recording {
public:
    Recording(WriteRecorder& recorder, std::wstring path)
        : recorder_(recorder), path_(std::move(path)), initial_(ReadBytes(path_)) {
        recorder_.TakeAll();
    }
    Recording(WriteRecorder& recorder, std::wstring path, std::vector<uint8_t> initial)
        : recorder_(recorder), path_(std::move(path)), initial_(std::move(initial)) {}

    // Runs calls; their events on the file are kept. Acknowledged: every
    // call in it returned success.
    void Run(const std::function<void()>& calls, bool acknowledged = true) {
        calls();
        Keep(recorder_.TakeAll());
        if (acknowledged) acks_.push_back(events_.size());
    }
    void Keep(const std::vector<FileWrite>& events) {
        for (const FileWrite& e : events) {
            if (_wcsicmp(e.path.c_str(), path_.c_str()) == 0) events_.push_back(e);
        }
    }
    size_t events() const { return events_.size(); }
    const std::vector<FileWrite>& all() const { return events_; }

    // Every point, every file built there: opened, checked, counted.
    void Simulate(const std::wstring& scratch, Tally* tally) const {
        const PowerCut cut(initial_, events_);
        std::map<size_t, std::wstring> exact;  // what the file held after the first j events
        const auto stateAt = [&](size_t j) -> const std::wstring& {
            auto it = exact.find(j);
            if (it != exact.end()) return it->second;
            WriteBytes(scratch, cut.Exact(j));
            bool damage = false;
            return exact[j] = Read(scratch, &damage);
        };
        std::mt19937 random(static_cast<uint32_t>(events_.size() * 7919 + initial_.size()));
        const int randomImages = ImagesPerPoint();
        size_t acked = 0;
        for (size_t point = 1; point <= cut.events(); ++point) {
            for (size_t a : acks_) {
                if (a <= point) acked = std::max(acked, a);
            }
            std::set<std::wstring> allowed;
            for (size_t j = acked; j <= point; ++j) allowed.insert(stateAt(j));
            ASSERT_EQ(allowed.count(stateAt(acked)), 1u);
            const bool pending = cut.Pending(point) > 0;
            const int images = pending ? 4 + randomImages : 1;
            ++tally->points;
            for (int i = 0; i < images; ++i) {
                WriteBytes(scratch, pending ? cut.Image(point, random, i < 4 ? i : -1) : cut.Exact(point));
                ++tally->built;
                bool damage = true;
                const std::wstring state = Read(scratch, &damage);
                ASSERT_EQ(state.rfind(L"open failed", 0), std::wstring::npos)
                    << "point " << point << " of " << cut.events() << ", file " << i << ": " << testing_support::Narrow(state);
                ++tally->opened;
                EXPECT_FALSE(damage) << "a power cut taken for damage at point " << point << ", file " << i;
                ASSERT_EQ(allowed.count(state), 1u)
                    << "point " << point << " of " << cut.events() << ", file " << i << ", acknowledged up to event "
                    << acked << ":\n" << testing_support::Narrow(state) << "\nacknowledged:\n"
                    << testing_support::Narrow(stateAt(acked));
                tally->records += static_cast<size_t>(std::count(state.begin(), state.end(), L'\n'));
            }
        }
    }

private:
    WriteRecorder& recorder_;
    std::wstring path_;
    std::vector<uint8_t> initial_;
    std::vector<FileWrite> events_;
    std::vector<size_t> acks_{0};
};

void Print(const char* what, const Tally& t) {
    std::printf("power cuts, %s: %zu points, %zu files built, %zu opened, %zu records checked, %s\n", what, t.points,
                t.built, t.opened, t.records,
                testing::Test::HasFailure() ? "FAILED" : "no acknowledged change lost, no damage reported");
}

// A book of `entries` entries and the groups Sales and Night, made in one go.
void MakeBook(const std::wstring& path, FileKind kind, int entries, std::vector<pbtool::Item>* made) {
    MakeEmpty(path, kind);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    book.BeginChanges();
    for (int i = 0; i < entries; ++i) {
        pbtool::Item item = Entry(L"Person " + std::to_wstring(i), L"030 " + std::to_wstring(1000 + i), L"Org");
        ASSERT_EQ(book.Add(&item), 0);
        made->push_back(item);
    }
    for (const wchar_t* name : {L"Sales", L"Night"}) {
        pbtool::Item group = Group(name);
        ASSERT_EQ(book.Add(&group), 0);
        for (int i = 0; i < entries; i += 3) {
            ASSERT_EQ(book.AddMember(static_cast<uint16_t>(group.id), static_cast<uint16_t>((*made)[i].id)), 0);
        }
        made->push_back(group);
    }
    book.EndChanges();
}

class PowerLoss : public testing::TestWithParam<FileKind> {};

TEST_P(PowerLoss, EveryKindOfChangeAtEveryPoint) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(std::wstring(L"book.") + KindName(GetParam()));
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    std::vector<pbtool::Item> made;
    MakeBook(path, GetParam(), 24, &made);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    Recording recording(recorder, path);
    const auto id = [](const pbtool::Item& item) { return static_cast<uint16_t>(item.id); };
    pbtool::Item added = Entry(L"Power One", L"040 1", L"Grid");
    pbtool::Item shift = Group(L"Late shift");
    pbtool::Item changed = made[4];
    changed.fax = L"040 99";
    changed.extras[pbdb::kExtraEmail] = L"person4@example.com";
    pbtool::Item renamed = made[made.size() - 2];  // Sales
    renamed.name = L"Sales EU";
    const std::vector<std::pair<const char*, std::function<int32_t()>>> changes = {
        {"add", [&] { return book.Add(&added); }},
        {"add a group", [&] { return book.Add(&shift); }},
        {"member added", [&] { return book.AddMember(id(shift), id(added)); }},
        {"another member", [&] { return book.AddMember(id(shift), id(made[4])); }},
        {"change", [&] { return book.Modify(changed); }},
        {"member removed", [&] { return book.RemoveMember(id(shift), id(added)); }},
        {"a member entry removed", [&] { return book.Remove(id(made[3])); }},
        {"group renamed", [&] { return book.Modify(renamed); }},
        {"group removed", [&] { return book.Remove(id(shift)); }},
        {"entry removed", [&] { return book.Remove(id(added)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        recording.Run([&] { ASSERT_EQ(change(), 0); });
    }
    Tally tally;
    recording.Simulate(dir.File(L"cut.") + KindName(GetParam()), &tally);
    Print((std::string("every change kind, ") + (GetParam() == FileKind::Current ? "cpb2" : "pb")).c_str(), tally);
}

TEST_P(PowerLoss, AGroupedImportAtEveryPoint) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(std::wstring(L"book.") + KindName(GetParam()));
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    std::vector<pbtool::Item> made;
    MakeBook(path, GetParam(), 12, &made);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    Recording recording(recorder, path);
    // Inside the group nothing is acknowledged until its end.
    recording.Run([&] {
        book.BeginChanges();
        for (int i = 0; i < 40; ++i) {
            pbtool::Item item = Entry(L"Imported " + std::to_wstring(i), L"050 " + std::to_wstring(i), L"Import");
            ASSERT_EQ(book.Add(&item), 0);
        }
    }, false);
    recording.Run([&] { book.EndChanges(); });
    recording.Run([&] {
        pbtool::Item item = Entry(L"After the import", L"050 999");
        ASSERT_EQ(book.Add(&item), 0);
    });
    Tally tally;
    recording.Simulate(dir.File(L"cut.") + KindName(GetParam()), &tally);
    Print((std::string("a grouped import of 40, ") + (GetParam() == FileKind::Current ? "cpb2" : "pb")).c_str(), tally);
}

// A group of changes that could not begin (another program held the book)
// is no group: each change after it is acknowledged only once it is on the
// disk, as any change outside a group.
TEST_P(PowerLoss, AGroupThatCouldNotBeginIsNoGroup) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(std::wstring(L"book.") + KindName(GetParam()));
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    std::vector<pbtool::Item> made;
    MakeBook(path, GetParam(), 6, &made);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    Recording recording(recorder, path);
    recording.Run([&] {
        testing_support::HeldBookLock other(path);
        ASSERT_TRUE(other.held());
        EXPECT_EQ(book.BeginChanges(), pbdb::kPbBusy);
    });
    for (int i = 0; i < 3; ++i) {
        recording.Run([&] {
            pbtool::Item item = Entry(L"After " + std::to_wstring(i), L"060 " + std::to_wstring(i));
            ASSERT_EQ(book.Add(&item), 0);
        });
    }
    Tally tally;
    recording.Simulate(dir.File(L"cut.") + KindName(GetParam()), &tally);
    Print((std::string("changes after a group that could not begin, ") +
           (GetParam() == FileKind::Current ? "cpb2" : "pb")).c_str(), tally);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerLoss, testing::Values(FileKind::Current, FileKind::Eight),
                         [](const testing::TestParamInfo<FileKind>& info) {
                             const wchar_t* name = KindName(info.param);
                             return std::string(name, name + wcslen(name));
                         });

// The log grows with big changes made in one go until it nears the size at
// which it is compacted; then single changes, each recorded, until one
// compacts. That change and the next are cut everywhere. Twice: the first
// snapshot goes to the end of the file, the second to the front.
TEST(PowerLossCompaction, TwoCompactionsAtEveryPoint) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"book.cpb2");
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    std::vector<pbtool::Item> made;
    MakeBook(path, FileKind::Current, 12, &made);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(path, false), 0);
    pbtool::Item big = Entry(L"Big", L"0");
    ASSERT_EQ(book.Add(&big), 0);
    int round = 0;
    const auto grow = [&] {
        ++round;
        for (int field : {0, 3, 4}) big.extras[field] = std::to_wstring(round) + std::wstring(50, L'x');
        return book.Modify(big);
    };
    Tally tally;
    size_t epochStart = ReadBytes(path).size();
    for (int compaction = 1; compaction <= 2; ++compaction) {
        book.BeginChanges();
        while (ReadBytes(path).size() < epochStart + (200u << 10)) ASSERT_EQ(grow(), 0);
        book.EndChanges();
        bool compacted = false;
        for (int i = 0; i < 2000 && !compacted; ++i) {
            Recording recording(recorder, path);
            recording.Run([&] { ASSERT_EQ(grow(), 0); });
            compacted = HasCompaction(recording.all());
            if (!compacted) continue;
            const size_t before = ReadBytes(path).size();
            recording.Run([&] { ASSERT_EQ(grow(), 0); });
            recording.Simulate(dir.File(L"cut.cpb2"), &tally);
            std::printf("compaction %d: %zu events cut everywhere, file now %zu bytes\n", compaction,
                        recording.events(), before);
            epochStart = ReadBytes(path).size();
        }
        ASSERT_TRUE(compacted);
    }
    Print("two compactions", tally);
}

// The editor converts an old book: the new one is made under a name of its
// own, filled in one group, and takes its name only when whole.
TEST(PowerLossConversion, AConversionAtEveryPoint) {
    TextResourceLoader::Initialize(
        cvn::BuildTextLibraryPath(testing_support::BinFolder(), testing_support::ExpectedLanguage()), false);
    testing_support::TempFolder dir;
    const std::wstring old = dir.File(L"old.pb");
    WriteRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    std::vector<pbtool::Item> made;
    MakeBook(old, FileKind::Eight, 30, &made);
    recorder.TakeAll();
    bool converted = false;
    {
        PhonebookDB store;
        store.IsLibraryPresent();
        store.setPath(old);
        converted = store.ConvertToCurrentFormat();
    }
    ASSERT_TRUE(converted);
    const std::vector<FileWrite> events = recorder.TakeAll();
    // Two files were written, each new beside the target under a name of its
    // own: the empty book as the library made it, which then took the name
    // of the book being built, and that book, filled in one group. Neither is
    // left once the new book took its name.
    const std::wstring pattern = pbfile::kNewFilePattern;
    const std::wstring prefix = dir.path() + L"\\" + pattern.substr(0, pattern.find(L'*'));
    const std::wstring suffix = pattern.substr(pattern.find(L'*') + 1);
    std::vector<std::wstring> written;
    for (const FileWrite& e : events) {
        if (std::find(written.begin(), written.end(), e.path) != written.end()) continue;
        written.push_back(e.path);
        EXPECT_EQ(e.path.rfind(prefix, 0), 0u) << testing_support::Narrow(e.path);
        EXPECT_TRUE(e.path.size() > prefix.size() + suffix.size() && e.path.ends_with(suffix))
            << testing_support::Narrow(e.path);
        EXPECT_EQ(::GetFileAttributesW(e.path.c_str()), INVALID_FILE_ATTRIBUTES) << testing_support::Narrow(e.path);
    }
    ASSERT_EQ(written.size(), 2u);
    const std::wstring building = written[1];
    // The new book as it was made, whole on the disk before it took its name.
    std::vector<uint8_t> created;
    std::vector<FileWrite> making;
    for (const FileWrite& e : events) {
        if (e.path == written[0]) making.push_back(e);
    }
    ASSERT_FALSE(making.empty());
    created = Replay({}, making, making.size(), making.back().bytes.size());
    Recording recording(recorder, building, created);
    recording.Keep(events);
    recording.Run([] {});  // acknowledged once the conversion returned
    ASSERT_GT(recording.events(), 30u);
    Tally tally;
    recording.Simulate(dir.File(L"cut.cpb2"), &tally);
    Print("the conversion of an old book of 32 records", tally);
    test_seams::DropTextLibrary();
}

}  // namespace
}  // namespace pbdb_test
