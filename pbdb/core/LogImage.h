#pragma once
// Reading a phonebook file's bytes into records: the header, the snapshot
// that starts the current epoch, then every whole change frame after it in
// sequence. The log ends at the first frame that is not such a frame; what
// lies behind that break is described, never applied. Only a file without a
// readable header and snapshot is refused.
#include <cstddef>
#include <cstdint>

#include "pbdb/core/Codec.h"
#include "pbdb/core/DurableMark.h"
#include "pbdb/core/Phonebook.h"

namespace pbcore {

// What lies past the last frame read.
struct LogTail {
    uint64_t bytes = 0;         // bytes after the last frame read
    uint32_t laterFrames = 0;   // whole frames of the epoch among them with later sequence numbers
    uint32_t firstLater = 0;    // the lowest and highest of their sequence numbers
    uint32_t lastLater = 0;
    bool refusedFrame = false;  // the log ended at a whole frame whose changes break the rules
    // The bytes were not all looked at: so many places there looked like
    // frames and were not that the scan gave up (no writer leaves that).
    bool unexamined = false;
};

struct BookState {
    HeaderSlot header;
    int slotIndex = 0;     // which slot holds the header: a compaction writes the other
    Phonebook book{FileKind::Current};
    uint64_t end = 0;      // just past the last frame read
    uint32_t lastSeq = 0;
    bool marked = false;   // a durable mark of this epoch was found
    DurableMark mark;
    LogTail tail;
    // Damage in the middle: changes that were in the file are unreadable, as
    // opposed to the unfinished end of a write that a crash cut short.
    bool damaged = false;
};

// The newer of the two valid slots in the first bytes of a file.
int32_t ReadHeader(const uint8_t* data, size_t size, HeaderSlot* out, int* slotIndex = nullptr);

// A whole file: kOk with every change up to the first break in the log (and
// the tail and damage described), or kDamaged when the header or the
// snapshot cannot be read.
int32_t ReadFileImage(const uint8_t* data, size_t size, BookState* out);

// Applies the frames of the current epoch found in `data`, the file's bytes
// from state->end on, and no frame numbered `stopSeq` or later. Stops
// quietly at the first frame that is incomplete, of another epoch or out of
// sequence (a write still under way, a torn one, or an older epoch's
// leftovers); kDamaged when a frame with a good checksum breaks the rules,
// and the state is then unusable.
int32_t ApplyFrames(const uint8_t* data, size_t size, BookState* state, uint32_t stopSeq = UINT32_MAX);

// Whole frames of the current epoch with a sequence number past the last
// frame read, found anywhere in `data` (the bytes from state.end on).
LogTail DescribeTail(const uint8_t* data, size_t size, const BookState& state);

// Whether what lies behind the break is damage: a frame the mark says was
// flushed is unreadable, or (without a mark) whole later frames exist or
// the bytes could not all be looked at, or a whole frame broke the rules.
bool IsDamageInTheMiddle(const BookState& state);

}  // namespace pbcore
