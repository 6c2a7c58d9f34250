#pragma once
// One stored entry or group, independent of either family's record layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The seven texts of a record, kept end to end in one string: a record then
// costs one allocation for its texts (none when they are short), where a
// string each cost up to seven, and a book of thousands is read and let go
// that much faster. Texts hold UTF-16 units, or for 8-bit files one byte per
// unit.
class RecordTexts {
public:
    // Writing one text goes through Set: texts[i] = value.
    class Slot {
    public:
        Slot(RecordTexts& texts, size_t index) : texts_(texts), index_(index) {}
        Slot& operator=(std::u16string_view text) {
            texts_.Set(index_, text);
            return *this;
        }
        operator std::u16string_view() const { return texts_.Get(index_); }

    private:
        RecordTexts& texts_;
        size_t index_;
    };

    std::u16string_view operator[](size_t i) const { return Get(i); }
    Slot operator[](size_t i) { return Slot(*this, i); }
    std::u16string_view Get(size_t i) const {
        const uint16_t start = i == 0 ? 0 : ends_[i - 1];
        return std::u16string_view(all_).substr(start, ends_[i] - start);
    }
    void Set(size_t i, std::u16string_view text) {
        const uint16_t start = i == 0 ? 0 : ends_[i - 1];
        all_.replace(start, ends_[i] - start, text);
        const int delta = static_cast<int>(text.size()) - (ends_[i] - start);
        for (size_t j = i; j < kTextCount; ++j) ends_[j] = static_cast<uint16_t>(ends_[j] + delta);
    }
    // Every text empty, keeping the room.
    void Clear() {
        all_.clear();
        ends_.fill(0);
    }
    void Reserve(size_t units) { all_.reserve(units); }
    // The next text after the last one set by Clear and Append, at its end;
    // the caller sees that `units` units are written through the pointer.
    char16_t* Append(size_t slot, size_t units) {
        const size_t start = all_.size();
        all_.resize(start + units);
        for (size_t j = slot; j < kTextCount; ++j) ends_[j] = static_cast<uint16_t>(start + units);
        return all_.data() + start;
    }
    bool operator==(const RecordTexts&) const = default;

private:
    std::u16string all_;
    std::array<uint16_t, kTextCount> ends_{};  // where each text ends in all_
};

struct StoredRecord {
    uint16_t id = 0;
    uint8_t kind = kEntry;
    RecordTexts texts;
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
