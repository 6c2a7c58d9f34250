#pragma once
// What a phonebook file holds beyond what opening it shows: the changes
// behind a break in its log, read straight from its bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "pbdb/core/LogImage.h"

namespace pbtool {

// The file's bytes, read while others may have it open for writing.
bool ReadBookBytes(const std::wstring& path, std::vector<uint8_t>* out);

// Lines saying what the book lacks and why, or nothing when its log is whole;
// `damaged` is set when changes that were in the file are lost.
std::wstring DescribeLosses(const pbcore::BookState& state, bool* damaged);

}  // namespace pbtool
