// Opening books of 1, 4 and 16 MiB whose bytes another program made: crafted
// tails behind a small book (frame headers packed close, none whole, each
// claiming the most or the least; or the frame magic alone, again and
// again: what a reader that checks every place a frame could start meets at
// its worst) and a normal book of the same size (a long log of changes).
// Each beside reading the same bytes in the same run; recovery (pbtool
// recover's reading) of the crafted files too.
//   wine64 bench_pbdb_tails.exe            (from the bin folder)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "pbdb/client/PbLibrary.h"
#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Codec.h"
#include "pbdb/core/Salvage.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A book of 20 entries (a snapshot), with no durable mark, as the earlier
// library wrote them: what lies behind its log is scanned for whole frames.
Bytes SmallBook(pbcore::Phonebook* book) {
    for (int i = 1; i <= 20; ++i) {
        pbcore::Op op{pbcore::Op::kPut, {}};
        op.record.id = static_cast<uint16_t>(i);
        const std::string digits = std::to_string(i);
        op.record.texts[pbcore::kName] = u"Person " + std::u16string(digits.begin(), digits.end());
        op.record.texts[pbcore::kFax] = u"030 " + std::u16string(digits.begin(), digits.end());
        book->Apply(op);
    }
    book->SetNextId(21);
    Bytes image = pbcore::CleanImage(*book, 0xB0B0);
    std::fill(image.begin() + pbcore::kSlotSize, image.begin() + pbcore::kLogStart, 0);  // no mark
    return image;
}

// What another program left behind the small book, up to `size` bytes:
// frame headers every 28 bytes with the right magic, epoch and a later
// sequence number, as many operations as could fill them and a put to start
// with, each claiming to run to the end (long) or the least a frame can
// (short), the checksum never right; or the magic alone, again and again.
enum class Tail { kLongClaims, kShortClaims, kMagicOnly };

Bytes CraftedTail(size_t size, Tail tail) {
    pbcore::Phonebook book(pbcore::FileKind::Current);
    Bytes bytes = SmallBook(&book);
    const size_t start = bytes.size();
    bytes.resize(size, 0);
    if (tail == Tail::kMagicOnly) {
        for (size_t at = start; at + 4 <= size; at += 4) std::memcpy(&bytes[at], "FRM1", 4);
        return bytes;
    }
    uint32_t seq = 1;
    for (size_t at = start; at + pbcore::kMinFrameBytes <= size; at += pbcore::kMinFrameBytes) {
        std::memcpy(&bytes[at], "FRM1", 4);
        const size_t left = std::min<size_t>(size - at, pbcore::kMaxFrameBytes);
        const uint32_t length = tail == Tail::kLongClaims ? static_cast<uint32_t>(left) : pbcore::kMinFrameBytes + 4;
        Put32(&bytes[at + 4], length);
        Put32(&bytes[at + 8], 1);
        Put32(&bytes[at + 12], seq++);
        const uint32_t count = std::min<uint32_t>(0xFFFF, (length - pbcore::kMinFrameBytes) / 4);
        bytes[at + 18] = static_cast<uint8_t>(count);
        bytes[at + 19] = static_cast<uint8_t>(count >> 8);
        bytes[at + 24] = pbcore::Op::kPut;
    }
    return bytes;
}

// A log of changes to the 20 entries up to `size`, every frame whole.
Bytes NormalBook(size_t size) {
    pbcore::Phonebook book(pbcore::FileKind::Current);
    Bytes bytes = SmallBook(&book);
    for (uint32_t seq = 1; bytes.size() < size; ++seq) {
        pbcore::StoredRecord record = *book.Find(static_cast<uint16_t>(1 + seq % 20));
        record.texts[pbcore::kFirstExtra] = std::u16string(40, static_cast<char16_t>(u'a' + seq % 26));
        pbcore::Frame frame{1, seq, book.nextId(), {}};
        frame.ops.push_back({pbcore::Op::kPut, record});
        book.Apply(frame.ops.back());
        const Bytes encoded = pbcore::EncodeFrame(frame, pbcore::FileKind::Current);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

void Write(const std::wstring& path, const Bytes& bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ::CloseHandle(h);
}

// Opening a file, reading all of its bytes and closing it: what opening a
// book cannot do without. Into new memory, as an open reads (under Wine its
// first touch of each page costs more than the read itself), and into
// memory used before.
double ReadAll(const std::wstring& path, size_t size, bool newMemory) {
    Bytes used(newMemory ? 0 : size);
    return bench::MedianMs(7, [&] {
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        Bytes fresh(newMemory ? size : 0);
        DWORD got = 0;
        ::ReadFile(h, newMemory ? fresh.data() : used.data(), static_cast<DWORD>(size), &got, nullptr);
        ::CloseHandle(h);
    });
}

void Report(const char* what, size_t mib, double ms, double floor, double warmFloor) {
    std::printf("%-40s %2zu MiB %8.1f ms   read %7.1f ms (%5.1f ms into memory used before)   %5.1f x read   aim 5 x\n",
                what, mib, ms, floor, warmFloor, ms / floor);
}

}  // namespace

int main() {
    pbdb::Library lib;
    if (!lib.ok()) {
        std::printf("cvnpbdb.dll is missing\n");
        return 1;
    }
    const std::wstring folder = bench::MakeRunFolder(L"pbdb-tails");
    struct Kind {
        const char* open;
        const char* recover;
        std::function<Bytes(size_t)> make;
    };
    const Kind kinds[] = {
        {"open: crafted tail, long claims", "recover: crafted tail, long claims",
         [](size_t size) { return CraftedTail(size, Tail::kLongClaims); }},
        {"open: crafted tail, short claims", "recover: crafted tail, short claims",
         [](size_t size) { return CraftedTail(size, Tail::kShortClaims); }},
        {"open: crafted tail, the magic only", "recover: crafted tail, the magic only",
         [](size_t size) { return CraftedTail(size, Tail::kMagicOnly); }},
        {"open: a normal book (a long log)", nullptr, NormalBook},
    };
    for (size_t mib : {1, 4, 16}) {
        const size_t size = mib << 20;
        for (const Kind& kind : kinds) {
            const std::wstring path = folder + L"\\book.cpb2";
            const Bytes bytes = kind.make(size);
            Write(path, bytes);
            const double floor = ReadAll(path, bytes.size(), true);
            const double warmFloor = ReadAll(path, bytes.size(), false);
            int32_t opened = -1;
            const double open = bench::MedianMs(5, [&] {
                pbdb::WideBook book;
                lib.wide.OpenPhonebook(&book.h, path.c_str(), 1, &opened);
            });
            if (opened != 0) std::printf("(open refused: %d)\n", opened);
            Report(kind.open, mib, open, floor, warmFloor);
            if (kind.recover) {
                const double recover = bench::MedianMs(3, [&] {
                    pbcore::Salvaged salvaged;
                    pbcore::Salvage(bytes.data(), bytes.size(), &salvaged);
                });
                Report(kind.recover, mib, recover, floor, warmFloor);
            }
            ::DeleteFileW(path.c_str());
        }
    }
    std::printf("\nread: opening the same file, reading all of its bytes into new memory and closing it, in this\n"
                "run; in brackets the same into memory used before. recover: reading everything readable from\n"
                "the bytes already in memory (what pbtool recover does after reading the file).\n");
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
