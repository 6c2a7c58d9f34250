#pragma once
// Reading everything that can still be read from a damaged file: the book as
// the library reads it, then every whole change of the same epoch found
// behind the break, in order; without a readable header or snapshot, the
// newest epoch whose frames can be found. What could not be read is counted.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pbdb/core/Phonebook.h"

namespace pbcore {

struct SalvageReport {
    bool headerRead = false;     // a header slot was read
    bool snapshotRead = false;   // and the snapshot it points at
    uint32_t epoch = 0;
    uint32_t inOrder = 0;        // changes read in order, as the library reads them
    uint32_t behindBreak = 0;    // whole changes found behind a break and applied
    std::vector<std::pair<uint32_t, uint32_t>> missingChanges;   // numbers never found, first and last
    std::vector<std::pair<uint64_t, uint64_t>> unreadableBytes;  // offset and length, in the epoch's log
    uint32_t refusedOperations = 0;  // operations of changes behind the break that break the rules
    uint32_t droppedMembers = 0;     // members of groups whose entry could not be read
};

struct Salvaged {
    Phonebook book{FileKind::Current};
    SalvageReport report;
};

// False when nothing of a phonebook can be found in the bytes.
bool Salvage(const uint8_t* data, size_t size, Salvaged* out);

}  // namespace pbcore
