// The import's whole-file decoding and its heading recognition at three
// sizes, beside floors measured in the same run: Windows' own conversion of
// the same bytes (what one pass over the file costs), and reading the same
// first line into its fields. Time and the text's memory grow with the
// file and no faster.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "exchange/TextDecoding.h"

namespace {

constexpr size_t kMiB = 1 << 20;

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

// A Hebrew list as UTF-16 little-endian without a mark.
std::string HebrewUtf16(size_t bytes) {
    const std::wstring line = L"\u05DE\u05E9\u05D4 \u05DB\u05D4\u05DF,03-1234567,\u05D0\u05E8\u05D2\u05D5\u05DF\r\n";
    std::string out;
    while (out.size() + 2 * line.size() <= bytes) {
        for (wchar_t c : line) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
    }
    return out;
}

double Converting(const std::string& bytes, UINT codePage, bool wide) {
    return bench::MedianMs(3, [&] {
        if (wide) {
            std::wstring text(bytes.size() / 2, L'\0');
            std::memcpy(text.data(), bytes.data(), text.size() * 2);
            return;
        }
        const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(static_cast<size_t>(n), L'\0');
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    });
}

void Decoding(const char* what, const std::string& bytes, bool utf8Chosen, UINT floorPage, bool wideFloor) {
    size_t capacity = 0;
    const double decode = bench::MedianMs(3, [&] { capacity = DecodeText(bytes, utf8Chosen).text.capacity(); });
    const double floor = Converting(bytes, floorPage, wideFloor);
    std::printf("  %-34s %5zu KiB  %7.1f ms  floor %7.1f ms (%.2f x)  text %6zu KiB\n", what, bytes.size() / 1024,
                decode, floor, decode / floor, capacity * 2 / 1024);
}

void Heading(const char* what, const std::wstring& line) {
    std::vector<DelimitedField> fields;
    const double read = bench::MedianMs(3, [&] {
        DelimitedReader reader(line, L",", L"\r\n", 1);
        reader.Next(fields);
    });
    bool recognised = false;
    const double recognise = bench::MedianMs(3, [&] { recognised = HeaderColumns::Recognise(fields, {}).has_value(); });
    std::printf("  %-34s %7zu columns  %7.1f ms  floor (reading the line) %7.1f ms (%.2f x)%s\n", what, fields.size(),
                recognise, read, recognise / read, recognised ? "" : "  not a heading");
}

}  // namespace

int main() {
    std::printf("decoding a whole file (ANSI code page %u)\n", ::GetACP());
    for (size_t size : {2 * kMiB, 4 * kMiB, 8 * kMiB}) {
        Decoding("UTF-16 without a mark, Hebrew", HebrewUtf16(size), true, 0, true);
        Decoding("UTF-8, box on", Repeated("M\xC3\xBCller Hans,030 1234567,Acme\r\n", size), true, CP_UTF8, false);
        Decoding("Windows-1252, box on (weighed)", Repeated("M\xFCller Hans,030 1234567,Acme\r\n", size), true, CP_ACP,
                 false);
    }
    std::printf("recognising a first line\n");
    for (size_t columns : {250000u, 500000u, 1000000u}) {
        std::wstring line;
        for (size_t i = 0; i < columns; ++i) line += i % 4 == 0 ? L"\"Business Fax\"," : i % 4 == 1 ? L"NAME," : L"x,";
        Heading("names and unknown cells", line);
    }
    for (size_t bytes : {2 * kMiB, 5 * kMiB, 10 * kMiB}) {
        Heading("one cell of spaces, then two names", std::wstring(bytes, L' ') + L"Fax,Name");
    }
    return 0;
}
