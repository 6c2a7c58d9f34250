/*
 * Reads the raw bytes of a book and puts into words what its parsed log state says about changes
 * that are not in it. ReadBookBytes supplies the bytes, the core library turns them into a
 * BookState, and DescribeLosses tells an unfinished last write, which is only noted, from a break
 * that lost changes. The text and the `damaged` flag are separate results: a note can come without
 * damage.
 */
#include "tools/pbtool/Losses.h"

#include <windows.h>

namespace pbtool {
namespace {

std::wstring Count(uint64_t n, const std::wstring& thing) {
    return std::to_wstring(n) + L" " + thing + (n == 1 ? L"" : L"s");
}

std::wstring Numbers(uint32_t first, uint32_t last) {
    return first == last ? L"number " + std::to_wstring(first)
                         : L"numbers " + std::to_wstring(first) + L" to " + std::to_wstring(last);
}

}  // namespace

bool ReadBookBytes(const std::wstring& path, std::vector<uint8_t>* out) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Below 1 GiB the size fits a DWORD, so a single ReadFile can take the whole file.
    bool ok = ::GetFileSizeEx(h, &size) && size.QuadPart < (1ll << 30);
    if (ok) {
        out->resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file succeeds with no bytes and no read. Fewer bytes than the size promised is
        // a failure.
        ok = out->empty() || (::ReadFile(h, out->data(), static_cast<DWORD>(out->size()), &got, nullptr) &&
                              got == out->size());
    }
    ::CloseHandle(h);
    return ok;
}

std::wstring DescribeLosses(const pbcore::BookState& state, bool* damaged) {
    *damaged = state.damaged;
    const pbcore::LogTail& tail = state.tail;
    // Nothing follows the last good change, so there is nothing to describe; `damaged` has already
    // been set.
    if (tail.bytes == 0) return {};
    const std::wstring last = std::to_wstring(state.lastSeq);
    const std::wstring at = std::to_wstring(state.end);
    if (!state.damaged) {
        std::wstring text = L"note: " + std::to_wstring(tail.bytes) + L" bytes after change " + last +
                            L" are the unfinished end of a write cut short and are not part of the book";
        if (tail.laterFrames > 0)
            text += L" (" + std::to_wstring(tail.laterFrames) + L" of its changes were never completed)";
        return text + L"\n";
    }
    std::wstring text = L"damaged: the log breaks at byte " + at + L", after change " + last;
    if (tail.refusedFrame) text += L", at a change that breaks the rules of a phonebook";
    text += L"\n";
    if (tail.unexamined)
        text += L"not read: the bytes behind the break hold so much that looks like changes and is not that they "
                L"were not all looked at; pbtool recover reads what it can\n";
    if (tail.laterFrames > 0) {
        text += L"lost: " + Count(tail.laterFrames, L"whole change") + L" behind the break (" +
                Numbers(tail.firstLater, tail.lastLater) +
                L") not in the book; pbtool recover can bring back what they hold\n";
    }
    // The highest change number with any trace, from the mark or from the frames behind the break.
    // With lastSeq 10, three later frames ending at 15 and a mark at 17, lastKnown is 17 and 17 -
    // 10 - 3 = 4 changes of numbers 11 to 17 cannot be read.
    const uint32_t lastKnown = state.marked && state.mark.seq > tail.lastLater ? state.mark.seq : tail.lastLater;
    if (lastKnown > state.lastSeq) {
        // Signed, so that more later frames than missing numbers gives a negative count and no
        // line.
        const int64_t unreadable = static_cast<int64_t>(lastKnown) - state.lastSeq - tail.laterFrames;
        if (unreadable > 0)
            text += L"lost: " + Count(static_cast<uint64_t>(unreadable), L"change") + L" of " +
                    Numbers(state.lastSeq + 1, lastKnown) + L" that cannot be read at all\n";
    }
    return text;
}

}  // namespace pbtool
