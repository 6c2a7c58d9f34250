#pragma once
// CRC-32 (IEEE, reflected) over the bytes of header slots and frames.
#include <cstddef>
#include <cstdint>

namespace pbcore {

uint32_t Crc32(const uint8_t* data, size_t size);
// The same, never with the processor's carry-less multiplication: for tests.
uint32_t Crc32Plain(const uint8_t* data, size_t size);

}  // namespace pbcore
