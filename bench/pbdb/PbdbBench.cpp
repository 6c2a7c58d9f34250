// Figures of the storage library on a phonebook of 2400 entries and 100
// groups, each beside its floor: the raw cost of reading or writing the same
// number of bytes on the same kind of file with the same flushing.
//   wine64 bench_pbdb.exe            (from the bin folder)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "pbdb/client/PbLibrary.h"
#include "tools/pbtool/Book.h"
#include "tools/pbtool/SampleData.h"

namespace {

// Seconds: this benchmark prints both milliseconds and microseconds.
double Now() {
    return bench::NowMs() / 1000.0;
}

// Median of several runs, in seconds.
double Median(int runs, const std::function<void()>& body) {
    return bench::MedianMs(runs, body) / 1000.0;
}

uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Floor of reading: `count` reads of `bytes` each at the start of the file.
// Opening a file, reading all of its bytes and closing it: what opening a
// book cannot do without.
double OpenReadClose(const std::wstring& path, size_t bytes, int count) {
    std::vector<char> buffer(bytes);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double start = Now();
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        ::ReadFile(h, buffer.data(), static_cast<DWORD>(bytes), &got, nullptr);
        ::CloseHandle(h);
        times.push_back(Now() - start);
    }
    return bench::MedianOf(std::move(times));
}

double RawRead(const std::wstring& path, size_t bytes, int count) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    std::vector<char> buffer(bytes);
    const double start = Now();
    for (int i = 0; i < count; ++i) {
        LARGE_INTEGER at{};
        ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        DWORD got = 0;
        ::ReadFile(h, buffer.data(), static_cast<DWORD>(bytes), &got, nullptr);
    }
    const double elapsed = Now() - start;
    ::CloseHandle(h);
    return elapsed / count;
}

// Floor of writing: `count` appends of `bytes` each to a new file, each
// followed by a flush when `flushEach`, as the library's changes are.
double RawWrite(const std::wstring& path, size_t bytes, int count, bool flushEach) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<char> buffer(bytes, 'x');
    const double start = Now();
    for (int i = 0; i < count; ++i) {
        DWORD put = 0;
        ::WriteFile(h, buffer.data(), static_cast<DWORD>(bytes), &put, nullptr);
        if (flushEach) ::FlushFileBuffers(h);
    }
    const double elapsed = Now() - start;
    ::CloseHandle(h);
    ::DeleteFileW(path.c_str());
    return elapsed;
}

// Floor of one change: one append of `bytes` to a file of `size` bytes and
// one flush, the median of `count`.
double RawChange(const std::wstring& path, uint64_t size, size_t bytes, int count) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<char> buffer(static_cast<size_t>(size), 'x');
    DWORD put = 0;
    ::WriteFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &put, nullptr);
    ::FlushFileBuffers(h);
    buffer.resize(bytes);
    const double median = Median(count, [&] {
        ::WriteFile(h, buffer.data(), static_cast<DWORD>(bytes), &put, nullptr);
        ::FlushFileBuffers(h);
    });
    ::CloseHandle(h);
    ::DeleteFileW(path.c_str());
    return median;
}

void Report(const char* what, double seconds, const char* unit, double floor, const char* aim) {
    const double scale = unit[0] == 'm' ? 1e3 : 1e6;
    std::printf("%-44s %10.3f %s   floor %10.3f %s   aim %s\n", what, seconds * scale, unit, floor * scale, unit, aim);
}

int32_t Enumerate(pbdb::Library& lib, pbdb::WidePhonebookHandle* h, pbdb::WideFragment* const* list) {
    pbdb::WideRecord record;
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    int32_t found = 0;
    while (!end) {
        record.Clear();
        found += lib.wide.FindFirstOrNext2(h, &record.pbe, list, &cursor, &end) ? 1 : 0;
    }
    return found;
}

}  // namespace

