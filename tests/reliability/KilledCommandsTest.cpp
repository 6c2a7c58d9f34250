// The program killed at a random moment while a command writes many changes:
// a group's members, an import, the removal of many rows, Save As. The book
// opens afterwards and holds every change made before the kill; what the
// command did is a state the user can read:
// - a group's members: the members it kept, plus the removals and additions
//   written before the kill (removals first);
// - an import: the book's entries plus the first records of the file, in order;
// - removing rows: some of the chosen rows gone, every other row still there;
// - Save As: the chosen name holds a whole copy or nothing.
// Each command runs in a child: this executable again, running the program in
// its own process and marking the moment just before the command writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "controls/CheckList.h"
#include "resources/GroupDialogRes.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/PlantedLink.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t value[1024] = {};
    return ::GetEnvironmentVariableW(name, value, 1024) ? value : L"";
}

std::string Name(int i) {
    char text[16];
    std::snprintf(text, sizeof(text), "P%03d", i);
    return text;
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 200 entries P000..P199; group Big holds P000..P099.
std::vector<std::string> BookLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back("entry;" + Name(i) + ";030 " + std::to_string(1000 + i) + ";;;;");
    lines.push_back("group;Big");
    for (int i = 0; i < 100; ++i) lines.push_back("member;Big;" + Name(i) + ";030 " + std::to_string(1000 + i));
    return lines;
}

// ---- the child: one command on the book PB_KILL_BOOK; the file PB_KILL_MARK
// appears just before the command starts writing. Only run as a child.
class KilledCommandChild : public ProgramFixture {
protected:
    void Mark() {
        std::ofstream(ts::Narrow(Env(L"PB_KILL_MARK"))) << "writing";
    }
    void SelectByName(HWND list, const std::function<bool(const std::wstring&)>& wanted) {
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        auto names = ts::ColumnTexts(list);
        for (size_t r = 0; r < names.size(); ++r)
            if (wanted(names[r])) ListView_SetItemState(list, static_cast<int>(r), LVIS_SELECTED, LVIS_SELECTED);
        ts::PumpMessages(20);
    }
    static bool Between(const std::wstring& name, int from, int to) {
        if (name.size() != 4 || name[0] != L'P') return false;
        int n = std::wcstol(name.c_str() + 1, nullptr, 10);
        return n >= from && n < to;
    }
    void Finish() {
        Pump(200);
        Close();
    }
};

TEST_F(KilledCommandChild, DISABLED_GroupMembers) {
    ASSERT_NE(Start(Book(Env(L"PB_KILL_BOOK"))), nullptr);
    SelectByName(ListWindow(), [](const std::wstring& n) { return n == L"[Big]"; });
    driver.Then([&](HWND group) {
        SelectByName(::GetDlgItem(group, IDC_GROUP_MEMBERS), [](const std::wstring& n) { return Between(n, 0, 50); });
        ts::ClickNow(group, IDC_GROUP_REMOVE);
        driver.Then([&](HWND add) {
            SelectByName(::GetDlgItem(add, IDC_ADD_ENTRIES), [](const std::wstring& n) { return Between(n, 100, 150); });
            ts::ClickNow(add, IDC_ADD_ADD);
            ts::PressButton(add, IDOK);
        });
        ts::ClickNow(group, IDC_GROUP_ADD);
        Mark();
        ts::ClickNow(group, IDOK);
    });
    Key('E', true);
    Finish();
}

TEST_F(KilledCommandChild, DISABLED_Import) {
    ASSERT_NE(Start(Book(Env(L"PB_KILL_BOOK"))), nullptr);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, Env(L"PB_KILL_TEXT").c_str());
        auto* fields = reinterpret_cast<CheckList*>(::GetWindowLongPtrW(::GetDlgItem(d, IDC_IE_FIELDS), GWLP_USERDATA));
        for (int i : {4, 5, 6, 7}) fields->SetItemCheck(i, 0);  // name and fax only
        Mark();
        ts::ClickNow(d, IDOK);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
    Pump(300);
    Finish();
}

TEST_F(KilledCommandChild, DISABLED_DeleteMany) {
    ASSERT_NE(Start(Book(Env(L"PB_KILL_BOOK"))), nullptr);
    SelectByName(ListWindow(), [](const std::wstring& n) { return Between(n, 0, 150); });
    seams.Answer(IDOK);
    Mark();
    Key('D', true);
    Finish();
}

TEST_F(KilledCommandChild, DISABLED_SaveAs) {
    ASSERT_NE(Start(Book(Env(L"PB_KILL_BOOK"))), nullptr);
    seams.ChooseFile(Env(L"PB_KILL_TEXT"));
    Mark();
    Key('S', true);
    Finish();
}

