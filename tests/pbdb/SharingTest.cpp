// Two handles on one file, in one process or two, and a writer killed at
// random moments: no change that was acknowledged is ever lost or torn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "pbdb/win/FileIo.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/pbdb/KillModel.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

TEST(TwoHandles, SeeEachOthersChangesAtOnce) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"shared.cpb2");
    pbtool::Book first(Lib());
    ASSERT_EQ(first.Create(path), 0);
    pbtool::Book second(Lib());
    ASSERT_EQ(second.Open(path, false), 0);

    pbtool::Item anna = Entry(L"Anna", L"1");
    ASSERT_EQ(first.Add(&anna), 0);
    pbtool::Item copy = Entry(L"Anna", L"1");
    EXPECT_EQ(second.Add(&copy), pbdb::kPbDuplicate);
    pbtool::Item read;
    ASSERT_EQ(second.Find(L"Anna", L"1", &read), 0);
    EXPECT_EQ(read.id, anna.id);

    pbtool::Item bob = Entry(L"Bob", L"2");
    ASSERT_EQ(second.Add(&bob), 0);
    EXPECT_GT(bob.id, anna.id);  // ids never collide
    pbtool::Item group = Group(L"Team");
    ASSERT_EQ(first.Add(&group), 0);
    EXPECT_EQ(second.AddMember(static_cast<uint16_t>(group.id), static_cast<uint16_t>(bob.id)), 0);
    ASSERT_EQ(first.Get(static_cast<uint16_t>(group.id), &read), 0);
    EXPECT_EQ(read.members, std::vector<uint16_t>{static_cast<uint16_t>(bob.id)});
    EXPECT_EQ(first.List(L"").size(), 3u);
    EXPECT_EQ(second.List(L"bo").size(), 1u);

    // Another process adds through its own handle.
    const std::wstring input = dir.File(L"more.txt");
    const std::string lines = "entry;Carl;3;;;;\nmember;Team;Carl;3\n";
    WriteBytes(input, std::vector<uint8_t>(lines.begin(), lines.end()));
    std::string output;
    ASSERT_EQ(testing_support::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + input + L"\"", &output), 0u)
        << output;
    EXPECT_EQ(first.List(L"carl").size(), 1u);
    pbtool::Item carl = Entry(L"Carl", L"3");
    EXPECT_EQ(second.Add(&carl), pbdb::kPbDuplicate);
    ASSERT_EQ(second.Get(static_cast<uint16_t>(group.id), &read), 0);
    EXPECT_EQ(read.members.size(), 2u);
}

// A program that holds the book locked (hung in the middle of a call, a
// backup): a change waits a bounded time, fails busy, and goes through once
// the lock is gone. Nothing is half-written meanwhile.
TEST(TwoHandles, AChangeWaitsForAnotherProgramsLockOnlySoLong) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"locked.cpb2");
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Create(path), 0);
    pbtool::Item anna = Entry(L"Anna", L"1");
    ASSERT_EQ(book.Add(&anna), 0);
    const std::wstring before = DumpOf(path);

    pbtool::Item bob = Entry(L"Bob", L"2");
    {
        testing_support::HeldBookLock other(path);
        ASSERT_TRUE(other.held());
        EXPECT_EQ(book.Add(&bob), pbdb::kPbBusy);
        EXPECT_EQ(DumpOf(path), L"open failed: " + std::to_wstring(pbdb::kPbBusy));  // a reader waits as well
    }
    EXPECT_EQ(DumpOf(path), before);
    EXPECT_EQ(book.Add(&bob), 0);
    EXPECT_EQ(book.List(L"").size(), 2u);
}

std::wstring Describe(const std::map<std::wstring, std::wstring>& state) {
    std::wstring out;
    for (const auto& [name, fax] : state) out += name + L"=" + fax + L" ";
    return out;
}

// What the file holds, in the model's terms.
std::map<std::wstring, std::wstring> StateOf(const std::wstring& path) {
    std::map<std::wstring, std::wstring> state;
    pbtool::Book book(Lib());
    if (book.Open(path, true) != 0) return {{L"open failed", L""}};
    std::vector<pbtool::Item> items = book.List(L"");
    std::map<int, std::wstring> names;
    for (const pbtool::Item& item : items) {
        if (item.kind == pbdb::kKindEntry) {
            state[item.name] = item.fax;
            names[item.id] = item.name;
        }
    }
    for (const pbtool::Item& item : items) {
        if (item.kind != pbdb::kKindGroup) continue;
        for (uint16_t member : item.members) state[names[member]] += L"*";
    }
    return state;
}

TEST(KilledWriter, NeverLosesAnAcknowledgedChange) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"killed.cpb2");
    {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Create(path), 0);
        pbtool::Item team = Group(kKillGroup);
        ASSERT_EQ(book.Add(&team), 0);
    }
    std::mt19937 random(20261216);
    int done = 0;  // changes known to be in the file
    int rounds = 0;
    int inFlightKept = 0;
    // The reliability run asks for hundreds (PB_KILL_ROUNDS).
    char wanted[16] = {};
    const int kRounds = ::GetEnvironmentVariableA("PB_KILL_ROUNDS", wanted, sizeof(wanted)) ? std::atoi(wanted) : 24;
    for (; rounds < kRounds; ++rounds) {
        const std::wstring journal = dir.File(L"journal" + std::to_wstring(rounds) + L".txt");
        testing_support::ChildProcess writer(L"pbdb_kill_writer.exe",
                                             L"\"" + path + L"\" " + std::to_wstring(done + 1) + L" \"" + journal + L"\"");
        ASSERT_TRUE(writer.started());
        // Wait for the first change, then let it run a random while.
        for (int i = 0; i < 300 && ReadBytes(journal).empty(); ++i) ::Sleep(10);
        ::Sleep(std::uniform_int_distribution<int>(0, 400)(random));
        writer.Kill();
        writer.WaitForExit(10000);

        const std::vector<uint8_t> log = ReadBytes(journal);
        const std::string text(log.begin(), log.end());
        ASSERT_EQ(text.find("failed"), std::string::npos) << text.substr(text.find("failed"));
        // The last whole line is the last change known to be acknowledged.
        int acknowledged = done;
        size_t end = text.rfind('\n');
        if (end != std::string::npos) {
            size_t start = text.rfind('\n', end - 1);
            acknowledged = std::stoi(text.substr(start == std::string::npos ? 0 : start + 1));
        }
        const auto actual = StateOf(path);
        // The change after it may have been made (and killed before its journal line) or not.
        if (actual == KillStateAfter(acknowledged + 1) && actual != KillStateAfter(acknowledged)) {
            done = acknowledged + 1;
            ++inFlightKept;
        } else {
            ASSERT_EQ(Describe(actual), Describe(KillStateAfter(acknowledged))) << "after change " << acknowledged;
            done = acknowledged;
        }
    }
    std::printf("%d kills, %d changes made, %d in-flight changes found whole, file of %zu bytes\n", rounds, done,
                inFlightKept, ReadBytes(path).size());
    std::string output;
    EXPECT_EQ(testing_support::RunAndCapture(L"pbtool.exe", L"check \"" + path + L"\"", &output), 0u) << output;
}

}  // namespace
}  // namespace pbdb_test
