/*
 * Turns header slots and frames into little-endian bytes and back, with a CRC-32 in the last four
 * bytes of each. Encoding appends the operations behind an empty header, then fills in the length
 * and counts, and the checksum last. Decoding runs the other way: PeekFrame judges the header,
 * DecodeFrame adds the checksum, and DecodeCheckedFrame walks the operations through a Reader that
 * refuses to pass its end. WriteOp and ReadOp must stay mirror images, as must the slot pair,
 * because bytes left zero by the encoders are required to be zero by the decoders.
 */
#include "pbdb/core/Codec.h"

#include <cstring>

#include "pbdb/core/Crc32.h"

namespace pbcore {
namespace {

constexpr uint32_t kSlotMagic = 0x42505643;   // "CVPB"
// The longest operation of any kind: a put of a group with as many members
// as the largest book holds, every text at its longest in two bytes a unit.
constexpr uint32_t MaxOpBytes() {
    // An upper bound that PeekFrame multiplies by the operation count. It must grow with any field
    // added to WriteOp, or full-sized frames would be refused.
    uint32_t bytes = 4 + 2;  // type, kind and id; the member count
    for (size_t limit : kTextLimits) bytes += 1 + 2 * static_cast<uint32_t>(limit);
    return bytes + 2 * 2500;
}
constexpr uint32_t kMaxOpBytes = MaxOpBytes();
constexpr uint32_t kFrameMagic = 0x314D5246;  // "FRM1"

// Appends to the buffer, whereas Put32 and Put64 overwrite bytes that must already exist.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Get64(const uint8_t* p) { return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }

// Bounds-checked reading of a frame's operations.
class Reader {
public:
    // Every read keeps pos_ at or below n_, so the unsigned difference n_ - pos_ cannot wrap round
    // in the checks below.
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Byte(uint8_t* v) {
        if (n_ - pos_ < 1) return false;
        *v = p_[pos_++];
        return true;
    }
    bool Word(uint16_t* v) {
        if (n_ - pos_ < 2) return false;
        *v = Get16(p_ + pos_);
        pos_ += 2;
        return true;
    }
    bool Words(uint16_t* out, size_t count) {
        // Dividing the bytes left, instead of doubling count, keeps the test free of overflow.
        // With 5 bytes left, two words fit and three are refused.
        if ((n_ - pos_) / 2 < count) return false;
        for (size_t i = 0; i < count; ++i) out[i] = Get16(p_ + pos_ + 2 * i);
        pos_ += 2 * count;
        return true;
    }
    // The units of the next `count` texts together, read ahead without
    // moving on; 0 when they run past the end (reading them then fails).
    size_t UnitsAhead(int unitBytes, size_t count) const {
        // A text is one length byte and then its units: length 3 at two bytes a unit adds 3 units
        // and moves 7 bytes on. The result only sizes a reservation. An overrun by the last text
        // is not noticed here, but Text refuses it.
        size_t at = pos_;
        size_t units = 0;
        for (size_t i = 0; i < count; ++i) {
            if (at >= n_) return 0;
            const size_t length = p_[at];
            units += length;
            at += 1 + length * unitBytes;
        }
        return units;
    }
    // Text number `slot` of `out`, after the ones before it.
    bool Text(int unitBytes, size_t limit, RecordTexts* out, size_t slot) {
        uint8_t length = 0;
        // The limit is tested before anything is appended, so an overlong text leaves `out` as it
        // was.
        if (!Byte(&length) || length > limit) return false;
        if (n_ - pos_ < static_cast<size_t>(length) * unitBytes) return false;
        char16_t* units = out->Append(slot, length);
        const uint8_t* from = p_ + pos_;
        // Texts are short: a plain loop beats the block copy's start-up.
        if (unitBytes == 2) {
            for (size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(Get16(from + 2 * i));
        } else {
            for (size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(from[i]);
        }
        pos_ += static_cast<size_t>(length) * unitBytes;
        return true;
    }
    bool AtEnd() const { return pos_ == n_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Reads one operation into `op`, which may still hold a record from an earlier frame, so either
// branch must replace all the old contents. On false, `op` may be half filled.
bool ReadOp(Reader& r, int unitBytes, int limit, Op* op) {
    uint8_t type = 0;
    uint8_t kind = 0;
    uint16_t id = 0;
    if (!r.Byte(&type) || !r.Byte(&kind) || !r.Word(&id)) return false;
    op->record.id = id;
    if (type == Op::kDelete) {
        op->type = Op::kDelete;
        op->record = StoredRecord{};
        op->record.id = id;
        // WriteOp puts 0 in the kind byte of a delete, so any other value is refused.
        return kind == 0;
    }
    if (type != Op::kPut) return false;
    op->type = Op::kPut;
    op->record.kind = kind;
    op->record.texts.Clear();
    // One allocation for the record's texts, not one at each doubling.
    op->record.texts.Reserve(r.UnitsAhead(unitBytes, kTextCount));
    for (size_t i = 0; i < kTextCount; ++i) {
        if (!r.Text(unitBytes, kTextLimits[i], &op->record.texts, i)) return false;
    }
    uint16_t count = 0;
    // The count is checked before the resize, so a bad one cannot ask for more room than the
    // kind's limit.
    if (!r.Word(&count) || count > limit) return false;
    op->record.members.resize(count);
    return r.Words(op->record.members.data(), count);
}

// A delete is just four bytes, the smallest operation there is, and PeekFrame's count check relies
// on that.
void WriteOp(std::vector<uint8_t>& out, const Op& op, int unitBytes) {
    out.push_back(op.type);
    out.push_back(op.type == Op::kDelete ? 0 : op.record.kind);
    Put16(out, op.record.id);
    if (op.type == Op::kDelete) return;
    for (size_t i = 0; i < kTextCount; ++i) {
        const std::u16string_view text = op.record.texts[i];
        out.push_back(static_cast<uint8_t>(text.size()));
        for (char16_t unit : text) {
            // Units are stored as numbers, with no code page conversion: 0x00E9 becomes E9 in the
            // one-byte form and E9 00 in the two-byte form. One byte holds only units up to 0xFF.
            if (unitBytes == 2) Put16(out, unit);
            else out.push_back(static_cast<uint8_t>(unit));
        }
    }
    Put16(out, static_cast<uint16_t>(op.record.members.size()));
    for (uint16_t member : op.record.members) Put16(out, member);
}

}  // namespace

std::array<uint8_t, kSlotBytes> EncodeSlot(const HeaderSlot& slot) {
    std::array<uint8_t, kSlotBytes> out{};
    const KindTraits traits = TraitsOf(slot.kind);
    Put32(&out[0], kSlotMagic);
    out[4] = static_cast<uint8_t>(slot.kind);
    out[5] = traits.versionMajor;
    out[6] = traits.versionMinor;
    Put32(&out[8], slot.epoch);
    Put64(&out[16], slot.base);
    Put64(&out[24], slot.fileId);
    // Comes last because it covers the 60 bytes before it, including the unused ones left at zero.
    Put32(&out[kSlotBytes - 4], Crc32(out.data(), kSlotBytes - 4));
    return out;
}

bool DecodeSlot(const uint8_t* bytes, HeaderSlot* out) {
    if (Get32(bytes) != kSlotMagic || Get32(bytes + kSlotBytes - 4) != Crc32(bytes, kSlotBytes - 4)) return false;
    // The byte must be known as a kind before it is cast, since TraitsOf is then asked about it.
    if (!IsKnownKind(bytes[4])) return false;
    const FileKind kind = static_cast<FileKind>(bytes[4]);
    const KindTraits traits = TraitsOf(kind);
    if (bytes[5] != traits.versionMajor || bytes[6] != traits.versionMinor) return false;
    for (uint64_t i = 32; i < kSlotBytes - 4; ++i) {
        if (bytes[i] != 0) return false;
    }
    const uint32_t epoch = Get32(bytes + 8);
    const uint64_t base = Get64(bytes + 16);
    // Epoch 0 is never valid, and the base may lie anywhere from 1024 to 2^40 inclusive. `out` is
    // touched only after all checks have passed.
    if (bytes[7] != 0 || Get32(bytes + 12) != 0 || epoch == 0 || base < kLogStart || base > (1ull << 40)) return false;
    *out = HeaderSlot{kind, epoch, base, Get64(bytes + 24)};
    return true;
}

std::vector<uint8_t> EncodeFrame(const Frame& frame, FileKind kind) {
    const int unitBytes = TraitsOf(kind).unitBytes;
    // Header room is reserved first and filled in later, since the length is known only once the
    // operations are written. Bytes 20 to 23 stay zero, as PeekFrame demands. A frame without
    // operations comes to 24 + 4 = 28 bytes.
    std::vector<uint8_t> out(kFrameHeaderBytes);
    for (const Op& op : frame.ops) WriteOp(out, op, unitBytes);
    const uint32_t length = static_cast<uint32_t>(out.size() + 4);
    Put32(&out[0], kFrameMagic);
    Put32(&out[4], length);
    Put32(&out[8], frame.epoch);
    Put32(&out[12], frame.seq);
    out[16] = static_cast<uint8_t>(frame.nextId);
    out[17] = static_cast<uint8_t>(frame.nextId >> 8);
    out[18] = static_cast<uint8_t>(frame.ops.size());
    out[19] = static_cast<uint8_t>(frame.ops.size() >> 8);
    out.resize(length);
    Put32(&out[length - 4], Crc32(out.data(), length - 4));
    return out;
}

bool PeekFrame(const uint8_t* bytes, size_t available, FrameHeader* out) {
    if (available < kMinFrameBytes || Get32(bytes) != kFrameMagic) return false;
    const uint32_t size = Get32(bytes + 4);
    if (size < kMinFrameBytes || size > kMaxFrameBytes || size > available || Get32(bytes + 20) != 0) return false;
    // The operations fill the frame exactly: never more of them than its
    // bytes could describe, nor too few to fill it.
    const uint32_t count = Get16(bytes + 18);
    // With a size of 36, 8 bytes are left for operations: a count of 3 is refused because even
    // deletes would need 12, and a count of 0 because nothing would account for the 8.
    if (count > (size - kMinFrameBytes) / 4 || size - kMinFrameBytes > count * kMaxOpBytes) return false;
    *out = FrameHeader{size, Get32(bytes + 8), Get32(bytes + 12)};
    return true;
}

FrameStatus DecodeCheckedFrame(const uint8_t* bytes, const FrameHeader& header, FileKind kind, Frame* out) {
    const KindTraits traits = TraitsOf(kind);
    // Decoded in place: a caller reading frame after frame into one Frame
    // keeps its room for operations.
    out->epoch = header.epoch;
    out->seq = header.seq;
    out->nextId = Get16(bytes + 16);
    // The reader sees just the operations, without the 24 header bytes and the checksum. A 32-byte
    // frame gives it 4 bytes, exactly one delete.
    Reader reader(bytes + kFrameHeaderBytes, header.length - kMinFrameBytes);
    // PeekFrame has already held this count to a quarter of the operation bytes, which bounds the
    // allocation.
    out->ops.resize(Get16(bytes + 18));
    for (Op& op : out->ops) {
        if (!ReadOp(reader, traits.unitBytes, traits.limit, &op)) return FrameStatus::kCorrupt;
    }
    // Bytes left over after the last operation make the frame corrupt, even though its checksum
    // matched.
    return reader.AtEnd() ? FrameStatus::kOk : FrameStatus::kCorrupt;
}

FrameStatus DecodeFrame(const uint8_t* bytes, size_t available, FileKind kind, Frame* out, size_t* length) {
    // Eight bytes hold the magic and the length, the least needed to tell a torn frame from a
    // corrupt one.
    if (available < 8) return FrameStatus::kIncomplete;
    if (Get32(bytes) != kFrameMagic) return FrameStatus::kCorrupt;
    const uint32_t size = Get32(bytes + 4);
    // An impossible length is ruled out before it is compared with `available`; otherwise garbage
    // would pass for an unfinished write.
    if (size < kMinFrameBytes || size > kMaxFrameBytes) return FrameStatus::kCorrupt;
    if (size > available) return FrameStatus::kIncomplete;
    FrameHeader header;
    if (!PeekFrame(bytes, available, &header)) return FrameStatus::kCorrupt;
    // The checksum is verified before any operation is decoded, as DecodeCheckedFrame requires.
    if (Get32(bytes + size - 4) != Crc32(bytes, size - 4)) return FrameStatus::kCorrupt;
    const FrameStatus status = DecodeCheckedFrame(bytes, header, kind, out);
    if (status == FrameStatus::kOk) *length = size;
    return status;
}

// Only slot 0 is filled. Slot 1 stays zero, which DecodeSlot refuses for want of the magic. The
// snapshot's epoch 1 matches the slot's, and the whole image is 1024 + 28 = 1052 bytes.
std::vector<uint8_t> EmptyFileImage(FileKind kind, uint64_t fileId) {
    std::vector<uint8_t> image(kLogStart, 0);
    const HeaderSlot slot{kind, 1, kLogStart, fileId};
    const auto bytes = EncodeSlot(slot);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    const std::vector<uint8_t> snapshot = EncodeFrame(Frame{1, 0, 1, {}}, kind);
    image.insert(image.end(), snapshot.begin(), snapshot.end());
    return image;
}

}  // namespace pbcore
