#pragma once
// Finding the whole frames among any bytes: behind a break in the log, in a
// damaged file, in what recovery reads. Every byte could start a frame that
// claims up to 16 MiB, so checking each place on its own would read the
// bytes once per place; the scan reads them once, whatever they hold, and
// keeps in memory only the places whose claimed end is still ahead.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "pbdb/core/Codec.h"

namespace pbcore {

struct FrameScanner {
    // Asked first, from the frame's header alone (the checksum not yet
    // read): a frame not wanted is never decoded nor taken, and the frames
    // inside it are looked at as any others. Empty: every frame is wanted.
    std::function<bool(const FrameHeader&)> wanted;
    // Each wanted whole frame (checksum right, operations that decode for
    // the kind), in order of position; frames inside one taken are skipped.
    std::function<void(size_t at, size_t length, Frame& frame)> take;
};

void ScanWholeFrames(const uint8_t* data, size_t size, FileKind kind, const FrameScanner& scanner);

}  // namespace pbcore
