#include "pbdb/core/Crc32.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PBCORE_CARRYLESS 1
#endif

namespace pbcore {
namespace {

// Eight tables let the loop take eight bytes a step (slicing by eight); the
// result is the same CRC-32 the byte-wise loop gives.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
    return t;
}
constexpr Tables kTables = MakeTables();

uint32_t TableCrc(uint32_t c, const uint8_t* data, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint32_t low = c ^ (static_cast<uint32_t>(data[i]) | (static_cast<uint32_t>(data[i + 1]) << 8) |
                                  (static_cast<uint32_t>(data[i + 2]) << 16) | (static_cast<uint32_t>(data[i + 3]) << 24));
        c = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
            kTables[4][low >> 24] ^ kTables[3][data[i + 4]] ^ kTables[2][data[i + 5]] ^ kTables[1][data[i + 6]] ^
            kTables[0][data[i + 7]];
    }
    for (; i < size; ++i) c = kTables[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c;
}

#ifdef PBCORE_CARRYLESS
// Folding with carry-less multiplication, 64 bytes a step, then a Barrett
// reduction to 32 bits (the method of Intel's white paper "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ"). The constants are
// powers of x modulo the reflected polynomial. `size` is a multiple of 16,
// at least 64; `c` is the running register, as in TableCrc.
#define PBCORE_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

PBCORE_FOLD_TARGET inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// x times the two constants of k, low by low and high by high, plus the next block.
PBCORE_FOLD_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

PBCORE_FOLD_TARGET uint32_t FoldedCrc(uint32_t c, const uint8_t* data, size_t size) {
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    while (size >= 64) {
        x1 = fold(x1, k1k2, load(data));
        x2 = fold(x2, k1k2, load(data + 16));
        x3 = fold(x3, k1k2, load(data + 32));
        x4 = fold(x4, k1k2, load(data + 48));
        data += 64;
        size -= 64;
    }
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    while (size >= 16) {
        x1 = fold(x1, k3k4, load(data));
        data += 16;
        size -= 16;
    }
    // 128 bits to 64, adding the 32 zero bits the definition appends.
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    // Barrett reduction: the polynomial in the low half, mu in the high.
    const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}
#endif

}  // namespace

// Opening a phonebook checks every byte of its log, so this is a good part
// of what opening costs.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
#ifdef PBCORE_CARRYLESS
    if (size >= 64 && CanFold()) {
        const size_t folded = size & ~static_cast<size_t>(15);
        c = FoldedCrc(c, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return TableCrc(c, data, size) ^ 0xFFFFFFFFu;
}

uint32_t Crc32Plain(const uint8_t* data, size_t size) {
    return TableCrc(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace pbcore
