#pragma once
// What a phonebook row carries as its data value: the record's 16-bit id and
// whether the record is a group. Whether a row is a group follows the
// record's kind, never its text: a group's name can fill the whole name
// field (its closing bracket would not fit a cut text), and an entry's name
// may be bracketed itself.
#include <windows.h>
#include <cstdint>

namespace row_data {

constexpr LPARAM kGroup = 0x10000;

inline LPARAM Make(uint16_t id, bool group) {
    return static_cast<LPARAM>(id) | (group ? kGroup : 0);
}
inline uint16_t Id(LPARAM data) {
    return static_cast<uint16_t>(data & 0xFFFF);
}
// A missing row (data 65535) counts as an entry.
inline bool IsGroup(LPARAM data) {
    return (data & kGroup) != 0;
}

}  // namespace row_data
