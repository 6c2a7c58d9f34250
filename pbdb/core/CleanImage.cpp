/*
 * Builds a complete file image in memory: a zeroed area of kLogStart bytes takes one encoded slot
 * and one mark, and a single encoded frame is appended right behind it.
 */
#include "pbdb/core/CleanImage.h"

#include <cstring>

#include "pbdb/core/Codec.h"
#include "pbdb/core/DurableMark.h"

namespace pbcore {

std::vector<uint8_t> CleanImage(const Phonebook& book, uint64_t fileId) {
    const HeaderSlot header{book.kind(), 1, kLogStart, fileId};
    std::vector<uint8_t> image(kLogStart, 0);
    const auto slot = EncodeSlot(header);
    std::memcpy(image.data(), slot.data(), slot.size());
    // The mark names epoch 1 and sequence 0, the same pair the snapshot frame below carries, so
    // the two must change together.
    const auto mark = EncodeMark({header.epoch, 0, fileId});
    std::memcpy(image.data() + MarkPosition(0), mark.data(), mark.size());
    Frame snapshot{header.epoch, 0, book.nextId(), {}};
    for (uint8_t kind : {kEntry, kGroup}) {
        for (const auto& [id, record] : book.records()) {
            if (record.kind == kind) snapshot.ops.push_back({Op::kPut, record});
        }
    }
    const std::vector<uint8_t> frame = EncodeFrame(snapshot, book.kind());
    image.insert(image.end(), frame.begin(), frame.end());
    return image;
}

}  // namespace pbcore
