#pragma once
// A whole file holding the records of a book as one snapshot: the form of a
// new file, and of a book written out again after damage.
#include <cstdint>
#include <vector>

#include "pbdb/core/Phonebook.h"

namespace pbcore {

// Header slot 0 (epoch 1), the snapshot at the start of the log (entries
// before groups, ids and the id counter kept) and a durable mark for it.
std::vector<uint8_t> CleanImage(const Phonebook& book, uint64_t fileId);

}  // namespace pbcore
