#include "pbdb/core/FrameScan.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "pbdb/core/Crc32.h"

namespace pbcore {
namespace {

constexpr char kMagic[] = "FRM1";

// The next place at or after `from` where a frame's magic starts with room
// for a frame header after it; `size` when there is none.
size_t NextMagic(const uint8_t* data, size_t size, size_t from) {
    while (from + kMinFrameBytes <= size) {
        const void* hit = std::memchr(data + from, kMagic[0], size - kMinFrameBytes + 1 - from);
        if (!hit) break;
        const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data);
        if (std::memcmp(data + at, kMagic, 4) == 0) return at;
        from = at + 1;
    }
    return size;
}

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Candidate {
    enum State : uint8_t { kPending, kWhole, kBroken };
    size_t at = 0;
    FrameHeader header;
    uint32_t regAtStart = 0;  // the checksum register after the bytes before it
    State state = kPending;
};

}  // namespace

// One pass over the bytes carries the checksum register along; a frame's
// checksum comes from the register where it starts and where it ends. The
// places still waiting for their end lie within the longest frame behind
// the pass, and are settled in order of position once their end is read.
// Their ends wait in buckets of 64 KiB, sorted when the pass reaches them:
// a heap of all of them cost more than the checksums.
void ScanWholeFrames(const uint8_t* data, size_t size, FileKind kind, const FrameScanner& scanner) {
    std::deque<Candidate> order;  // by position; the front is candidate number `first`
    uint64_t first = 0;
    struct Due {
        size_t at;      // where the candidate's checksum lies
        uint64_t number;
        bool operator<(const Due& other) const { return at < other.at; }
        bool operator>(const Due& other) const { return at > other.at; }
    };
    constexpr unsigned kBucketShift = 16;
    constexpr size_t kBuckets = (kMaxFrameBytes >> kBucketShift) + 3;
    std::vector<std::vector<Due>> buckets(kBuckets);
    std::vector<Due> current;  // the ends in this bucket, sorted
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> near;  // ends found in this bucket itself

    // Frames with a right checksum whose operations do not decode are read
    // once more to find that out; that is bounded too, against files made
    // to be read slowly.
    uint64_t decodeBudget = 2 * static_cast<uint64_t>(size) + (1u << 20);
    size_t skipUntil = 0;
    Frame frame;
    const auto settle = [&] {
        while (!order.empty() && order.front().state != Candidate::kPending) {
            const Candidate c = order.front();
            order.pop_front();
            ++first;
            if (c.state != Candidate::kWhole || c.at < skipUntil || decodeBudget < c.header.length) continue;
            if (DecodeCheckedFrame(data + c.at, c.header, kind, &frame) != FrameStatus::kOk) {
                decodeBudget -= c.header.length;
                continue;
            }
            skipUntil = c.at + c.header.length;
            if (scanner.take) scanner.take(c.at, c.header.length, frame);
        }
    };

    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    size_t at = 0;
    uint32_t reg = 0;
    size_t nextStart = NextMagic(data, size, 0);
    for (size_t bucket = 0; (bucket << kBucketShift) < size; ++bucket) {
        const size_t end = std::min(size, (bucket + 1) << kBucketShift);
        current.swap(buckets[bucket % kBuckets]);
        buckets[bucket % kBuckets].clear();
        std::sort(current.begin(), current.end());
        size_t next = 0;  // into current
        for (;;) {
            const size_t dueCurrent = next < current.size() ? current[next].at : kNone;
            const size_t dueNear = near.empty() ? kNone : near.top().at;
            const size_t due = std::min(dueCurrent, dueNear);
            const size_t start = nextStart < end ? nextStart : kNone;
            const size_t event = std::min(due, start);
            if (event == kNone) break;
            reg = Crc32Register(reg, data + at, event - at);
            at = event;
            const auto check = [&](uint64_t number) {
                Candidate& c = order[static_cast<size_t>(number - first)];
                const bool right = Crc32OfSpan(c.regAtStart, reg, at - c.at) == Get32(data + at);
                c.state = right ? Candidate::kWhole : Candidate::kBroken;
            };
            for (; next < current.size() && current[next].at == at; ++next) check(current[next].number);
            for (; !near.empty() && near.top().at == at; near.pop()) check(near.top().number);
            if (start == at) {
                FrameHeader header;
                if (PeekFrame(data + at, size - at, &header) && (!scanner.wanted || scanner.wanted(header))) {
                    order.push_back(Candidate{at, header, reg, Candidate::kPending});
                    const Due d{at + header.length - 4, first + order.size() - 1};
                    if ((d.at >> kBucketShift) == bucket) near.push(d);
                    else buckets[(d.at >> kBucketShift) % kBuckets].push_back(d);
                }
                // The magic cannot overlap itself.
                nextStart = NextMagic(data, size, at + 4);
            }
            settle();
        }
        current.clear();
    }
    settle();
}

}  // namespace pbcore
