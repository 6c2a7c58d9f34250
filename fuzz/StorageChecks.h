#pragma once
// What the storage fuzzers check of every book the reader or the recovery
// makes of their input, and the input with every checksum made right.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Crc32.h"
#include "pbdb/core/LogImage.h"
#include "pbdb/core/Result.h"

namespace storagefuzz {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// A book holds only what the rules allow, and written out again as a
// snapshot it reads back the same, whole and undamaged.
inline void CheckBook(const pbcore::Phonebook& book) {
    Check(book.records().size() <= static_cast<size_t>(book.limit()));
    for (const auto& [id, record] : book.records()) {
        Check(id == record.id && id >= 1 && id <= pbcore::kMaxId);
        Check(record.kind == pbcore::kEntry || record.kind == pbcore::kGroup);
        for (size_t i = 0; i < pbcore::kTextCount; ++i) {
            Check(record.texts[i].size() <= pbcore::kTextLimits[i]);
            Check(record.texts[i].find(u'\0') == std::u16string::npos);
        }
        Check(record.members.size() <= static_cast<size_t>(book.limit()));
        for (uint16_t member : record.members) {
            const pbcore::StoredRecord* entry = book.Find(member);
            Check(entry && entry->kind == pbcore::kEntry);
        }
    }
    const std::vector<uint8_t> image = pbcore::CleanImage(book, 7);
    pbcore::BookState again;
    Check(pbcore::ReadFileImage(image.data(), image.size(), &again) == pbcore::kOk);
    Check(again.book.records() == book.records() && !again.damaged && again.tail.bytes == 0);
}

inline void CheckAccepted(const pbcore::BookState& state, size_t size) {
    Check(state.end <= size);
    Check(state.tail.bytes == size - state.end);
    CheckBook(state.book);
}

// The same bytes with every checksum made right, as a forger would: the
// header slots and the chain of frames from the start of the log.
inline std::vector<uint8_t> Resealed(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    const auto seal = [&](size_t at, size_t length) {
        const uint32_t crc = pbcore::Crc32(b.data() + at, length - 4);
        std::memcpy(b.data() + at + length - 4, &crc, 4);
    };
    for (size_t slot = 0; slot < 2; ++slot) {
        if (b.size() >= slot * pbcore::kSlotSize + pbcore::kSlotBytes) seal(slot * pbcore::kSlotSize, pbcore::kSlotBytes);
    }
    for (size_t at = pbcore::kLogStart; at + pbcore::kMinFrameBytes <= b.size();) {
        uint32_t length = 0;
        std::memcpy(&length, b.data() + at + 4, 4);
        if (length < pbcore::kMinFrameBytes || length > b.size() - at) break;
        seal(at, length);
        at += length;
    }
    return b;
}

}  // namespace storagefuzz
