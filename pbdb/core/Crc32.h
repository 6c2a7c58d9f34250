#pragma once
// CRC-32 (IEEE, reflected) over the bytes of header slots and frames.
#include <cstddef>
#include <cstdint>

namespace pbcore {

uint32_t Crc32(const uint8_t* data, size_t size);
// The same, never with the processor's carry-less multiplication: for tests.
uint32_t Crc32Plain(const uint8_t* data, size_t size);

// Checksums of many overlapping spans of one buffer in one pass over it:
// the register after data[0, i) from 0 (Crc32Register(0, data, i), taken
// piece by piece), at the start and at the end of a span, gives the span's
// CRC-32 without reading the span again.
uint32_t Crc32Register(uint32_t reg, const uint8_t* data, size_t size);
uint32_t Crc32OfSpan(uint32_t regAtStart, uint32_t regAtEnd, uint64_t length);

}  // namespace pbcore
