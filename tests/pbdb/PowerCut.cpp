/*
 * Turns a recorded list of file events into the files a power cut could leave behind. The
 * constructor replays the events one at a time and keeps a whole snapshot after each, so exact_
 * has one element more than events_. Image starts from the snapshot at the last flush and overlays
 * sectors picked independently from the later ones. Every `point` counts events and must not
 * exceed events().
 */
#include "tests/pbdb/PowerCut.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "pbdb/core/Codec.h"

namespace pbdb_test {
namespace {

// The sector's bytes in `file`, zeros past its end.
std::vector<uint8_t> SectorOf(const std::vector<uint8_t>& file, size_t sector) {
    std::vector<uint8_t> bytes(kSectorBytes, 0);
    const size_t at = sector * kSectorBytes;
    // The test keeps file.size() - at from wrapping round. Of a 700-byte file, sector 1 gets 188
    // bytes and keeps 324 zeros.
    if (at < file.size()) std::memcpy(bytes.data(), file.data() + at, std::min(kSectorBytes, file.size() - at));
    return bytes;
}

}  // namespace

PowerCut::PowerCut(std::vector<uint8_t> initial, std::vector<FileWrite> events) : events_(std::move(events)) {
    exact_.push_back(std::move(initial));
    for (const FileWrite& w : events_) {
        std::vector<FileWrite> one{w};
        exact_.push_back(Replay(exact_.back(), one, 1, w.bytes.size()));
    }
}

size_t PowerCut::Pending(size_t point) const {
    size_t pending = 0;
    // For write, flush, write, write, point 4 gives 2 and point 2 gives 0.
    for (size_t i = point; i > 0 && !events_[i - 1].flush; --i) ++pending;
    return pending;
}

std::vector<uint8_t> PowerCut::Image(size_t point, std::mt19937& random, int extreme) const {
    const size_t flushed = point - Pending(point);
    const std::vector<uint8_t>& durable = exact_[flushed];
    // Every version each sector went through since the flush, the old one first.
    std::map<size_t, std::vector<size_t>> versions;  // sector -> exact_ indices
    for (size_t i = flushed; i < point; ++i) {
        const FileWrite& w = events_[i];
        size_t first = static_cast<size_t>(w.offset / kSectorBytes);
        size_t last = first;
        if (w.truncation) {
            // This may name one sector past the end, which is harmless: SectorOf gives zeros and
            // the last resize trims them.
            last = std::max(exact_[i].size(), exact_[i + 1].size()) / kSectorBytes;
        } else if (!w.bytes.empty()) {
            last = static_cast<size_t>((w.offset + w.bytes.size() - 1) / kSectorBytes);
        } else {
            continue;
        }
        for (size_t s = first; s <= last; ++s) {
            auto& list = versions[s];
            // The flushed state goes in first, so pick 0 means the old sector.
            if (list.empty()) list.push_back(flushed);
            list.push_back(i + 1);
        }
    }
    // Bit 0 of `extreme` chooses the length, bit 1 the sectors.
    const bool newLength = extreme >= 0 ? (extreme & 1) != 0 : (random() & 1) != 0;
    const size_t length = newLength ? exact_[point].size() : durable.size();
    std::vector<uint8_t> image = durable;
    size_t largest = image.size();
    for (const auto& [sector, list] : versions) largest = std::max(largest, (sector + 1) * kSectorBytes);
    image.resize(largest, 0);
    for (const auto& [sector, list] : versions) {
        size_t pick = 0;
        if (extreme >= 0) pick = (extreme & 2) ? list.size() - 1 : 0;
        else pick = std::uniform_int_distribution<size_t>(0, list.size() - 1)(random);
        const std::vector<uint8_t> bytes = SectorOf(exact_[list[pick]], sector);
        std::memcpy(image.data() + sector * kSectorBytes, bytes.data(), kSectorBytes);
    }
    // With the old length, sectors written beyond it are dropped here.
    image.resize(length, 0);
    return image;
}

bool HasCompaction(const std::vector<FileWrite>& events) {
    // A write below the log that does not start on a slot boundary is not counted.
    return std::any_of(events.begin(), events.end(), [](const FileWrite& w) {
        return !w.truncation && !w.flush && w.offset < pbcore::kLogStart && w.offset % pbcore::kSlotSize == 0;
    });
}

}  // namespace pbdb_test
