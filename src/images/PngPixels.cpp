/*
 * Converts unfiltered PNG rows into the pixels of a QImage in one of three layouts.
 * PngRowConverter is built once per image: it copies the tRNS colour and, for palette and
 * low-depth grey pictures, fills m_table with a ready output pixel for each index or sample value.
 * For each row, convert selects a row function by layout, colour type, depth and whether pixels
 * are adjacent, and that function writes width pixels step apart. The Out structs pack R, G, B and
 * A into each layout's pixel word, so every row function is written once for all three layouts.
 */
#include "PngPixels.h"

#include "ImageMessages.h"
#include "ServiceError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace {

// QImage ARGB32 is a native 32-bit word with alpha in the top byte; 16-bit samples keep only their
// high byte.
struct OutArgb32
{
    using P = std::uint32_t;
    static P from8(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        return a << 24 | r << 16 | g << 8 | b;
    }
    static P from16(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        return from8(r >> 8, g >> 8, b >> 8, a >> 8);
    }
};

struct OutRgba8888
{
    using P = std::uint32_t; // bytes R, G, B, A in memory
    static P from8(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        // Picks the word value whose bytes read R, G, B, A in memory on either byte order.
        if constexpr (std::endian::native == std::endian::little)
            return a << 24 | b << 16 | g << 8 | r;
        else
            return r << 24 | g << 16 | b << 8 | a;
    }
    static P from16(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        return from8(r >> 8, g >> 8, b >> 8, a >> 8);
    }
};

struct OutRgba64
{
    using P = std::uint64_t; // four native 16-bit values R, G, B, A
    // Red sits in the low 16 bits and alpha in the top ones.
    static P from16(std::uint64_t r, std::uint64_t g, std::uint64_t b, std::uint64_t a)
    {
        return a << 48 | b << 32 | g << 16 | r;
    }
    static P from8(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        // Multiplying by 257 repeats the byte: 0x80 becomes 0x8080 and 255 becomes 65535, so full
        // white and full opacity stay exact.
        return from16(r * 257, g * 257, b * 257, a * 257);
    }
};

inline std::uint32_t be16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 8 | p[1];
}

// Rescans the row only on failure and throws with the first index at or above m_indexLimit; the
// last throw, with an empty index, is reached only if none is found.
[[noreturn]] void badIndex(const PngRowConverter& c, const std::uint8_t* row, int width)
{
    // Find the first offending index again for the message; only runs on a broken file.
    const int depth = c.m_header.bitDepth;
    for (int i = 0; i < width; ++i) {
        const int bit = i * depth;
        // Samples are packed from the high bits: at depth 2, pixel 1 starts at bit 2 and is
        // shifted right by 8 − 2 − 2 = 4.
        const int index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
        if (index >= c.m_indexLimit)
            throw ServiceError(ImageMsg::PaletteIndex,
                               {QString::number(index), QString::number(c.m_indexLimit)});
    }
    throw ServiceError(ImageMsg::PaletteIndex, {QString(), QString::number(c.m_indexLimit)});
}

template <class Out, int kStep, int kDepth>
void tableRow(const PngRowConverter& c, const std::uint8_t* row, std::uint8_t* out, int width, int step)
{
    using P = typename Out::P;
    P* d = reinterpret_cast<P*>(out);
    // kStep 1 tells the compiler the pixels are adjacent; kStep 0 takes the interlace step at run
    // time.
    const int s = kStep ? kStep : step;
    const int limit = c.m_indexLimit;
    bool bad = false;
    if constexpr (kDepth == 8) {
        for (int i = 0; i < width; ++i) {
            const unsigned index = row[i];
            // Bad indexes are gathered without a branch and the row is written first; the error is
            // raised once, after the loop.
            bad |= int(index) >= limit;
            d[i * s] = P(c.m_table[index]);
        }
    } else {
        constexpr int perByte = 8 / kDepth;
        constexpr unsigned mask = (1u << kDepth) - 1;
        for (int i = 0; i < width; ++i) {
            // At depth 4 two samples share a byte: pixel 3 is in byte 1, shifted by 8 − 4 − 4 = 0,
            // so it is the low nibble.
            const unsigned index = (row[i / perByte] >> (8 - kDepth - (i % perByte) * kDepth)) & mask;
            bad |= int(index) >= limit;
            d[i * s] = P(c.m_table[index]);
        }
    }
    if (bad) badIndex(c, row, width);
}

