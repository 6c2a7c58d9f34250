#pragma once
// One stored entry or group, independent of either family's record layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pbcore {

constexpr uint8_t kEntry = 1;
constexpr uint8_t kGroup = 2;
constexpr uint16_t kMaxId = 0x7FFF;  // ids are signed 16-bit and positive

// Text slots: name, fax number, then the five extra fields.
constexpr size_t kName = 0;
constexpr size_t kFax = 1;
constexpr size_t kFirstExtra = 2;
constexpr size_t kTextCount = 7;
// Longest text of each slot in units, terminator not counted.
constexpr std::array<size_t, kTextCount> kTextLimits = {31, 46, 59, 59, 59, 59, 59};

// Texts hold UTF-16 units, or for 8-bit files one byte per unit.
struct StoredRecord {
    uint16_t id = 0;
    uint8_t kind = kEntry;
    std::array<std::u16string, kTextCount> texts;
    std::vector<uint16_t> members;  // entry ids, groups only

    bool operator==(const StoredRecord&) const = default;
};

struct Op {
    enum Type : uint8_t { kPut = 1, kDelete = 2 };
    Type type = kPut;
    StoredRecord record;  // a delete uses only the id
};

// What one successful call changes, written as one frame.
struct Change {
    std::vector<Op> ops;
    uint16_t nextId = 1;
};

}  // namespace pbcore
