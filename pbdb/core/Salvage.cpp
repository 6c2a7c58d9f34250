/*
 * Rebuilds a phonebook from raw file bytes: the ordinary in-order read first, then a scan for
 * whole frames. When that read succeeds, the scan starts where it stopped and its frames go on top
 * of the book; when it fails, the scan covers the whole log and the book starts empty. Frames sit
 * in a map ordered by epoch and number, so changes are applied in order wherever they lie in the
 * file.
 */
#include "pbdb/core/Salvage.h"

#include <algorithm>
#include <map>

#include "pbdb/core/Codec.h"
#include "pbdb/core/FrameScan.h"
#include "pbdb/core/LogImage.h"
#include "pbdb/core/Result.h"

namespace pbcore {
namespace {

struct Found {
    uint64_t at = 0;
    size_t length = 0;
    Frame frame;
};

// Every whole frame in data[from, size), at most one per epoch and number
// (the first one found).
std::map<std::pair<uint32_t, uint32_t>, Found> WholeFrames(const uint8_t* data, size_t size, size_t from,
                                                            FileKind kind) {
    std::map<std::pair<uint32_t, uint32_t>, Found> frames;
    if (from >= size) return frames;
    FrameScanner scanner;
    scanner.take = [&](size_t at, size_t length, Frame& frame) {
        const auto key = std::make_pair(frame.epoch, frame.seq);
        if (frames.count(key)) return;
        // The scanner counts from data + from, so from is added back: with from 4096, a frame at
        // 100 is stored at 4196.
        frames.emplace(key, Found{from + at, length, std::move(frame)});
    };
    ScanWholeFrames(data + from, size - from, kind, scanner);
    return frames;
}

size_t CountWholeFrames(const uint8_t* data, size_t size, FileKind kind) {
    size_t count = 0;
    FrameScanner scanner;
    scanner.take = [&](size_t, size_t, Frame&) { ++count; };
    ScanWholeFrames(data, size, kind, scanner);
    return count;
}

// Applies a change found behind the break one operation at a time; a group
// keeps the members whose entries exist.
void ApplyLoose(const Frame& frame, Phonebook* book, SalvageReport* report) {
    for (Op op : frame.ops) {
        if (op.type == Op::kPut && op.record.kind == kGroup) {
            auto& members = op.record.members;
            const size_t before = members.size();
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](uint16_t id) {
                                             // Looked up in the book as it stands now, so an entry
                                             // put by an earlier operation of the same frame
                                             // counts.
                                             const StoredRecord* entry = book->Find(id);
                                             return !entry || entry->kind != kEntry;
                                         }),
                          members.end());
            report->droppedMembers += static_cast<uint32_t>(before - members.size());
        }
        if (book->Apply(op) != kOk) ++report->refusedOperations;
    }
    if (frame.nextId > book->nextId()) book->SetNextId(frame.nextId);
}

// Byte ranges from `from` to `size` that no frame in `frames` covers.
std::vector<std::pair<uint64_t, uint64_t>> Uncovered(uint64_t from, uint64_t size,
                                                    std::vector<std::pair<uint64_t, uint64_t>> covered) {
    // Sorted by start, so one pass finds the gaps with at as the end of what is covered so far.
    // From 100 to 200 with {100, 20} and {150, 10} covered, at becomes 120, then 160, and the gaps
    // are {120, 30} and {160, 40}.
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<uint64_t, uint64_t>> gaps;
    uint64_t at = from;
    for (const auto& [start, length] : covered) {
        if (start + length <= at) continue;
        if (start > at) gaps.push_back({at, start - at});
        at = std::max(at, start + length);
    }
    if (at < size) gaps.push_back({at, size - at});
    return gaps;
}

// Kind of a file without a readable header: the one whose frames decode.
FileKind GuessKind(const uint8_t* data, size_t size) {
    const size_t wide = CountWholeFrames(data, size, FileKind::Current);
    const size_t eight = CountWholeFrames(data, size, FileKind::Eight);
    return eight > wide ? FileKind::Eight : FileKind::Current;
}

}  // namespace

bool Salvage(const uint8_t* data, size_t size, Salvaged* out) {
    Salvaged result;
    SalvageReport& report = result.report;
    BookState state;
    uint64_t logFrom = kLogStart;
    std::vector<std::pair<uint64_t, uint64_t>> covered;
    std::map<std::pair<uint32_t, uint32_t>, Found> frames;
    uint32_t epoch = 0;
    uint32_t lastSeq = 0;
    if (ReadFileImage(data, size, &state) == kOk) {
        report.headerRead = report.snapshotRead = true;
        epoch = state.header.epoch;
        lastSeq = state.lastSeq;
        report.inOrder = lastSeq;
        // Only the book is moved out; the header, end and mark in state are still read below.
        result.book = std::move(state.book);
        logFrom = state.header.base;
        covered.push_back({state.header.base, state.end - state.header.base});
        frames = WholeFrames(data, size, static_cast<size_t>(state.end), state.header.kind);
    } else {
        HeaderSlot header;
        report.headerRead = ReadHeader(data, size, &header) == kOk;
        const FileKind kind = report.headerRead ? header.kind : GuessKind(data, size);
        frames = WholeFrames(data, size, static_cast<size_t>(kLogStart), kind);
        // The newest epoch with a snapshot, else the newest epoch found.
        for (const auto& [key, found] : frames) {
            // The map runs from old epochs to new, so the last snapshot wins, and after one is
            // found, later epochs without a snapshot no longer raise epoch: (3, 0), (3, 1), (4, 2)
            // give 3.
            if (key.second == 0 && (!report.snapshotRead || key.first >= epoch)) {
                epoch = key.first;
                report.snapshotRead = true;
            }
            if (!report.snapshotRead) epoch = std::max(epoch, key.first);
        }
        if (frames.empty()) return false;
        result.book = Phonebook(kind);
        if (report.snapshotRead) {
            const Found& snapshot = frames.at({epoch, 0});
            ApplyLoose(snapshot.frame, &result.book, &report);
            covered.push_back({snapshot.at, snapshot.length});
            logFrom = snapshot.at;
        }
    }
    report.epoch = epoch;
    uint32_t expected = lastSeq + 1;
    for (const auto& [key, found] : frames) {
        // Also skips number 0, the snapshot, which is already in the book.
        if (key.first != epoch || key.second <= lastSeq) continue;
        // With lastSeq 4 and frames 6, 7 and 9, this records {5, 5} and {8, 8} and leaves expected
        // at 10.
        if (key.second > expected) report.missingChanges.push_back({expected, key.second - 1});
        ApplyLoose(found.frame, &result.book, &report);
        ++report.behindBreak;
        covered.push_back({found.at, found.length});
        expected = key.second + 1;
    }
    // Changes lost at the end leave no gap between frames: with expected 10, a mark of 12 adds
    // {10, 12}.
    if (state.marked && state.mark.seq >= expected) report.missingChanges.push_back({expected, state.mark.seq});
    // Frames of other epochs are not in covered, so their bytes after logFrom are listed too.
    report.unreadableBytes = Uncovered(logFrom, size, covered);
    // Ids stay as they were; the counter never hands one out again.
    uint16_t highest = 0;
    for (const auto& [id, record] : result.book.records()) highest = std::max(highest, id);
    // A lost change takes the counter it carried with it, which can leave nextId at or below an id
    // in use. In an empty book highest stays 0 and nothing is set.
    if (highest >= result.book.nextId()) result.book.SetNextId(static_cast<uint16_t>(highest + 1));
    *out = std::move(result);
    return true;
}

}  // namespace pbcore
