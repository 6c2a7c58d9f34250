// Converting a full old phonebook (950 entries, 50 groups with members) into
// a current one, beside the floor of the same writes made straight into a new
// file without any flush: every record, then every membership (in one group,
// timed before it ends, nothing read).
#include <windows.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "store/PhonebookDB.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

bool Run(const std::wstring& command) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own
    // rather than the caller's constant string.
    std::wstring line = command;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    // Starts as a failure, so a code that cannot be fetched is not taken for success.
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return code == 0;
}

}  // namespace

int main() {
    std::wstring bin = cvn::GetModuleFolder(nullptr);
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(bin, L"en-US"), false);
    const std::wstring temp = bench::TempFolder();
    std::wstring source = temp + L"conversion-bench.pb";
    std::wstring target = temp + L"conversion-bench.cpb2";
    ::DeleteFileW(source.c_str());
    if (!Run(L"\"" + bin + L"pbtool.exe\" sample \"" + source + L"\" 950 50 pb")) {
        std::printf("cannot make the sample\n");
        return 1;
    }

    // Floor: the same records and memberships written to a new file.
    PhonebookDB old;
    old.IsLibraryPresent();
    old.Open(source, {.readOnly = true});
    ItemList items;
    old.SetSearchText(L"");
    old.ListEntries(items, true);
    std::vector<ItemList> members(items.size());
    size_t memberships = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]->IsGroup() || !old.LoadGroup(static_cast<uint16_t>(items[i]->id))) continue;
        old.ListGroupMembers(members[i]);
        memberships += members[i].size();
    }
    old.Close();
    // The floor and the conversion take turns, fifteen times each, so both
    // see the machine alike; each figure is the median of its fifteen.
    std::wstring floorFile = temp + L"conversion-floor.cpb2";
    const auto floorOnce = [&] {
        ::DeleteFileW(floorFile.c_str());
        PhonebookDB fresh;
        fresh.IsLibraryPresent();
        fresh.Create(floorFile);
        auto record = fresh.MakeRecord();
        PhonebookDB::ChangesInOneGo inOneGo(fresh);
        double start = bench::NowMs();
        std::map<std::wstring, uint16_t> idOf;  // name and fax number -> new id
        for (const ItemPtr& item : items) {
            if (item->IsGroup()) continue;
            record->Clear();
            fresh.RecordFromItem(*record, *item);
            fresh.AddEntry(*record, false);
            idOf[item->GetText(PhonebookItem::kName) + L"\n" + item->GetText(PhonebookItem::kFax)] =
                static_cast<uint16_t>(record->id());
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i]->IsGroup()) continue;
            record->Clear();
            fresh.RecordFromItem(*record, *items[i]);
            fresh.AddEntry(*record, false);
            const auto group = static_cast<uint16_t>(record->id());
            for (const ItemPtr& member : members[i]) {
                fresh.CallAddToGroup(
                    group, idOf[member->GetText(PhonebookItem::kName) + L"\n" + member->GetText(PhonebookItem::kFax)]);
            }
        }
        return bench::NowMs() - start;
    };
    std::vector<double> times, floors;
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        ::DeleteFileW(target.c_str());
        PhonebookDB db;
        db.IsLibraryPresent();
        db.setPath(source);
        double start = bench::NowMs();
        bool ok = db.ConvertToCurrentFormat();
        times.push_back(bench::NowMs() - start);
        if (!ok) {
            std::printf("conversion failed\n");
            return 1;
        }
        floors.push_back(floorOnce());
    }
    std::sort(times.begin(), times.end());
    std::sort(floors.begin(), floors.end());
    const double floor = floors[floors.size() / 2];

    std::printf("conversion of an old phonebook, %zu records (950 entries, 50 groups with members)\n", items.size());
    std::printf("  floor: the same %zu records and %zu memberships written, no flush (median of %d) %6.1f ms\n",
                items.size(), memberships, kRounds, floor);
    std::printf("  convert (median of %d)                               %8.1f ms  (%.2f x floor; aim 2 x)\n", kRounds,
                times[times.size() / 2], times[times.size() / 2] / floor);
    ::DeleteFileW(source.c_str());
    ::DeleteFileW(target.c_str());
    ::DeleteFileW(floorFile.c_str());
    return 0;
}
