#include "pbdb/core/FrameScan.h"

#include <algorithm>
#include <functional>

namespace pbcore {
namespace {

constexpr char kMagic[] = "FRM1";
// What checking a place in vain costs at the least, beside the bytes it
// claims: a file of nothing but short claims is bounded too. No file a
// writer left behind has more than a few places that fail their check.
constexpr uint64_t kLeastCost = 4096;
// What every place where the magic stands costs: a file of nothing but the
// magic is bounded too. A writer's frames are 32 bytes at the least, so its
// leftovers (an older epoch's frames, not wanted) cost at most their bytes.
constexpr uint64_t kPlaceCost = 32;
// Checking in vain may cost this many times the bytes, and a little more
// for small files.
constexpr uint64_t kBudgetTimes = 2;
constexpr uint64_t kBudgetFloor = 1u << 20;

// Where a frame's magic starts, at or after a place, with room for a frame
// header after it. A plain search for its first letter would stop at every
// byte of a file made of that letter.
class MagicFinder {
public:
    MagicFinder(const uint8_t* data, size_t size)
        : data_(data), size_(size), searcher_(kMagic, kMagic + 4) {}
    // `size` when there is none.
    size_t Next(size_t from) const {
        if (size_ < kMinFrameBytes || from > size_ - kMinFrameBytes) return size_;
        const char* begin = reinterpret_cast<const char*>(data_) + from;
        const char* end = reinterpret_cast<const char*>(data_) + size_ - kMinFrameBytes + 4;
        const char* hit = std::search(begin, end, searcher_);
        return hit == end ? size_ : static_cast<size_t>(hit - reinterpret_cast<const char*>(data_));
    }

private:
    const uint8_t* data_;
    size_t size_;
    std::boyer_moore_horspool_searcher<const char*> searcher_;
};

}  // namespace

bool ScanWholeFrames(const uint8_t* data, size_t size, FileKind kind, const FrameScanner& scanner) {
    const uint64_t budget = kBudgetTimes * static_cast<uint64_t>(size) + kBudgetFloor;
    uint64_t spent = 0;
    const MagicFinder magic(data, size);
    Frame frame;
    size_t length = 0;
    for (size_t at = magic.Next(0); at < size;) {
        spent += kPlaceCost;
        if (spent > budget) return false;
        FrameHeader header;
        if (PeekFrame(data + at, size - at, &header) && (!scanner.wanted || scanner.wanted(header))) {
            if (DecodeFrame(data + at, size - at, kind, &frame, &length) == FrameStatus::kOk) {
                if (scanner.take) scanner.take(at, length, frame);
                at = magic.Next(at + length);
                continue;
            }
            spent += std::max<uint64_t>(header.length, kLeastCost);
            if (spent > budget) return false;
        }
        // The magic cannot overlap itself.
        at = magic.Next(at + 4);
    }
    return true;
}

}  // namespace pbcore
