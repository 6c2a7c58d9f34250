#include "FrameMutator.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "pbdb/core/Codec.h"
#include "pbdb/core/Crc32.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace storagefuzz {
namespace {

uint32_t Get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The first frame magic at or after `from`, going round to the start; `size` when none.
size_t FindMagic(const uint8_t* data, size_t size, size_t from) {
    static const uint8_t kMagic[4] = {'F', 'R', 'M', '1'};
    for (size_t pass = 0; pass < 2; ++pass) {
        const uint8_t* start = data + (pass == 0 ? from : 0);
        const uint8_t* end = data + (pass == 0 ? size : std::min(from + 3, size));
        const uint8_t* hit = std::search(start, end, kMagic, kMagic + 4);
        if (hit != end) return static_cast<size_t>(hit - data);
    }
    return size;
}

size_t Repeat(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& rng) {
    size_t at = FindMagic(data, size, rng() % size);
    if (at == size) at = rng() % size;
    const uint32_t claimed = at + 8 <= size ? Get32(data + at + 4) : 0;
    const bool framed = at + 8 <= size && Get32(data + at) == Get32(reinterpret_cast<const uint8_t*>("FRM1"));
    // Now and then only the first bytes of a whole frame, as a torn write leaves them.
    const bool whole = framed && claimed >= pbcore::kMinFrameBytes && claimed <= size - at && rng() % 4 != 0;
    const size_t length = whole ? claimed : std::min<size_t>(size - at, 8 + rng() % 57);
    const size_t most = (maxSize - size) / length;
    if (most == 0) return 0;
    const size_t copies = std::min<size_t>(most, size_t{1} << (rng() % 17));
    // Right after the piece, so that a frame's copies follow it in the log.
    const size_t into = at + length;
    std::memmove(data + into + copies * length, data + into, size - into);
    const size_t grown = size + copies * length;
    const bool renumber = whole && rng() % 2 == 0;
    // Headers of frames torn short claim what a whole frame would have had:
    // here, every byte to the end.
    const bool claimRest = framed && !whole && rng() % 2 == 0;
    for (size_t k = 1; k <= copies; ++k) {
        uint8_t* copy = data + into + (k - 1) * length;
        std::memcpy(copy, data + at, length);
        if (claimRest && length >= 8) {
            const size_t rest = grown - static_cast<size_t>(copy - data);
            Put32(copy + 4, static_cast<uint32_t>(std::min<size_t>(rest, pbcore::kMaxFrameBytes)));
        }
        if (!renumber) continue;
        Put32(copy + 12, Get32(data + at + 12) + static_cast<uint32_t>(k));
        Put32(copy + length - 4, pbcore::Crc32(copy, length - 4));
    }
    return grown;
}

size_t ClaimToEnd(uint8_t* data, size_t size, std::minstd_rand& rng) {
    const size_t at = FindMagic(data, size, rng() % size);
    if (at == size || at + 8 > size) return 0;
    Put32(data + at + 4, static_cast<uint32_t>(std::min<size_t>(size - at, pbcore::kMaxFrameBytes)));
    return size;
}

}  // namespace

size_t MutateFrames(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand rng(seed);
    if (size >= 8 && rng() % 8 == 0) {
        const size_t done = rng() % 4 != 0 ? (size < maxSize ? Repeat(data, size, maxSize, rng) : 0)
                                            : ClaimToEnd(data, size, rng);
        if (done != 0) return done;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace storagefuzz
