/*
 * Rebuilds a phonebook from file bytes: ReadHeader picks the slot, ReadBase loads the snapshot it
 * points to, and ApplyFrames replays the frames behind it, moving lastSeq and end forward together
 * in BookState. ReadFileImage runs these in order and then judges what is left over, which needs
 * the final lastSeq. ApplyFrames can also carry on from a state read earlier, given the bytes from
 * its end.
 */
#include "pbdb/core/LogImage.h"

#include "pbdb/core/FrameScan.h"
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
        // Two valid slots with one epoch give no way to tell which is newer, so neither is used.
        // With epochs 7 and 8 the slot holding 8 wins.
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

static int32_t ApplyFrame(Frame& frame, Phonebook* book) {
    for (Op& op : frame.ops) {
        // Operations applied before the failing one stay in the book, as nothing is rolled back
        // here; that is why ReadFileImage starts over after a refusal.
        if (book->Apply(std::move(op)) != kOk) return kDamaged;
    }
    return book->SetNextId(frame.nextId) ? kOk : kDamaged;
}

// The header and the snapshot of its epoch.
static int32_t ReadBase(const uint8_t* data, size_t size, BookState* state) {
    if (ReadHeader(data, size, &state->header, &state->slotIndex) != kOk) return kDamaged;
    // Keeps size - base below from wrapping round, and leaves at least one byte to decode.
    if (state->header.base >= size) return kDamaged;
    state->book = Phonebook(state->header.kind);
    Frame snapshot;
    size_t length = 0;
    const size_t base = static_cast<size_t>(state->header.base);
    if (DecodeFrame(data + base, size - base, state->header.kind, &snapshot, &length) != FrameStatus::kOk ||
        snapshot.epoch != state->header.epoch || snapshot.seq != 0)
        return kDamaged;
    // A snapshot makes every record once; a second put of an id would be a change.
    for (Op& op : snapshot.ops) {
        if (op.type != Op::kPut || state->book.Find(op.record.id)) return kDamaged;
        if (state->book.Apply(std::move(op)) != kOk) return kDamaged;
    }
    if (!state->book.SetNextId(snapshot.nextId)) return kDamaged;
    state->end = base + length;
    state->lastSeq = 0;
    return kOk;
}

int32_t ReadFileImage(const uint8_t* data, size_t size, BookState* out) {
    BookState state;
    if (ReadBase(data, size, &state) != kOk) return kDamaged;
    const size_t start = static_cast<size_t>(state.end);
    bool refused = false;
    if (ApplyFrames(data + start, size - start, &state) != kOk) {
        // A whole frame that breaks the rules ends the log like any other
        // break: read again, up to the frame before it.
        const uint32_t stop = state.lastSeq + 1;
        // The refused frame may be half applied, so the state is rebuilt from the snapshot. If
        // frame 5 was refused, lastSeq is 4 and stop is 5, and the second pass applies frames 1 to
        // 4 only.
        state = BookState{};
        if (ReadBase(data, size, &state) != kOk || ApplyFrames(data + start, size - start, &state, stop) != kOk)
            return kDamaged;
        refused = true;
    }
    const size_t stop = static_cast<size_t>(state.end);
    state.tail = DescribeTail(data + stop, size - stop, state);
    // Set after DescribeTail, which returns a fresh LogTail with this flag false.
    // IsDamageInTheMiddle reads the tail and the mark, so it comes last.
    state.tail.refusedFrame = refused;
    state.marked = ReadMark(data, size, state.header, &state.mark);
    state.damaged = IsDamageInTheMiddle(state);
    *out = std::move(state);
    return kOk;
}

int32_t ApplyFrames(const uint8_t* data, size_t size, BookState* state, uint32_t stopSeq) {
    size_t pos = 0;
    Frame frame;
    while (pos < size) {
        size_t length = 0;
        if (DecodeFrame(data + pos, size - pos, state->header.kind, &frame, &length) != FrameStatus::kOk) break;
        if (frame.epoch != state->header.epoch || frame.seq != state->lastSeq + 1 || frame.seq >= stopSeq) break;
        if (ApplyFrame(frame, &state->book) != kOk) return kDamaged;
        // Reached only once the whole frame is applied, so end and lastSeq always name the same
        // frame.
        pos += length;
        state->end += length;
        state->lastSeq = frame.seq;
    }
    return kOk;
}

LogTail DescribeTail(const uint8_t* data, size_t size, const BookState& state) {
    LogTail tail;
    tail.bytes = size;
    FrameScanner scanner;
    scanner.wanted = [&](const FrameHeader& header) {
        return header.epoch == state.header.epoch && header.seq > state.lastSeq;
    };
    scanner.take = [&](size_t, size_t, Frame& frame) {
        // The count is still 0 for the first frame taken, which therefore sets firstLater whatever
        // its number; frames may turn up out of sequence.
        if (tail.laterFrames == 0 || frame.seq < tail.firstLater) tail.firstLater = frame.seq;
        if (frame.seq > tail.lastLater) tail.lastLater = frame.seq;
        ++tail.laterFrames;
    };
    tail.unexamined = !ScanWholeFrames(data, size, state.header.kind, scanner);
    return tail;
}

bool IsDamageInTheMiddle(const BookState& state) {
    if (state.tail.refusedFrame) return true;
    // A mark outranks the scan: with the mark at 9 and lastSeq 9, a whole frame 11 further on is
    // not damage, while a mark at 10 means that flushed frame 10 was not read.
    if (state.marked) return state.mark.seq > state.lastSeq;
    return state.tail.laterFrames > 0 || state.tail.unexamined;
}

}  // namespace pbcore
