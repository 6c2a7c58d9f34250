// What following the open book costs: the real program idle on an unchanged
// book of 2400 entries and 99 groups (its processor time per minute), and
// how long another program's change takes to appear in its list. Beside
// them, from the same run: a process of this machine's Windows layer that
// only sleeps, and the program reading its list anew for a keystroke.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "pbdb/client/PbLibrary.h"
#include "shell/util/WindowEnumeration.h"
#include "tools/pbtool/Book.h"
#include "tools/pbtool/SampleData.h"

namespace {

constexpr int kRounds = 15;
constexpr int kListId = 1045;
constexpr int kSearchId = 1027;

std::wstring Folder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

struct Child {
    PROCESS_INFORMATION info{};
    bool Start(const std::wstring& commandLine) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring line = commandLine;
        return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    }
    ~Child() {
        if (info.hProcess) {
            ::TerminateProcess(info.hProcess, 0);
            ::WaitForSingleObject(info.hProcess, 5000);
            ::CloseHandle(info.hProcess);
            ::CloseHandle(info.hThread);
        }
    }
    std::wstring name;  // the executable's file name, to find it among Linux's processes
    // Processor time so far, in ms.
    double Cpu() const {
        FILETIME created, ended, kernel, user;
        double total = -1;
        if (::GetProcessTimes(info.hProcess, &created, &ended, &kernel, &user)) {
            auto ms = [](const FILETIME& t) {
                return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
            };
            total = ms(kernel) + ms(user);
        }
        // Wine tells no other process's times; there the process is a Linux
        // process, whose times /proc gives (drive Z: is the Linux root).
        return total > 0 ? total : LinuxCpu();
    }
    double LinuxCpu() const {
        WIN32_FIND_DATAW found{};
        HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
        if (search == INVALID_HANDLE_VALUE) return -1;
        double total = -1;
        do {
            const std::wstring pid = found.cFileName;
            if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
            const std::string command = ReadAll(L"Z:\\proc\\" + pid + L"\\cmdline");
            const std::string wanted(name.begin(), name.end());
            if (command.find(wanted) == std::string::npos) continue;
            const std::string stat = ReadAll(L"Z:\\proc\\" + pid + L"\\stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            // Fields after the name: state is the 3rd, utime the 14th, stime the 15th.
            unsigned long long utime = 0, stime = 0;
            if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                            &stime) == 2) {
                total = static_cast<double>(utime + stime) * 10.0;  // clock ticks of 10 ms
                break;
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return total;
    }
    static std::string ReadAll(const std::wstring& path) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        std::string text(4096, '\0');
        DWORD got = 0;
        ::ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
        ::CloseHandle(file);
        text.resize(got);
        return text;
    }
    HWND Window() const {
        HWND found = nullptr;
        for (int i = 0; i < 300 && !found; ++i) {
            cvn::ForEachTopLevelWindow([&](HWND w) {
                DWORD pid = 0;
                wchar_t cls[16] = {};
                ::GetWindowThreadProcessId(w, &pid);
                ::GetClassNameW(w, cls, 16);
                if (pid == info.dwProcessId && ::IsWindowVisible(w) && std::wstring(cls) == L"#32770") found = w;
                return found == nullptr;
            });
            if (!found) ::Sleep(50);
        }
        return found;
    }
};

int Rows(HWND list) {
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Waits until the list has `rows` rows; ms from `since`, or -1.
double WaitForRows(HWND list, int rows, double since) {
    while (Rows(list) != rows) {
        if (bench::NowMs() - since > 10000) return -1;
        ::Sleep(1);
    }
    return bench::NowMs() - since;
}

}  // namespace

int main() {
    pbdb::Library lib;
    if (!lib.ok()) {
        std::printf("cvnpbdb.dll is missing\n");
        return 1;
    }
    const std::wstring folder = bench::MakeRunFolder(L"follow-bench");
    const std::wstring path = folder + L"\\office.cpb2";
    std::vector<pbtool::Item> entries = pbtool::SampleEntries(2401);
    {
        pbtool::Book book(lib);
        book.Create(path);
        book.BeginChanges();
        for (int i = 0; i < 2400; ++i) book.Add(&entries[static_cast<size_t>(i)]);
        // One short of the limit of 2500 records: the rounds add and remove one.
        for (const pbtool::SampleGroup& group : pbtool::SampleGroups(2400, 99)) {
            pbtool::Item item;
            item.kind = pbdb::kKindGroup;
            item.name = group.name;
            book.Add(&item);
        }
        book.EndChanges();
    }

    Child program;
    program.name = L"phonebook.exe";
    if (!program.Start(L"\"" + Folder() + L"phonebook.exe\" -f \"" + path + L"\"")) {
        std::printf("phonebook.exe did not start\n");
        return 1;
    }
    HWND main = program.Window();
    HWND list = main ? ::GetDlgItem(main, kListId) : nullptr;
    if (!list || WaitForRows(list, 2499, bench::NowMs()) < 0) {
        std::printf("the program's list did not fill\n");
        return 1;
    }
    ::Sleep(2000);  // settled

    // Idle, with the book unchanged.
    const double idleSeconds = 30;
    const double cpuBefore = program.Cpu();
    ::Sleep(static_cast<DWORD>(idleSeconds * 1000));
    const double idleCpu = (program.Cpu() - cpuBefore) * 60 / idleSeconds;
    // Floor: a process of this Windows layer that only waits for messages.
    Child waiter;
    waiter.name = L"keepalive.exe";
    double waiterCpu = -1;
    if (waiter.Start(L"\"" + Folder() + L"keepalive.exe\"")) {
        ::Sleep(2000);
        const double before = waiter.Cpu();
        ::Sleep(static_cast<DWORD>(idleSeconds * 1000));
        waiterCpu = (waiter.Cpu() - before) * 60 / idleSeconds;
    }

    // Another program's change, until the program's list shows it: an entry
    // added, then removed again.
    std::vector<double> appear;
    {
        pbtool::Book other(lib);
        other.Open(path, false);
        pbtool::Item& extra = entries[2400];
        for (int i = 0; i < kRounds; ++i) {
            const bool adding = i % 2 == 0;
            const int32_t result = adding ? other.Add(&extra) : other.Remove(static_cast<uint16_t>(extra.id));
            const double delay = result == 0 ? WaitForRows(list, adding ? 2500 : 2499, bench::NowMs()) : -1;
            if (delay >= 0) appear.push_back(delay);
            ::Sleep(300);
        }
    }
    // The same list read anew by a keystroke (type a space, then take it away).
    std::vector<double> keystroke;
    HWND search = ::GetDlgItem(main, kSearchId);
    for (int i = 0; i < kRounds && search; ++i) {
        const double start = bench::NowMs();
        ::SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
        ::SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        keystroke.push_back((bench::NowMs() - start) / 2);
    }

    std::printf("following the open book, 2400 entries + 99 groups, the real program, median of %d\n", kRounds);
    std::printf("  idle, book unchanged: processor time per minute      %8.1f ms  (floor: a process that only sleeps "
                "%.1f ms; counted in steps of %.0f ms per minute)\n",
                idleCpu, waiterCpu, 10 * 60 / idleSeconds);
    if (!appear.empty()) {
        std::printf("  another program's add, until the list shows it      %8.1f ms  (max %.1f ms; aim: within about "
                    "two seconds)\n",
                    bench::MedianOf(appear), *std::max_element(appear.begin(), appear.end()));
    }
    if (!keystroke.empty()) {
        std::printf("  of which reading the list anew, as a keystroke does  %8.1f ms\n", bench::MedianOf(keystroke));
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(program.info.hProcess, 5000);
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
