// The import of files made to be read slowly, of 1, 4 and 10 MB, into an
// empty real book through the import engine and the store, beside reading
// the same bytes from the file into new memory in the same run. Reading is
// linear when the time per MB stays level from 1 to 10 MB; the memory the
// import takes at its peak (counted by this program's allocator) is shown as
// a multiple of the file.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "exchange/BookExchange.h"
#include "exchange/ImportEngine.h"
#include "exchange/TextDecoding.h"
#include "model/Phonebook.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

// Every allocation of this program, counted: what is live and its peak.
namespace {
std::atomic<size_t> g_live{0}, g_peak{0};
}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size + sizeof(size_t));
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    const size_t live = g_live += size;
    for (size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {}
    return static_cast<size_t*>(p) + 1;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    size_t* block = static_cast<size_t*>(p) - 1;
    g_live -= *block;
    std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr size_t kMB = 1000 * 1000;

std::string Repeat(const std::string& head, const std::string& unit, size_t bytes, const std::string& tail = "") {
    std::string s = head;
    s.reserve(bytes + tail.size());
    while (s.size() + unit.size() <= bytes) s += unit;
    return s + tail;
}

std::string Utf16NoMark(const std::wstring& unit, size_t bytes) {
    std::string s;
    s.reserve(bytes);
    while (s.size() + unit.size() * 2 <= bytes) {
        for (wchar_t c : unit) {
            s.push_back(static_cast<char>(c & 0xFF));
            s.push_back(static_cast<char>(c >> 8));
        }
    }
    return s;
}

struct Kind {
    const char* name;
    std::string (*make)(size_t bytes);
};

const Kind kKinds[] = {
    {"lines without the field delimiter", [](size_t n) { return Repeat("", "Anna Adams Acme Berlin 030 1234\r\n", n); }},
    {"one line of commas", [](size_t n) { return Repeat("", ",", n); }},
    {"records of unclosed quotes", [](size_t n) { return Repeat("", "\"Anna,030 1\r\n", n); }},
    {"a heading of 1000 columns over records",
     [](size_t n) {
         std::string heading = "Name,Fax";
         for (int i = 0; i < 1000; ++i) heading += ",Column " + std::to_string(i);
         return Repeat(heading + "\r\n", "Anna,030 1" + std::string(1000, ',') + "\r\n", n);
     }},
    {"vCard notes of folded quoted-printable lines",
     [](size_t n) { return Repeat("BEGIN:VCARD\r\nFN:Anna\r\nNOTE;ENCODING=QUOTED-PRINTABLE:", "ab=\r\n", n, "\r\nEND:VCARD\r\n"); }},
    {"vCard of one folded line", [](size_t n) { return Repeat("BEGIN:VCARD\r\nNOTE:", "x\r\n ", n, "\r\nEND:VCARD\r\n"); }},
    {"vCards of one name each", [](size_t n) { return Repeat("", "BEGIN:VCARD\r\nFN:a\r\nEND:VCARD\r\n", n); }},
    {"LDIF records of one name each", [](size_t n) { return Repeat("version: 1\r\n", "dn: cn=a\r\ncn: a\r\n\r\n", n); }},
    {"LDIF of one folded base64 value",
     [](size_t n) { return Repeat("version: 1\r\ndn: cn=a\r\ncn: a\r\njpegPhoto:: ", "QUJD\r\n ", n, "\r\n\r\n"); }},
    {"UTF-16 without a mark, recipients past the book's limit",
     [](size_t n) { return Utf16NoMark(L"\u05DE\u05E9\u05D4 \u05DB\u05D4\u05DF,03-1234567\r\n", n); }},
};

}  // namespace

int main() {
    const std::wstring bin = cvn::GetModuleFolder(nullptr);
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(bin, L"en-US"), false);
    const std::wstring folder = bench::MakeRunFolder(L"bench-hostile");
    const std::wstring file = folder + L"\\input.txt";
    const std::wstring bookPath = folder + L"\\book.cpb2";
    ImportOptions options;
    options.fields = {field_kind::kName,  field_kind::kFax,   field_kind::kOrganization,
                      field_kind::kPhone, field_kind::kEmail, field_kind::kMailbox};

    std::printf("import of files made to be read slowly, into an empty book (median of 3)\n");
    std::printf("  %-56s %5s %10s %8s %10s %9s %8s\n", "file", "MB", "import ms", "ms/MB", "read ms", "x read",
                "peak/file");
    for (const Kind& kind : kKinds) {
        for (size_t mb : {1, 4, 10}) {
            {
                const std::string bytes = kind.make(mb * kMB);
                HANDLE out = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                DWORD done = 0;
                ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
                ::CloseHandle(out);
            }
            // The floor: the file's bytes read into new memory.
            const double read = bench::MedianMs(3, [&] {
                std::string bytes;
                ReadFileBytes(file, bytes);
            });
            // The import: from reading the file to its last change on the disk.
            size_t peak = 0;
            std::vector<double> runs;
            for (int run = 0; run < 3; ++run) {
                ::DeleteFileW(bookPath.c_str());
                CPhonebook model(nullptr);
                model.store().Create(bookPath);
                BookImportTarget target(model, 2500);
                const size_t before = g_live;
                g_peak = before;
                const double start = bench::NowMs();
                {
                    std::string bytes;
                    ReadFileBytes(file, bytes);
                    PhonebookDB::ChangesInOneGo inOneGo(model.store());
                    ImportEngine(options, target).Run(bytes);
                }
                runs.push_back(bench::NowMs() - start);
                peak = g_peak - before;
                model.CloseBook();
            }
            const double import = bench::MedianOf(runs);
            std::printf("  %-56s %5zu %10.1f %8.1f %10.1f %9.1f %8.1f\n", kind.name, mb, import, import / mb, read,
                        import / read, static_cast<double>(peak) / static_cast<double>(mb * kMB));
        }
    }
    ::DeleteFileW(file.c_str());
    ::DeleteFileW(bookPath.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
