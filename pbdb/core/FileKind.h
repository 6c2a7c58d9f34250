#pragma once
// The three kinds of phonebook file. They share one container and differ in
// version bytes, text encoding and how many records they hold.
#include <cstdint>

namespace pbcore {

enum class FileKind : uint8_t {
    Current = 1,  // .cpb2: UTF-16 texts, version 2.2, 2500 records
    Older = 2,    // .cpb:  UTF-16 texts, version 2.1, 1000 records
    Eight = 3,    // .pb:   8-bit texts in the writer's ANSI code page, version 1.0, 1000 records
};

struct KindTraits {
    uint8_t versionMajor;
    uint8_t versionMinor;
    int limit;          // records of both kinds together
    int unitBytes;      // bytes per text unit on disk
};

inline bool IsKnownKind(uint8_t value) { return value >= 1 && value <= 3; }

inline KindTraits TraitsOf(FileKind kind) {
    switch (kind) {
    case FileKind::Current: return {2, 2, 2500, 2};
    case FileKind::Older: return {2, 1, 1000, 2};
    case FileKind::Eight: break;
    }
    return {1, 0, 1000, 1};
}

inline bool IsUtf16(FileKind kind) { return TraitsOf(kind).unitBytes == 2; }

}  // namespace pbcore