// ---- the parent: the kills, and what each leaves.
class KilledCommands : public testing::Test {
protected:
    struct Round {
        std::wstring book, mark, text;
    };
    // Starts the child on a fresh book, kills it at a random moment after
    // its mark, and hands the files to `check`.
    void Run(const char* command, int maxDelayMs, const std::function<void(const Round&)>& prepare,
             const std::function<void(const Round&)>& check) {
        char wanted[16] = {};
        const int rounds = ::GetEnvironmentVariableA("PB_KILL_ROUNDS", wanted, sizeof(wanted)) ? std::atoi(wanted) / 25 + 1 : 2;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(command) + " round " + std::to_string(round));
            Round r{folder.File(L"book.cpb2"), folder.File(L"mark"), folder.File(L"other")};
            ::DeleteFileW(r.book.c_str());
            ::DeleteFileW(r.mark.c_str());
            ::DeleteFileW(r.text.c_str());
            // What a Save As killed in the middle left beside its copy.
            for (const std::wstring& left : ts::NewFilesLeftIn(folder.path())) ::DeleteFileW(folder.File(left).c_str());
            MakeBook(r.book);
            if (prepare) prepare(r);
            ts::ChildProcess child(L"reliability_tests.exe",
                                   L"--gtest_also_run_disabled_tests --gtest_filter=KilledCommandChild.DISABLED_" +
                                       std::wstring(command, command + std::strlen(command)),
                                   {L"PB_KILL_BOOK=" + r.book, L"PB_KILL_MARK=" + r.mark, L"PB_KILL_TEXT=" + r.text});
            ASSERT_TRUE(child.started());
            ASSERT_TRUE(ts::WaitUntil([&] { return ::GetFileAttributesW(r.mark.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                      30000));
            ::Sleep(std::uniform_int_distribution<int>(0, maxDelayMs)(random_));
            child.Kill();
            child.WaitForExit(10000);
            std::string output;
            EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + r.book + L"\"", &output), 0u) << output;
            check(r);
        }
    }
    void MakeBook(const std::wstring& path) {
        std::string output;
        ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + path + L"\" cpb2", &output), 0u) << output;
        const std::wstring lines = folder.File(L"book.lines");
        {
            std::ofstream out(ts::Narrow(lines), std::ios::binary);
            for (const auto& l : BookLines()) out << l << "\r\n";
        }
        ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + lines + L"\"", &output), 0u) << output;
    }
    static std::set<std::string> Entries(const std::vector<ts::DumpedRecord>& records) {
        std::set<std::string> names;
        for (const auto& r : records)
            if (r.kind == "entry") names.insert(r.name);
        return names;
    }
    static std::set<std::string> Members(const std::vector<ts::DumpedRecord>& records, const std::string& group) {
        std::map<std::string, std::string> byId;
        for (const auto& r : records) byId[r.id] = r.name;
        std::set<std::string> members;
        for (const auto& r : records)
            if (r.kind == "group" && r.name == group)
                for (const auto& id : r.memberIds) members.insert(byId[id]);
        return members;
    }
    void Tally(const std::string& what) { ++outcomes_[what]; }
    void Report(const char* command) {
        std::printf("%s killed:", command);
        const char* separator = " ";
        for (const auto& [what, n] : outcomes_) {
            std::printf("%s%d %s", separator, n, what.c_str());
            separator = ", ";
        }
        std::printf("\n");
    }

    ts::TempFolder folder;
    std::mt19937 random_{1216};
    std::map<std::string, int> outcomes_;
};

TEST_F(KilledCommands, AGroupsMembersAreTheKeptOnesPlusTheChangesWrittenBeforeTheKill) {
    std::set<std::string> old, removed, added;
    for (int i = 0; i < 100; ++i) old.insert(Name(i));
    for (int i = 0; i < 50; ++i) removed.insert(Name(i));
    for (int i = 100; i < 150; ++i) added.insert(Name(i));
    Run("GroupMembers", 40, nullptr, [&](const Round& r) {
        const auto records = ts::DumpBook(r.book);
        EXPECT_EQ(Entries(records).size(), 200u);
        const auto members = Members(records, "Big");
        for (const auto& m : members) EXPECT_TRUE(old.count(m) || added.count(m)) << m;
        for (const auto& m : old) {
            if (!removed.count(m)) {
                EXPECT_TRUE(members.count(m)) << m;
            }
        }
        const bool none = members == old;
        bool all = members.size() == 100;
        for (const auto& m : added) all = all && members.count(m);
        Tally(none ? "before any change" : all ? "whole" : "part of the way");
    });
    Report("group members");
}

TEST_F(KilledCommands, AnImportLeavesTheFirstRecordsOfTheFileInOrder) {
    Run("Import", 80,
        [](const Round& r) {
            std::ofstream out(ts::Narrow(r.text), std::ios::binary);
            for (int i = 0; i < 400; ++i) out << "Imported " << 1000 + i << ",040 " << 1000 + i << "\r\n";
        },
        [&](const Round& r) {
            const auto entries = Entries(ts::DumpBook(r.book));
            int imported = 0;
            for (char name[32]; std::snprintf(name, sizeof(name), "Imported %d", 1000 + imported), entries.count(name);)
                ++imported;
            EXPECT_EQ(entries.size(), 200u + imported);  // the first `imported` lines, nothing else
            Tally(imported == 0 ? "before any record" : imported == 400 ? "whole" : "part of the way");
        });
    Report("import");
}

TEST_F(KilledCommands, RemovingManyRowsTakesOnlyChosenOnes) {
    Run("DeleteMany", 120, nullptr, [&](const Round& r) {
        const auto entries = Entries(ts::DumpBook(r.book));
        for (int i = 150; i < 200; ++i) EXPECT_TRUE(entries.count(Name(i))) << Name(i);
        const size_t gone = 200 - entries.size();
        Tally(gone == 0 ? "before any removal" : gone == 150 ? "whole" : "part of the way");
    });
    Report("removal of 150 rows");
}

TEST_F(KilledCommands, SaveAsLeavesAWholeCopyOrNone) {
    Run("SaveAs", 60, nullptr, [&](const Round& r) {
        const std::string source = ReadAll(r.book);
        if (::GetFileAttributesW(r.text.c_str()) == INVALID_FILE_ATTRIBUTES) {
            Tally("no copy");
            return;
        }
        EXPECT_EQ(ReadAll(r.text), source);
        Tally("a whole copy");
    });
    Report("save as");
}

}  // namespace
