#pragma once
// PngPixels: turns unfiltered PNG rows into QImage pixels.
//
// The converter is chosen once per image from the colour type, bit depth, palette, transparency and the
// wanted pixel layout; converting a row is then one pass with no allocation. Palettes and grey levels
// of 8 bits or fewer go through a table of 256 finished pixels (tRNS alpha already in it); 16-bit
// samples keep all their bits in RGBA64 and keep their high byte in the 8-bit layouts. A transparent
// colour from tRNS is matched at the image's own bit depth.

#include "PngChunks.h"

#include <QImage>

#include <array>

enum class PngPixelLayout
{
    Argb32,   // QImage::Format_ARGB32
    Rgba8888, // QImage::Format_RGBA8888: R, G, B, A bytes
    Rgba64,   // QImage::Format_RGBA64
};

class PngRowConverter
{
public:
    PngRowConverter(const PngChunkInfo& info, PngPixelLayout layout);

    // Converts `width` pixels of the unfiltered `row` into `out`, writing every `step`-th pixel (step 1
    // for a whole row, the interlace pass's spacing otherwise). Throws ServiceError
    // (ImageMsg::PaletteIndex) for an index beyond the palette.
    void convert(const std::uint8_t* row, std::uint8_t* out, int width, int step) const;

    static QImage::Format imageFormat(PngPixelLayout layout);
    static int bytesPerPixel(PngPixelLayout layout) { return layout == PngPixelLayout::Rgba64 ? 8 : 4; }

    // Implementation details shared with the row functions.
    using RowFunction = void (*)(const PngRowConverter&, const std::uint8_t*, std::uint8_t*, int, int);
    std::array<std::uint64_t, 256> m_table; // finished pixels for table-driven formats (only they fill it)
    int m_indexLimit = 256;                 // indexes at or above are refused (palette size)
    PngHeader m_header;
    bool m_hasTransparent = false;
    std::uint16_t m_transparent[3] = {};

    PngPixelLayout m_layout = PngPixelLayout::Argb32;
};
