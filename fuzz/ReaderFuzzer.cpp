// libFuzzer target for the phonebook file reader: any bytes are read as a
// whole file, as they are and with every checksum made right. A file that
// is accepted must hold only what the rules allow, and its records written
// out again as a snapshot must read back the same.
#include <cstddef>
#include <cstdint>

#include "FrameMutator.h"
#include "FuzzStats.h"
#include "StorageChecks.h"

using storagefuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzstats::Timed timed(size);
    pbcore::BookState state;
    if (pbcore::ReadFileImage(data, size, &state) == pbcore::kOk) storagefuzz::CheckAccepted(state, size);
    const std::vector<uint8_t> sealed = storagefuzz::Resealed(data, size);
    pbcore::BookState forged;
    if (pbcore::ReadFileImage(sealed.data(), sealed.size(), &forged) == pbcore::kOk)
        storagefuzz::CheckAccepted(forged, size);
    // The frame decoder on its own, at the start of the input.
    pbcore::Frame frame;
    size_t length = 0;
    for (pbcore::FileKind kind : {pbcore::FileKind::Current, pbcore::FileKind::Eight}) {
        if (pbcore::DecodeFrame(data, size, kind, &frame, &length) == pbcore::FrameStatus::kOk) Check(length <= size);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return storagefuzz::MutateFrames(data, size, maxSize, seed);
}
