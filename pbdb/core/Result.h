#pragma once
// Result codes of the file core; the same numbers the library's calls report.
#include <cstdint>

namespace pbcore {

constexpr int32_t kOk = 0;
constexpr int32_t kNotFound = 2;
constexpr int32_t kDamaged = 13;
constexpr int32_t kFull = 16;
constexpr int32_t kDuplicate = 18;
constexpr int32_t kInvalid = 87;

}  // namespace pbcore