int main() {
    pbdb::Library lib;
    if (!lib.ok()) {
        std::printf("cvnpbdb.dll is missing\n");
        return 1;
    }
    const std::wstring folder = bench::MakeRunFolder(L"pbdb-bench");
    const std::wstring path = folder + L"\\bench.cpb2";
    const std::wstring adds = folder + L"\\adds.cpb2";
    const std::wstring raw = folder + L"\\raw.bin";

    // 2500 adds into an empty file, each on the disk before the next.
    std::vector<pbtool::Item> entries = pbtool::SampleEntries(2500);
    double addTime = 0;
    {
        pbtool::Book book(lib);
        book.Create(adds);
        const double start = Now();
        for (pbtool::Item& item : entries) {
            if (book.Add(&item) != 0) return 2;
        }
        addTime = Now() - start;
    }
    const uint64_t addBytes = FileSize(adds);
    // The same 2500 adds as one group of changes, to its end included.
    double groupTime = 0;
    {
        ::DeleteFileW(adds.c_str());
        std::vector<pbtool::Item> again = pbtool::SampleEntries(2500);
        pbtool::Book book(lib);
        book.Create(adds);
        const double start = Now();
        book.BeginChanges();
        for (pbtool::Item& item : again) {
            if (book.Add(&item) != 0) return 2;
        }
        book.EndChanges();
        groupTime = Now() - start;
    }

    // The phonebook of 2400 entries and 100 groups.
    {
        pbtool::Book book(lib);
        book.Create(path);
        book.BeginChanges();
        entries.resize(2400);
        for (pbtool::Item& item : entries) book.Add(&item);
        for (const pbtool::SampleGroup& group : pbtool::SampleGroups(2400, 100)) {
            pbtool::Item item;
            item.kind = pbdb::kKindGroup;
            item.name = group.name;
            book.Add(&item);
            for (int member : group.members) {
                book.AddMember(static_cast<uint16_t>(item.id), static_cast<uint16_t>(entries[member].id));
            }
        }
        book.EndChanges();
    }
    const uint64_t size = FileSize(path);
    std::printf("phonebook: 2400 entries, 100 groups, %llu bytes; 2500 adds made a file of %llu bytes\n\n",
                static_cast<unsigned long long>(size), static_cast<unsigned long long>(addBytes));

    const double open = Median(21, [&] {
        pbdb::WideBook book;
        int32_t result = -1;
        lib.wide.OpenPhonebook(&book.h, path.c_str(), 0, &result);
    });
    Report("open (and close) the phonebook", open, "ms", OpenReadClose(path, size, 21), "10 x floor");

    pbdb::WideBook book;
    int32_t result = -1;
    lib.wide.OpenPhonebook(&book.h, path.c_str(), 0, &result);
    pbdb::WideFragment ending{nullptr};
    pbdb::WideFragment* all[] = {&ending};
    pbdb::WideFragment first{L"an*"};
    pbdb::WideFragment second{L"ber*"};
    pbdb::WideFragment* two[] = {&first, &second, &ending};
    int32_t matched = 0;
    Enumerate(lib, &book.h, all);  // folds every name once
    const double enumerateAll = Median(51, [&] { matched = Enumerate(lib, &book.h, all); });
    std::printf("(empty fragment list: %d records)\n", matched);
    Report("enumerate everything", enumerateAll, "ms", RawRead(path, size, 51), "< 5 ms");
    const double enumerateTwo = Median(51, [&] { matched = Enumerate(lib, &book.h, two); });
    std::printf("(fragments an* ber*: %d records)\n", matched);
    Report("enumerate with two fragments", enumerateTwo, "ms", RawRead(path, size, 51), "< 5 ms");

    pbdb::WideRecord record;
    const double get = Median(5, [&] {
        for (const pbtool::Item& item : entries) {
            lib.wide.GetEntry(&book.h, &record.pbe, item.name.c_str(), item.fax.c_str(), pbdb::kNoId, &result);
        }
    }) / static_cast<double>(entries.size());
    Report("GetEntry by name and fax number, per call", get, "us", RawRead(path, sizeof(pbdb::WidePBE), 2400),
           "< 20 us");

    // One interactive change of each kind on the full book, on the disk when
    // its call returns; the floor is one append of a frame's bytes and a flush.
    {
        pbtool::Book full(lib);
        if (int32_t opened = full.Open(path, false); opened != 0) std::printf("(open for changes: result %d)\n", opened);
        pbtool::Item group;
        for (const pbtool::Item& item : full.List(L"")) {
            if (item.kind == pbdb::kKindGroup) group = item;
        }
        // The book is full: room first for the entries the changes add, and
        // entries to make members and remove, all made beforehand in one go.
        std::vector<pbtool::Item> spare(31);
        full.BeginChanges();
        for (size_t i = entries.size() - 80; i < entries.size(); ++i) full.Remove(static_cast<uint16_t>(entries[i].id));
        for (size_t i = 0; i < spare.size(); ++i) {
            spare[i].name = L"Spare " + std::to_wstring(i);
            spare[i].fax = L"2";
            full.Add(&spare[i]);
        }
        full.EndChanges();
        size_t joined = 0;
        size_t removed = 0;
        int round = 0;
        pbtool::Item person;
        const auto kind = [&](const char* what, const std::function<int32_t()>& change) {
            const double t = Median(31, [&] {
                if (int32_t r = change(); r != 0) std::printf("(%s refused: %d)\n", what, r);
            });
            Report(what, t, "ms", RawChange(raw, size, 160, 31), "< 16 ms");
        };
        kind("one change: add an entry", [&] {
            person = pbtool::Item{};
            person.name = L"Bench " + std::to_wstring(++round);
            person.fax = L"+49 30 " + std::to_wstring(round);
            return full.Add(&person);
        });
        kind("one change: change an entry", [&] {
            person.extras[pbdb::kExtraPhone] = std::to_wstring(++round);
            return full.Modify(person);
        });
        kind("one change: make an entry a member", [&] {
            return full.AddMember(static_cast<uint16_t>(group.id), static_cast<uint16_t>(spare[joined++].id));
        });
        kind("one change: remove a member entry", [&] { return full.Remove(static_cast<uint16_t>(spare[removed++].id)); });
    }

    const double eachFlushed = RawWrite(raw, static_cast<size_t>(addBytes / 2500), 2500, true);
    const double unflushed = RawWrite(raw, static_cast<size_t>(addBytes / 2500), 2500, false);
    Report("2500 AddEntry into an empty file, each flushed", addTime, "ms", eachFlushed, "report");
    Report("the same 2500 adds as one group", groupTime, "ms", unflushed, "-");
    std::printf("\nfloors: reads of the same bytes (whole file, or one record for GetEntry); appends of the same\n"
                "bytes, each followed by a flush where the library flushes each change, else none.\n");
    book.Close();
    ::DeleteFileW(path.c_str());
    ::DeleteFileW(adds.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
