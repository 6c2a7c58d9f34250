#pragma once
// Records every write, truncation and flush the storage library makes, in
// order, by taking its imports of WriteFile, SetEndOfFile and
// FlushFileBuffers (and of CreateFileW/A, to know which file each handle
// is): the torn-write tests replay the writes cut at every byte, the
// power-loss simulator builds what a power cut could leave of them.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pbdb_test {

struct FileWrite {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    bool truncation = false;  // the file was cut at offset
    bool flush = false;       // FlushFileBuffers returned; offset and bytes unused
    std::wstring path;        // the file, as the library opened it
};

class WriteRecorder {
public:
    // Starts recording the library's writes; stops at destruction.
    WriteRecorder();
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;
    bool installed() const;
    // The writes and truncations so far, without the flushes.
    std::vector<FileWrite> Take();
    // Everything so far, flushes included.
    std::vector<FileWrite> TakeAll();
    // From now on, after `passing` more flushes that work, every flush fails
    // with `error` (0: flushes work again), as a failing drive's wait for the
    // disk does; what was written before stays written. A group of changes
    // flushes at its start (twice when it writes its mark) and at its end:
    // two passing flushes make its last wait fail.
    void FailFlushes(DWORD error, size_t passing = 0);
};

// The file as it is after `writes` were made on `before`, the last of them
// only `prefix` bytes far. Flushes change nothing.
std::vector<uint8_t> Replay(std::vector<uint8_t> before, const std::vector<FileWrite>& writes, size_t count,
                            size_t prefix);

}  // namespace pbdb_test