template <class Out, int kStep>
void grey16Row(const PngRowConverter& c, const std::uint8_t* row, std::uint8_t* out, int width, int step)
{
    using P = typename Out::P;
    P* d = reinterpret_cast<P*>(out);
    const int s = kStep ? kStep : step;
    const bool trns = c.m_hasTransparent;
    const std::uint32_t t = c.m_transparent[0];
    for (int i = 0; i < width; ++i) {
        const std::uint32_t v = be16(row + 2 * i);
        // tRNS makes only the exactly matching 16-bit grey transparent; every other sample is
        // opaque.
        d[i * s] = Out::from16(v, v, v, trns && v == t ? 0 : 0xFFFF);
    }
}

template <class Out, int kStep, int kDepth>
void greyAlphaRow(const PngRowConverter&, const std::uint8_t* row, std::uint8_t* out, int width, int step)
{
    using P = typename Out::P;
    P* d = reinterpret_cast<P*>(out);
    const int s = kStep ? kStep : step;
    for (int i = 0; i < width; ++i) {
        if constexpr (kDepth == 8) {
            // For grey-and-alpha pairs, the grey byte fills R, G and B.
            d[i * s] = Out::from8(row[2 * i], row[2 * i], row[2 * i], row[2 * i + 1]);
        } else {
            const std::uint32_t v = be16(row + 4 * i);
            d[i * s] = Out::from16(v, v, v, be16(row + 4 * i + 2));
        }
    }
}

template <class Out, int kStep, int kDepth>
void rgbRow(const PngRowConverter& c, const std::uint8_t* row, std::uint8_t* out, int width, int step)
{
    using P = typename Out::P;
    P* d = reinterpret_cast<P*>(out);
    const int s = kStep ? kStep : step;
    if constexpr (kDepth == 8) {
        // Without tRNS every pixel is opaque; this loop is kept apart so the common case skips the
        // comparison.
        if (!c.m_hasTransparent) {
            for (int i = 0; i < width; ++i)
                d[i * s] = Out::from8(row[3 * i], row[3 * i + 1], row[3 * i + 2], 255);
            return;
        }
        const std::uint32_t tr = c.m_transparent[0], tg = c.m_transparent[1], tb = c.m_transparent[2];
        for (int i = 0; i < width; ++i) {
            const std::uint32_t r = row[3 * i], g = row[3 * i + 1], b = row[3 * i + 2];
            // The stored tRNS value is compared directly with each 8-bit sample; only an exact
            // match on all three samples gives alpha 0.
            d[i * s] = Out::from8(r, g, b, (r == tr && g == tg && b == tb) ? 0 : 255);
        }
    } else {
        const bool trns = c.m_hasTransparent;
        const std::uint32_t tr = c.m_transparent[0], tg = c.m_transparent[1], tb = c.m_transparent[2];
        for (int i = 0; i < width; ++i) {
            const std::uint32_t r = be16(row + 6 * i), g = be16(row + 6 * i + 2), b = be16(row + 6 * i + 4);
            d[i * s] = Out::from16(r, g, b, (trns && r == tr && g == tg && b == tb) ? 0 : 0xFFFF);
        }
    }
}

template <class Out, int kStep, int kDepth>
void rgbaRow(const PngRowConverter&, const std::uint8_t* row, std::uint8_t* out, int width, int step)
{
    using P = typename Out::P;
    P* d = reinterpret_cast<P*>(out);
    const int s = kStep ? kStep : step;
    if constexpr (kDepth == 8) {
        // PNG's 8-bit RGBA bytes already match RGBA8888 in memory, so adjacent pixels are copied
        // whole.
        if constexpr (kStep == 1 && std::is_same_v<Out, OutRgba8888>) {
            std::memcpy(out, row, std::size_t(width) * 4);
        } else {
            for (int i = 0; i < width; ++i)
                d[i * s] = Out::from8(row[4 * i], row[4 * i + 1], row[4 * i + 2], row[4 * i + 3]);
        }
    } else {
        for (int i = 0; i < width; ++i)
            d[i * s] = Out::from16(be16(row + 8 * i), be16(row + 8 * i + 2), be16(row + 8 * i + 4),
                                   be16(row + 8 * i + 6));
    }
}

