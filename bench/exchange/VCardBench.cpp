// The vCard reader on files made to be read slowly, and on a full book's
// worth of cards, beside two floors measured in the same run: one pass over
// the same bytes (counting line breaks), and copying them into new memory.
// Beside the time, the most heap the reading held at once, against the
// file's size. The writer: 2500 entries written.
#include <windows.h>

#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "exchange/VCard.h"

namespace {

// Every allocation counted: what is held now, and the most held at once.
size_t g_held = 0, g_peak = 0;
// Room before each block for its size, keeping the block aligned as new aligns.
constexpr size_t kHeader = 16;

void* Take(size_t size) {
    auto* block = static_cast<size_t*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *block = size;
    g_held += size;
    if (g_held > g_peak) g_peak = g_held;
    return reinterpret_cast<char*>(block) + kHeader;
}

void Give(void* memory) {
    if (!memory) return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(memory) - kHeader);
    g_held -= *block;
    std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Take(size); }
void* operator new[](size_t size) { return Take(size); }
void operator delete(void* memory) noexcept { Give(memory); }
void operator delete[](void* memory) noexcept { Give(memory); }
void operator delete(void* memory, size_t) noexcept { Give(memory); }
void operator delete[](void* memory, size_t) noexcept { Give(memory); }

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

// A line folded as 3.0 folds it: 75 octets, then a space and 74.
std::string Folded(const std::string& line) {
    std::string out = line.substr(0, 75);
    for (size_t at = 75; at < line.size(); at += 74) out += "\r\n " + line.substr(at, 74);
    return out + "\r\n";
}

std::string Card(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"; }

struct Input {
    const char* what;
    std::string bytes;
};

std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    const std::string base64 = Repeated("/9j/4AAQSkZJRgABAQEAYABgAAD", 5 << 20);
    inputs.push_back({"a 10 MB folded name", Card(Folded("FN:" + Repeated("Anna Adams ", 10 << 20)))});
    inputs.push_back(
        {"a 10 MB folded note (not read)", Card("FN:Anna\r\n" + Folded("NOTE:" + Repeated("a note ", 10 << 20)))});
    inputs.push_back({"a 5 MB base64 photo (not decoded)",
                      Card("FN:Anna\r\nTEL;TYPE=WORK,FAX:1\r\n" + Folded("PHOTO;ENCODING=b;TYPE=JPEG:" + base64))});
    inputs.push_back({"a 5 MB base64 name (decoded)", Card(Folded("FN;ENCODING=b:" + base64))});
    for (size_t size : {size_t{144} << 10, size_t{16} << 20}) {
        const std::string name = "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + Repeated("M=C3=BCller =\r\n", size);
        inputs.push_back({size < (1 << 20) ? "a 144 KB quoted-printable name of soft breaks"
                                           : "a 16 MB quoted-printable name of soft breaks",
                          Card(name + "\r\n")});
    }
    const std::string note = "NOTE;ENCODING=QUOTED-PRINTABLE:" + Repeated("ab=\r\n =\r\n", 16 << 20) + "\r\n";
    inputs.push_back({"a 16 MB quoted-printable note of folds and soft breaks (not read)", Card("FN:Anna\r\n" + note)});
    inputs.push_back({"a million tiny cards", Repeated("BEGIN:VCARD\r\nFN:a\r\nEND:VCARD\r\n", 1000000 * 30)});
    std::string book;
    for (int i = 0; i < 2500; ++i) {
        const std::string n = std::to_string(i);
        book += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller" + n +
                ";Hans\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Hans M=C3=BCller" + n +
                "\r\nORG;CHARSET=Windows-1252:M\xFCller AG\r\nTEL;WORK;FAX:+49 40 " + n +
                "\r\nTEL;WORK;VOICE:+49 40 7770\r\nEMAIL;PREF;INTERNET:hans" + n + "@mueller.test\r\n"
                "CATEGORIES:Kunden,Hamburg\r\n";
        if (i % 10 == 0) book += Folded("PHOTO;ENCODING=BASE64;TYPE=JPEG:" + base64.substr(0, 8000));
        book += "END:VCARD\r\n";
    }
    inputs.push_back({"2500 cards of a full book, a photo in every tenth", book});
    return inputs;
}

}  // namespace

int main() {
    std::printf("vCard reader: median of 3 runs; floors over the same bytes\n");
    std::printf("  %-66s %9s %9s %9s %9s %12s\n", "file", "MB", "read ms", "pass ms", "copy ms", "peak heap");
    for (const Input& input : Inputs()) {
        const std::string& bytes = input.bytes;
        size_t contacts = 0;
        const double read = bench::MedianMs(3, [&] { contacts = ReadVCards(bytes, CP_UTF8).size(); });
        volatile size_t breaks = 0;
        const double pass = bench::MedianMs(3, [&] {
            size_t n = 0;
            for (char c : bytes) n += c == '\n';
            breaks = n;
        });
        const double copy = bench::MedianMs(3, [&] {
            std::string copied(bytes);
            breaks = copied.size();
        });
        const size_t before = g_held;
        g_peak = g_held;
        ReadVCards(bytes, CP_UTF8);
        const double peak = static_cast<double>(g_peak - before);
        std::printf("  %-66s %9.1f %9.1f %9.1f %9.1f %6.1f MB %4.1f x  (%zu cards)\n", input.what,
                    static_cast<double>(bytes.size()) / kMiB, read, pass, copy, peak / kMiB,
                    peak / static_cast<double>(bytes.size()), contacts);
    }
    std::vector<EntryFields> entries;
    for (int i = 0; i < 2500; ++i) {
        const std::wstring n = std::to_wstring(i);
        entries.push_back({.name = L"Hans Müller " + n, .fax = L"+49 40 " + n, .organization = L"Müller AG",
                           .phone = L"+49 40 7770", .email = L"hans" + n + L"@mueller.test", .mailbox = n});
    }
    size_t written = 0;
    const double write = bench::MedianMs(3, [&] {
        std::string file;
        for (const EntryFields& entry : entries) file += WriteVCard(entry, {L"Kunden", L"Hamburg"});
        written = file.size();
    });
    std::printf("vCard writer: 2500 entries, %zu bytes, median of 3          %9.1f ms\n", written, write);
    return 0;
}
