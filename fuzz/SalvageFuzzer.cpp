// libFuzzer target for the recovery of a damaged phonebook (what `pbtool
// recover` writes): any bytes, as they are and with every checksum made
// right. What it recovers must hold only what the rules allow and read back
// the same; from a file whose log has no whole later change behind its
// break (all of it looked at), it recovers the book the reader reads.
#include <cstddef>
#include <cstdint>

#include "FrameMutator.h"
#include "FuzzStats.h"
#include "StorageChecks.h"
#include "pbdb/core/Salvage.h"

using storagefuzz::Check;

namespace {

void Recover(const uint8_t* data, size_t size) {
    pbcore::Salvaged salvaged;
    if (!pbcore::Salvage(data, size, &salvaged)) return;
    storagefuzz::CheckBook(salvaged.book);
    for (const auto& [at, length] : salvaged.report.unreadableBytes) Check(length > 0 && at + length <= size);
    pbcore::BookState state;
    if (pbcore::ReadFileImage(data, size, &state) != pbcore::kOk) return;
    Check(salvaged.report.headerRead && salvaged.report.snapshotRead && salvaged.report.inOrder == state.lastSeq);
    // A scan that gave up behind the break may have missed what the
    // recovery, skipping other frames whole, still finds.
    if (state.tail.laterFrames == 0 && !state.tail.unexamined) {
        Check(salvaged.report.behindBreak == 0);
        Check(salvaged.book.records() == state.book.records());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzstats::Timed timed(size);
    Recover(data, size);
    const std::vector<uint8_t> sealed = storagefuzz::Resealed(data, size);
    Recover(sealed.data(), sealed.size());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return storagefuzz::MutateFrames(data, size, maxSize, seed);
}