// Colour type 0 at 16 bits is converted sample by sample. Lower grey depths fall through and share
// the table path with palettes, and the default case is colour type 6.
template <class Out, int kStep> PngRowConverter::RowFunction pick(const PngHeader& h)
{
    const int depth = h.bitDepth;
    switch (h.colourType) {
    case 0:
        if (depth == 16) return grey16Row<Out, kStep>;
        [[fallthrough]];
    case 3:
        switch (depth) {
        case 1:
            return tableRow<Out, kStep, 1>;
        case 2:
            return tableRow<Out, kStep, 2>;
        case 4:
            return tableRow<Out, kStep, 4>;
        default:
            return tableRow<Out, kStep, 8>;
        }
    case 2:
        return depth == 8 ? rgbRow<Out, kStep, 8> : rgbRow<Out, kStep, 16>;
    case 4:
        return depth == 8 ? greyAlphaRow<Out, kStep, 8> : greyAlphaRow<Out, kStep, 16>;
    default:
        return depth == 8 ? rgbaRow<Out, kStep, 8> : rgbaRow<Out, kStep, 16>;
    }
}

template <class Out> void fillTable(PngRowConverter& c, const PngChunkInfo& info)
{
    const PngHeader& h = c.m_header;
    if (h.colourType == 3) {
        for (int i = 0; i < info.paletteSize; ++i)
            c.m_table[i] =
                Out::from8(info.palette[i][0], info.palette[i][1], info.palette[i][2], info.palette[i][3]);
        // Entries past the palette become 0 and never reach a returned image, since tableRow
        // throws on any index at or above m_indexLimit.
        std::fill(c.m_table.begin() + info.paletteSize, c.m_table.end(), 0); // refused indexes
        c.m_indexLimit = info.paletteSize;
    } else if (h.colourType == 0 && h.bitDepth <= 8) {
        const int levels = 1 << h.bitDepth;
        // levels − 1 is 1, 3, 15 or 255, each of which divides 255 evenly: at depth 2, sample 2
        // becomes 170.
        const int scale = 255 / (levels - 1); // 255, 85, 17 or 1: exact for every depth
        for (int v = 0; v < levels; ++v) {
            const auto grey = std::uint32_t(v * scale);
            // The tRNS grey value is matched against the raw sample, before scaling.
            const bool clear = info.hasTransparentColour && info.transparent[0] == v;
            c.m_table[v] = Out::from8(grey, grey, grey, clear ? 0 : 255);
        }
    }
}

} // namespace

PngRowConverter::PngRowConverter(const PngChunkInfo& info, PngPixelLayout layout)
    : m_header(info.header), m_hasTransparent(info.hasTransparentColour), m_layout(layout)
{
    // Copies the three tRNS values; only the first is used for grey pictures.
    std::memcpy(m_transparent, info.transparent, sizeof m_transparent);
    switch (layout) {
    case PngPixelLayout::Argb32:
        fillTable<OutArgb32>(*this, info);
        break;
    case PngPixelLayout::Rgba8888:
        fillTable<OutRgba8888>(*this, info);
        break;
    case PngPixelLayout::Rgba64:
        fillTable<OutRgba64>(*this, info);
        break;
    }
}

void PngRowConverter::convert(const std::uint8_t* row, std::uint8_t* out, int width, int step) const
{
    // The row function is chosen again on each call, from the layout, the header and whether step
    // is 1.
    RowFunction f = nullptr;
    switch (m_layout) {
    case PngPixelLayout::Argb32:
        f = step == 1 ? pick<OutArgb32, 1>(m_header) : pick<OutArgb32, 0>(m_header);
        break;
    case PngPixelLayout::Rgba8888:
        f = step == 1 ? pick<OutRgba8888, 1>(m_header) : pick<OutRgba8888, 0>(m_header);
        break;
    case PngPixelLayout::Rgba64:
        f = step == 1 ? pick<OutRgba64, 1>(m_header) : pick<OutRgba64, 0>(m_header);
        break;
    }
    f(*this, row, out, width, step);
}

QImage::Format PngRowConverter::imageFormat(PngPixelLayout layout)
{
    switch (layout) {
    case PngPixelLayout::Argb32:
        return QImage::Format_ARGB32;
    case PngPixelLayout::Rgba8888:
        return QImage::Format_RGBA8888;
    case PngPixelLayout::Rgba64:
        return QImage::Format_RGBA64;
    }
    // Reached only for a value outside the enum.
    return QImage::Format_Invalid;
}
