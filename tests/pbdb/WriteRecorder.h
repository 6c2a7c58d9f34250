#pragma once
// Records every write and truncation the storage library makes, in order,
// by taking its imports of WriteFile and SetEndOfFile: the torn-write tests
// replay them cut at every byte.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace pbdb_test {

struct FileWrite {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    bool truncation = false;  // the file was cut at offset
};

class WriteRecorder {
public:
    // Starts recording the library's writes; stops at destruction.
    WriteRecorder();
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;
    bool installed() const;
    std::vector<FileWrite> Take();
};

// The file as it is after `writes` were made on `before`, the last of them
// only `prefix` bytes far.
std::vector<uint8_t> Replay(std::vector<uint8_t> before, const std::vector<FileWrite>& writes, size_t count,
                            size_t prefix);

}  // namespace pbdb_test
