/*
 * Reverses PNG row filtering in place, one row at a time. unfilterPngRow picks a routine by filter
 * type and stride, and each routine adds back the predictor taken from the left pixel, the byte
 * above, or both. The routines for 3- and 4-byte pixels keep the previous output pixel in an SSE
 * register, while the scalar ones read it back from the row, so bytes are processed left to right
 * throughout. A null previous row stands for a row of zeros, and either each routine or the
 * dispatcher handles that case explicitly.
 */
#include "PngFilters.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// a is the left byte, b the byte above and c the byte above-left. With p = a + b − c, the
// distances are |b − c|, |a − c| and |a + b − 2c|, and ties prefer a, then b. Example: a = 10, b =
// 20, c = 15 gives 5, 5, 0 and returns c.
inline std::uint8_t paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

void subRow(std::uint8_t* row, std::size_t size, int stride)
{
    // The first stride bytes have no left neighbour and stay as they are.
    for (std::size_t i = std::size_t(stride); i < size; ++i)
        row[i] = std::uint8_t(row[i] + row[i - stride]);
}

void upRow(std::uint8_t* row, const std::uint8_t* prev, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Adds sixteen bytes at a time with wrapping byte adds; the scalar loop finishes the rest.
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(a, b));
    }
#endif
    for (; i < size; ++i)
        row[i] = std::uint8_t(row[i] + prev[i]);
}

void averageRow(std::uint8_t* row, const std::uint8_t* prev, std::size_t size, int stride)
{
    const std::size_t s = std::size_t(stride);
    // With no row above, the first pixel keeps its bytes and each later byte adds half of its left
    // byte.
    if (!prev) {
        for (std::size_t i = s; i < size; ++i)
            row[i] = std::uint8_t(row[i] + (row[i - s] >> 1));
        return;
    }
    for (std::size_t i = 0; i < s && i < size; ++i)
        row[i] = std::uint8_t(row[i] + (prev[i] >> 1));
    for (std::size_t i = s; i < size; ++i)
        row[i] = std::uint8_t(row[i] + ((row[i - s] + prev[i]) >> 1));
}

void paethRow(std::uint8_t* row, const std::uint8_t* prev, std::size_t size, int stride)
{
    const std::size_t s = std::size_t(stride);
    // Here the left and above-left bytes are zero, so the Paeth predictor is the byte above.
    for (std::size_t i = 0; i < s && i < size; ++i)
        row[i] = std::uint8_t(row[i] + prev[i]);
    for (std::size_t i = s; i < size; ++i)
        row[i] = std::uint8_t(row[i] + paeth(row[i - s], prev[i], prev[i - s]));
}

#if defined(__SSE2__)
// One pixel of 3 or 4 bytes at a time, in the low lanes of an SSE register. The bytes are gathered in
// a general register: a 3-byte memcpy through memory would stall store-to-load forwarding.
template <int N> inline __m128i loadPixel(const std::uint8_t* p)
{
    std::uint32_t v;
    if constexpr (N == 4) {
        std::memcpy(&v, p, 4);
    } else {
        std::uint16_t low;
        std::memcpy(&low, p, 2);
        v = std::uint32_t(low) | std::uint32_t(p[2]) << 16;
    }
    return _mm_cvtsi32_si128(std::int32_t(v));
}
template <int N> inline void storePixel(std::uint8_t* p, __m128i v)
{
    const auto x = std::uint32_t(_mm_cvtsi128_si32(v));
    if constexpr (N == 4) {
        std::memcpy(p, &x, 4);
    } else {
        const auto low = std::uint16_t(x);
        std::memcpy(p, &low, 2);
        p[2] = std::uint8_t(x >> 16);
    }
}

template <int N> void subRowSimd(std::uint8_t* row, std::size_t size)
{
    __m128i a = _mm_setzero_si128();
    // a holds the previous output pixel, starting at zero; bytes past the last whole pixel are
    // left alone.
    for (std::size_t i = 0; i + N <= size; i += N) {
        a = _mm_add_epi8(a, loadPixel<N>(row + i));
        storePixel<N>(row + i, a);
    }
}

template <int N> void averageRowSimd(std::uint8_t* row, const std::uint8_t* prev, std::size_t size)
{
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i + N <= size; i += N) {
        const __m128i b = loadPixel<N>(prev + i);
        // _mm_avg_epu8 rounds up; take back the half where a + b is odd.
        const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(avg, loadPixel<N>(row + i));
        storePixel<N>(row + i, a);
    }
}

template <int N> void paethRowSimd(std::uint8_t* row, const std::uint8_t* prev, std::size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    // Works in 16-bit lanes so the signed differences and |a + b − 2c| do not wrap; only the low N
    // lanes carry pixel bytes.
    __m128i a = zero, c = zero; // 16-bit lanes
    for (std::size_t i = 0; i + N <= size; i += N) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel<N>(prev + i), zero);
        const __m128i pbc = _mm_sub_epi16(b, c);
        const __m128i pac = _mm_sub_epi16(a, c);
        const __m128i pa = _mm_max_epi16(pbc, _mm_sub_epi16(zero, pbc));
        const __m128i pb = _mm_max_epi16(pac, _mm_sub_epi16(zero, pac));
        const __m128i sum = _mm_add_epi16(pbc, pac);
        const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // The masks pick a where pa is smallest, b where pb is smallest and a was not picked, and
        // c otherwise, the same tie order as paeth.
        const __m128i useA = _mm_cmpeq_epi16(smallest, pa);
        const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(smallest, pb));
        const __m128i useC = _mm_andnot_si128(_mm_or_si128(useA, useB), _mm_set1_epi16(-1));
        const __m128i predictor = _mm_or_si128(_mm_or_si128(_mm_and_si128(useA, a), _mm_and_si128(useB, b)),
                                               _mm_and_si128(useC, c));
        const __m128i x = _mm_unpacklo_epi8(loadPixel<N>(row + i), zero);
        // Masking to 0xFF gives the byte sum mod 256 and keeps a ready as the next left pixel, so
        // the saturating pack below never clips.
        a = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        storePixel<N>(row + i, _mm_packus_epi16(a, zero));
        // This pixel's above byte becomes the next pixel's above-left byte.
        c = b;
    }
}
#endif

} // namespace

void unfilterPngRow(int type, std::uint8_t* row, const std::uint8_t* previous, std::size_t size, int stride)
{
    switch (type) {
    case 0:
        return;
    case 1:
#if defined(__SSE2__)
        if (stride == 4) return subRowSimd<4>(row, size);
        if (stride == 3) return subRowSimd<3>(row, size);
#endif
        return subRow(row, size, stride);
    case 2:
        // Up against a row of zeros changes nothing.
        if (previous) upRow(row, previous, size);
        return;
    case 3:
#if defined(__SSE2__)
        // The SIMD Average path needs a previous row; without one, the scalar loop handles it.
        if (previous && stride == 4) return averageRowSimd<4>(row, previous, size);
        if (previous && stride == 3) return averageRowSimd<3>(row, previous, size);
#endif
        return averageRow(row, previous, size, stride);
    case 4:
        if (!previous) return unfilterPngRow(1, row, nullptr, size, stride); // the predictor is the left byte
#if defined(__SSE2__)
        if (stride == 4) return paethRowSimd<4>(row, previous, size);
        if (stride == 3) return paethRowSimd<3>(row, previous, size);
#endif
        return paethRow(row, previous, size, stride);
    default:
        // Unknown types leave the row untouched; PngDecoder::decode refuses them before calling.
        return;
    }
}
