/*
 * Packs a durable mark into 32 little-endian bytes, unpacks it again, and picks the mark that
 * counts for a given header. A block must pass the magic, checksum, zero-byte and epoch tests
 * before a field of it is used, so ReadMark can probe both slot sectors whether or not a mark was
 * ever written there.
 */
#include "pbdb/core/DurableMark.h"

#include "pbdb/core/Crc32.h"

namespace pbcore {
namespace {

constexpr uint32_t kMarkMagic = 0x4D445643;  // "CVDM"

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::array<uint8_t, kMarkBytes> EncodeMark(const DurableMark& mark) {
    std::array<uint8_t, kMarkBytes> out{};
    Put32(&out[0], kMarkMagic);
    Put32(&out[4], mark.epoch);
    Put32(&out[8], mark.seq);
    Put32(&out[16], static_cast<uint32_t>(mark.fileId));
    Put32(&out[20], static_cast<uint32_t>(mark.fileId >> 32));
    // Goes in last, since it covers the 28 bytes before it, the zero gaps included.
    Put32(&out[kMarkBytes - 4], Crc32(out.data(), kMarkBytes - 4));
    return out;
}

bool DecodeMark(const uint8_t* bytes, DurableMark* out) {
    if (Get32(bytes) != kMarkMagic || Get32(bytes + kMarkBytes - 4) != Crc32(bytes, kMarkBytes - 4)) return false;
    if (Get32(bytes + 12) != 0 || Get32(bytes + 24) != 0 || Get32(bytes + 4) == 0) return false;
    out->epoch = Get32(bytes + 4);
    out->seq = Get32(bytes + 8);
    out->fileId = Get32(bytes + 16) | (static_cast<uint64_t>(Get32(bytes + 20)) << 32);
    return true;
}

bool ReadMark(const uint8_t* data, size_t size, const HeaderSlot& header, DurableMark* out) {
    bool found = false;
    for (int slot = 0; slot < 2; ++slot) {
        const uint64_t at = slot * kSlotSize + kMarkOffset;
        DurableMark mark;
        if (size < at + kMarkBytes || !DecodeMark(data + at, &mark)) continue;
        // Sequence numbers compare only within one epoch of one file, so a leftover mark with a
        // higher seq must not win here.
        if (mark.epoch != header.epoch || mark.fileId != header.fileId) continue;
        if (!found || mark.seq > out->seq) *out = mark;
        found = true;
    }
    return found;
}

}  // namespace pbcore
