// Converting a full old phonebook (950 entries, 50 groups with members) into
// a current one, beside the floor of adding the same records to a new file.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "store/PhonebookDB.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

bool Run(const std::wstring& command) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::wstring line = command;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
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
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring source = std::wstring(temp) + L"conversion-bench.pb";
    std::wstring target = std::wstring(temp) + L"conversion-bench.cpb2";
    ::DeleteFileW(source.c_str());
    if (!Run(L"\"" + bin + L"pbtool.exe\" sample \"" + source + L"\" 950 50 pb")) {
        std::printf("cannot make the sample\n");
        return 1;
    }
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        ::DeleteFileW(target.c_str());
        PhonebookDB db;
        db.IsLibraryPresent();
        db.setPath(source);
        double start = Now();
        bool ok = db.ConvertToCurrentFormat();
        times.push_back(Now() - start);
        if (!ok) {
            std::printf("conversion failed\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());

    // Floor: the same 1000 records added to a new file, nothing read.
    PhonebookDB old;
    old.IsLibraryPresent();
    old.setUseWide(true);
    old.Open(source, 0, true);
    ItemList items;
    old.SetSearchText(L"");
    old.ListEntries(items, true);
    old.Close();
    std::wstring floorFile = std::wstring(temp) + L"conversion-floor.cpb2";
    ::DeleteFileW(floorFile.c_str());
    PhonebookDB fresh;
    fresh.IsLibraryPresent();
    fresh.Create(floorFile);
    auto record = fresh.MakeRecord();
    double start = Now();
    for (const ItemPtr& item : items) {
        record->Clear();
        fresh.RecordFromItem(*record, *item);
        fresh.AddEntry(*record, false);
    }
    double floor = Now() - start;
    fresh.Close();

    std::printf("conversion of an old phonebook, %zu records (950 entries, 50 groups with members)\n", items.size());
    std::printf("  floor: add the same %zu records to a new file        %8.1f ms\n", items.size(), floor);
    std::printf("  convert (median of 5)                                %8.1f ms  (%.2f x floor)\n",
                times[times.size() / 2], times[times.size() / 2] / floor);
    ::DeleteFileW(source.c_str());
    ::DeleteFileW(target.c_str());
    ::DeleteFileW(floorFile.c_str());
    return 0;
}
