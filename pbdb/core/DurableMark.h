#pragma once
// The durable mark: the last change of an epoch known to have reached the
// disk. It tells damage (a change that was flushed and cannot be read) from
// the unfinished end of a group of changes that a crash cut short. It lives
// in the unused bytes of a header slot's sector, which nothing else reads,
// so files with and without marks read the same everywhere.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pbdb/core/Codec.h"

namespace pbcore {

constexpr uint64_t kMarkOffset = 64;  // within a header slot's 512 bytes
constexpr uint64_t kMarkBytes = 32;

struct DurableMark {
    uint32_t epoch = 0;
    uint32_t seq = 0;      // every frame of the epoch up to this one was flushed
    uint64_t fileId = 0;
};

std::array<uint8_t, kMarkBytes> EncodeMark(const DurableMark& mark);
// False unless the 32 bytes are a mark this code would write.
bool DecodeMark(const uint8_t* bytes, DurableMark* out);

// The highest mark of the header's epoch and file in either slot sector.
bool ReadMark(const uint8_t* data, size_t size, const HeaderSlot& header, DurableMark* out);

// Where the mark goes while `slotIndex` holds the header: the other slot's
// sector, whose slot nothing needs any more.
inline uint64_t MarkPosition(int slotIndex) { return (1 - slotIndex) * kSlotSize + kMarkOffset; }

}  // namespace pbcore
