#pragma once
// What a power cut can leave of a file, from the writes, truncations and
// flushes recorded on it: everything up to the last completed flush, and of
// what was written since, each 512-byte sector in any of the versions it
// went through (in any order, so any mix of them), the length old or new,
// and space that was never written as zeros.
#include <cstdint>
#include <random>
#include <vector>

#include "tests/pbdb/WriteRecorder.h"

namespace pbdb_test {

constexpr size_t kSectorBytes = 512;

class PowerCut {
public:
    // `events`: one file's events in order; `initial`: its bytes before them, on the disk.
    PowerCut(std::vector<uint8_t> initial, std::vector<FileWrite> events);

    size_t events() const { return events_.size(); }
    // The file as the system showed it after the first `point` events.
    const std::vector<uint8_t>& Exact(size_t point) const { return exact_[point]; }
    // Events since the last completed flush before `point`.
    size_t Pending(size_t point) const;
    // One file a power cut after the first `point` events can leave, drawn
    // at random; `extreme` 0 to 3 gives the four corners instead: every
    // pending sector old or new, with the old or the new length.
    std::vector<uint8_t> Image(size_t point, std::mt19937& random, int extreme = -1) const;

private:
    std::vector<FileWrite> events_;
    std::vector<std::vector<uint8_t>> exact_;  // exact_[i]: after events [0, i)
};

// Whether the events hold a compaction: only a compaction writes a header slot.
bool HasCompaction(const std::vector<FileWrite>& events);

}  // namespace pbdb_test
