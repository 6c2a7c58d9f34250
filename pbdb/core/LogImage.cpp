#include "pbdb/core/LogImage.h"

#include "pbdb/core/Result.h"

namespace pbcore {

int32_t ReadHeader(const uint8_t* data, size_t size, HeaderSlot* out, int* slotIndex) {
    HeaderSlot slots[2];
    bool valid[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const uint64_t at = i * kSlotSize;
        valid[i] = size >= at + kSlotBytes && DecodeSlot(data + at, &slots[i]);
    }
    if (valid[0] && valid[1]) {
        if (slots[0].epoch == slots[1].epoch) return kDamaged;
        valid[0] = slots[0].epoch > slots[1].epoch;
        valid[1] = !valid[0];
    }
    if (!valid[0] && !valid[1]) return kDamaged;
    const int index = valid[0] ? 0 : 1;
    *out = slots[index];
    if (slotIndex) *slotIndex = index;
    return kOk;
}

static int32_t ApplyFrame(const Frame& frame, Phonebook* book) {
    for (const Op& op : frame.ops) {
        if (book->Apply(op) != kOk) return kDamaged;
    }
    return book->SetNextId(frame.nextId) ? kOk : kDamaged;
}

int32_t ReadFileImage(const uint8_t* data, size_t size, BookState* out) {
    BookState state;
    if (ReadHeader(data, size, &state.header, &state.slotIndex) != kOk) return kDamaged;
    if (state.header.base >= size) return kDamaged;
    state.book = Phonebook(state.header.kind);
    Frame snapshot;
    size_t length = 0;
    const size_t base = static_cast<size_t>(state.header.base);
    if (DecodeFrame(data + base, size - base, state.header.kind, &snapshot, &length) != FrameStatus::kOk ||
        snapshot.epoch != state.header.epoch || snapshot.seq != 0)
        return kDamaged;
    // A snapshot makes every record once; a second put of an id would be a change.
    for (const Op& op : snapshot.ops) {
        if (op.type != Op::kPut || state.book.Find(op.record.id)) return kDamaged;
        if (state.book.Apply(op) != kOk) return kDamaged;
    }
    if (!state.book.SetNextId(snapshot.nextId)) return kDamaged;
    state.end = base + length;
    const size_t end = static_cast<size_t>(state.end);
    if (ApplyFrames(data + end, size - end, &state) != kOk) return kDamaged;
    const size_t stop = static_cast<size_t>(state.end);
    if (HasLaterFrames(data + stop, size - stop, state)) return kDamaged;
    *out = std::move(state);
    return kOk;
}

int32_t ApplyFrames(const uint8_t* data, size_t size, BookState* state) {
    size_t pos = 0;
    while (pos < size) {
        Frame frame;
        size_t length = 0;
        if (DecodeFrame(data + pos, size - pos, state->header.kind, &frame, &length) != FrameStatus::kOk) break;
        if (frame.epoch != state->header.epoch || frame.seq != state->lastSeq + 1) break;
        if (ApplyFrame(frame, &state->book) != kOk) return kDamaged;
        pos += length;
        state->end += length;
        state->lastSeq = frame.seq;
    }
    return kOk;
}

bool HasLaterFrames(const uint8_t* data, size_t size, const BookState& state) {
    for (size_t pos = 0; pos + kMinFrameBytes <= size; ++pos) {
        if (data[pos] != 'F' || data[pos + 1] != 'R') continue;
        Frame frame;
        size_t length = 0;
        if (DecodeFrame(data + pos, size - pos, state.header.kind, &frame, &length) == FrameStatus::kOk &&
            frame.epoch == state.header.epoch && frame.seq > state.lastSeq)
            return true;
    }
    return false;
}

}  // namespace pbcore
