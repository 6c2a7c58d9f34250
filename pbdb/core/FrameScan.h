#pragma once
// Finding the whole frames among any bytes: behind a break in the log, in a
// damaged file, in what recovery reads. Every byte could start a frame that
// claims up to 16 MiB, and checking one costs reading what it claims; the
// scan gives up once the places it checked in vain have cost a few times the
// bytes themselves, which no file a writer left behind comes near and a file
// made to be read slowly reaches at once.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "pbdb/core/Codec.h"

namespace pbcore {

struct FrameScanner {
    // Asked first, from the frame's header alone (the checksum not yet
    // read): a frame not wanted is never checked nor taken, and the frames
    // inside it are looked at as any others. Empty: every frame is wanted.
    std::function<bool(const FrameHeader&)> wanted;
    // Each wanted whole frame (checksum right, operations that decode for
    // the kind), in order of position; frames inside one taken are skipped.
    std::function<void(size_t at, size_t length, Frame& frame)> take;
};

// False when the scan stopped before the end of the bytes: what lies after
// the last frame taken was not all looked at.
bool ScanWholeFrames(const uint8_t* data, size_t size, FileKind kind, const FrameScanner& scanner);

}  // namespace pbcore
