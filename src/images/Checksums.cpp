/*
 * Computes CRC-32 and Adler-32 over byte buffers; each function takes a previous result so a
 * stream can be checksummed in pieces. CRC-32 uses eight lookup tables built at compile time to
 * fold eight bytes per step, with a byte-at-a-time loop for the remainder. Adler-32 keeps its two
 * sums in 64-bit variables and reduces them modulo the base only after runs short enough that they
 * cannot overflow. With SSE2 it sums sixteen bytes per step in vector registers, and the scalar
 * loop handles what is left.
 */
#include "Checksums.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0] is the byte-wise table for the reflected CRC-32 polynomial, computed bit by bit. t[k][n] is
// the CRC state after byte n followed by k zero bytes, which lets crc32 look up all eight bytes of
// a word independently and XOR the results.
constexpr CrcTables makeCrcTables()
{
    CrcTables t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 8; ++k)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

// constexpr, so the tables are computed at compile time and need no run-time initialisation.
constexpr CrcTables kCrc = makeCrcTables();

// memcpy reads eight bytes from any alignment without an unaligned pointer cast.
inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v; // the tables assume a little-endian load
}

} // namespace

namespace Checksums {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    static_assert(std::endian::native == std::endian::little, "slicing-by-8 reads little-endian words");
    // The state is inverted on entry and on exit, so passing a previous result continues the same
    // checksum.
    std::uint32_t c = ~crc;
    while (size >= 8) {
        // The running CRC is XORed into the word's low four bytes, which are the first four bytes
        // in memory on a little-endian load.
        const std::uint64_t v = load64(data) ^ c;
        // The first byte is furthest from the end of the word, so it uses table 7; the last byte
        // uses table 0.
        c = kCrc[7][v & 0xFF] ^ kCrc[6][(v >> 8) & 0xFF] ^ kCrc[5][(v >> 16) & 0xFF] ^
            kCrc[4][(v >> 24) & 0xFF] ^ kCrc[3][(v >> 32) & 0xFF] ^ kCrc[2][(v >> 40) & 0xFF] ^
            kCrc[1][(v >> 48) & 0xFF] ^ kCrc[0][v >> 56];
        data += 8;
        size -= 8;
    }
    // Fewer than eight bytes remain; each one goes through the byte-wise table.
    while (size--)
        c = kCrc[0][(c ^ *data++) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler)
{
    constexpr std::uint32_t kBase = 65521;
    constexpr std::size_t kMaxRun = 5552; // 255·n(n+1)/2 + (n+1)(BASE−1) stays below 2^32
    // Adler-32 keeps sum a in the low 16 bits of the checksum and sum b in the high 16 bits.
    std::uint64_t a = adler & 0xFFFF;
    std::uint64_t b = adler >> 16;
#if defined(__SSE2__)
    // Sixteen bytes a step: the byte sum by SAD, the weighted sum (16 … 1) by multiply-add, and the
    // running byte sums of the earlier steps, which each count sixteen times more in b.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i weightsHigh = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    // SAD leaves its two byte sums in 32-bit lanes 0 and 2 with lanes 1 and 3 zero, so adding all
    // four lanes totals each accumulator.
    const auto sum32 = [](__m128i v) {
        std::uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
        return std::uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    };
    while (size >= 16) {
        // At most 347 blocks (5552 / 16) are taken before a reduction, so the 32-bit lane sums and
        // a and b stay within range.
        const std::size_t blocks = std::min(size / 16, kMaxRun / 16);
        const std::size_t n = blocks * 16;
        __m128i byteSums = zero, earlierSums = zero, weighted = zero;
        for (std::size_t k = 0; k < blocks; ++k) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
            earlierSums = _mm_add_epi32(earlierSums, byteSums);
            byteSums = _mm_add_epi32(byteSums, _mm_sad_epu8(d, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(d, zero), weightsLow));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), weightsHigh));
        }
        // Over n bytes, b grows by a·n, plus 16 times the byte sums of earlier blocks, plus each
        // byte weighted by its distance from its block's end. Example: a = 1, b = 0, sixteen bytes
        // of 1 gives 16 + 0 + 136 = 152, the same as adding a = 2 … 17 byte by byte.
        b += a * n + 16 * sum32(earlierSums) + sum32(weighted);
        a += sum32(byteSums);
        a %= kBase;
        b %= kBase;
        data += n;
        size -= n;
    }
#endif
    // The scalar loop handles buffers without SSE2, or the final fewer than 16 bytes, in runs of
    // at most kMaxRun bytes, reducing after each run.
    while (size > 0) {
        std::size_t run = size < kMaxRun ? size : kMaxRun;
        size -= run;
        while (run--) {
            a += *data++;
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return std::uint32_t((b << 16) | a);
}

} // namespace Checksums
