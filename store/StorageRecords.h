#pragma once
// The records exchanged with the storage library, as the editor uses them.
// Their layouts are the library's binary interface (pbdb/include/PbRecords.h).
#include <cstddef>
#include <cstdint>

#include "pbdb/include/PbRecords.h"

using pbdb::AnsiPBE;
using pbdb::AnsiPhonebookHandle;
using pbdb::WidePBE;
using pbdb::WidePhonebookHandle;

using pbdb::kAnsiSignature;
using pbdb::kKindEntry;
using pbdb::kKindGroup;
using pbdb::kWideSignature;

using pbdb::kExtraEmail;
using pbdb::kExtraMailbox;
using pbdb::kExtraOrganization;
using pbdb::kExtraPhone;
using pbdb::kExtraUnused;

constexpr size_t kNameUnits = 32;        // terminator included
constexpr size_t kFaxUnits = 47;         // terminator included
constexpr size_t kExtraFieldUnits = pbdb::kExtraFieldUnits;

// The file handle of a handle record that describes no open file (-1).
constexpr uint64_t kNoWideFile = ~uint64_t{0};
constexpr uint32_t kNoAnsiFile = ~uint32_t{0};

// One element of a fragment list: the address of a count block whose first
// member is the address of the fragment's text (wide or ANSI by the family).
struct FragmentElement {
    const void* text;
};
