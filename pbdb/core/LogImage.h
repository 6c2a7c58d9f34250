#pragma once
// Reading a phonebook file's bytes into records: the header, the snapshot
// that starts the current epoch, then every complete change frame after it.
// A torn last write is dropped; any other damage refuses the whole file.
#include <cstddef>
#include <cstdint>

#include "pbdb/core/Codec.h"
#include "pbdb/core/Phonebook.h"

namespace pbcore {

struct BookState {
    HeaderSlot header;
    int slotIndex = 0;     // which slot holds the header: a compaction writes the other
    Phonebook book{FileKind::Current};
    uint64_t end = 0;      // just past the last frame read
    uint32_t lastSeq = 0;
};

// The newer of the two valid slots in the first bytes of a file.
int32_t ReadHeader(const uint8_t* data, size_t size, HeaderSlot* out, int* slotIndex = nullptr);

// A whole file: kOk, or kDamaged for anything but an intact phonebook whose
// last write may be torn.
int32_t ReadFileImage(const uint8_t* data, size_t size, BookState* out);

// Applies the frames of the current epoch found in `data`, the file's bytes
// from state->end on. Stops quietly at the first frame that is incomplete,
// of another epoch or out of sequence (a write still under way, a torn
// one, or an older epoch's leftovers); kDamaged when a frame with a good
// checksum breaks the rules, and the state is then unusable.
int32_t ApplyFrames(const uint8_t* data, size_t size, BookState* state);

// Whether bytes past the last frame read hold a later frame of the current
// epoch: then a change that was made is unreadable, which is damage.
bool HasLaterFrames(const uint8_t* data, size_t size, const BookState& state);

}  // namespace pbcore
