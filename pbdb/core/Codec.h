#pragma once
// Byte layouts of the file: two header slots, then frames. Decoding never
// reads outside the bytes it is given and refuses anything it would not write.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pbdb/core/FileKind.h"
#include "pbdb/core/Record.h"

namespace pbcore {

constexpr uint64_t kSlotSize = 512;         // slot 0 at 0, slot 1 at 512
constexpr uint64_t kSlotBytes = 64;         // the part of a slot that is written
constexpr uint64_t kLogStart = 2 * kSlotSize;
constexpr uint32_t kFrameHeaderBytes = 24;
constexpr uint32_t kMinFrameBytes = kFrameHeaderBytes + 4;
constexpr uint32_t kMaxFrameBytes = 16u << 20;

struct HeaderSlot {
    FileKind kind = FileKind::Current;
    uint32_t epoch = 1;     // grows with every compaction
    uint64_t base = kLogStart;  // where this epoch's snapshot frame starts
    uint64_t fileId = 0;    // random, set at creation
};

struct Frame {
    uint32_t epoch = 1;
    uint32_t seq = 0;       // 0: the snapshot that starts an epoch; then 1, 2, ...
    uint16_t nextId = 1;
    std::vector<Op> ops;
};

std::array<uint8_t, kSlotBytes> EncodeSlot(const HeaderSlot& slot);
// False unless the 64 bytes are a slot this code would write.
bool DecodeSlot(const uint8_t* bytes, HeaderSlot* out);

std::vector<uint8_t> EncodeFrame(const Frame& frame, FileKind kind);

enum class FrameStatus {
    kOk,
    kIncomplete,  // fewer bytes than the frame says it has: a torn or unfinished write
    kCorrupt,     // not a frame, or a checksum that does not match
};
// Decodes the frame at the start of `bytes`; on kOk, `length` is its size.
// `out` is written as decoding goes: it means nothing unless kOk comes back.
FrameStatus DecodeFrame(const uint8_t* bytes, size_t available, FileKind kind, Frame* out, size_t* length);

// What the first bytes of a frame say, checksum unread: false unless they
// are a header this code would write and the whole frame lies within
// `available`. Cheap, for looking at every place a frame could start.
struct FrameHeader {
    uint32_t length = 0;
    uint32_t epoch = 0;
    uint32_t seq = 0;
};
bool PeekFrame(const uint8_t* bytes, size_t available, FrameHeader* out);
// DecodeFrame for a frame that PeekFrame took and whose checksum is known to
// be right: the operations are decoded, the checksum is not read again.
FrameStatus DecodeCheckedFrame(const uint8_t* bytes, const FrameHeader& header, FileKind kind, Frame* out);

// The image of a new, empty phonebook: both slots and an empty snapshot.
std::vector<uint8_t> EmptyFileImage(FileKind kind, uint64_t fileId);

}  // namespace pbcore
