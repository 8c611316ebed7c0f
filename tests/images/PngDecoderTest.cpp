// Our PNG decoder against libpng, pixel for pixel, over a table of generated pictures: every colour type
// and bit depth, with and without interlacing, sizes from 1x1 to 257x33, each filter forced on every row,
// palettes with tRNS, transparent colours, 16-bit samples.

#include "PngDecoder.h"
#include "LibpngReference.h"
#include "ServiceError.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Size
{
    int width, height;
};
// The odd widths end rows in the middle of a byte at 1, 2 and 4 bits; for example, 7 pixels at 1
// bit fill 7 bits of one byte. The smallest sizes leave some of the seven interlace passes empty.
constexpr Size kSizes[] = {{1, 1}, {2, 7}, {7, 2}, {9, 9}, {31, 5}, {257, 33}};

struct Filter
{
    const char* name;
    int mask;
};
// Each single mask forces that filter on every row. PNG_ALL_FILTERS lets libpng choose a filter
// for each row.
constexpr Filter kFilters[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                               {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                               {"paeth", PNG_FILTER_PAETH}, {"chosen per row", PNG_ALL_FILTERS}};

struct Kind
{
    int colourType, bitDepth;
    bool transparency; // tRNS: palette alpha, or a transparent colour
};
// 23 combinations of colour type and depth that PNG allows; palettes never have 16 bits. The
// transparency flag adds tRNS where the type supports it.
constexpr Kind kKinds[] = {
    {0, 1, false}, {0, 2, false}, {0, 4, false},  {0, 8, false}, {0, 16, false}, {0, 1, true},
    {0, 4, true},  {0, 8, true},  {0, 16, true},  {2, 8, false}, {2, 16, false}, {2, 8, true},
    {2, 16, true}, {3, 1, false}, {3, 2, false},  {3, 4, false}, {3, 8, false},  {3, 2, true},
    {3, 8, true},  {4, 8, false}, {4, 16, false}, {6, 8, false}, {6, 16, false},
};

PngPicture makePicture(const Kind& k, const Size& s, bool interlaced, int filters, unsigned seed)
{
    PngPicture p;
    p.width = s.width;
    p.height = s.height;
    p.colourType = k.colourType;
    p.bitDepth = k.bitDepth;
    p.interlaced = interlaced;
    p.filters = filters;
    if (k.transparency && k.colourType != 3) {
        // top is the largest sample value, so the key colour lies within range; depth 4 gives 15,
        // so grey 5, and depth 8 RGB gives 85, 127, 255.
        const int top = (1 << k.bitDepth) - 1;
        p.hasTransparentColour = true;
        p.transparent[0] = std::uint16_t(top / 3);
        p.transparent[1] = std::uint16_t(top / 2);
        p.transparent[2] = std::uint16_t(top);
    }
    // The transparent colour is set before filling, but palette alpha is added after, because
    // fillPicture creates the palette and only then is its size known.
    LibpngReference::fillPicture(p, seed);
    if (k.transparency && k.colourType == 3) {
        // Alpha for some of the entries only; the rest stay opaque.
        const std::size_t entries = p.palette.size() / 3;
        // (entries + 1) / 2 covers the first half, rounded up; for example, 5 entries get 3 alpha
        // values: 0, 97, 194.
        for (std::size_t i = 0; i < (entries + 1) / 2; ++i)
            p.paletteAlpha.push_back(std::uint8_t(i * 97 % 256));
    }
    return p;
}

std::string describe(const Kind& k, const Size& s, bool interlaced, const Filter& f)
{
    return "colour type " + std::to_string(k.colourType) + ", depth " + std::to_string(k.bitDepth) +
           (k.transparency ? ", tRNS" : "") + ", " + std::to_string(s.width) + "x" +
           std::to_string(s.height) + (interlaced ? ", interlaced" : "") + ", filter " + f.name;
}

// Our pixel in the reference's layout (RGBA bytes, or RGBA native uint16).
void ourPixel(const QImage& image, int x, int y, std::uint16_t out[4])
{
    switch (image.format()) {
    case QImage::Format_ARGB32: {
        // Reading the pixel as a QRgb and unpacking it keeps the channel order independent of byte
        // order.
        const QRgb c = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        out[0] = std::uint16_t(qRed(c));
        out[1] = std::uint16_t(qGreen(c));
        out[2] = std::uint16_t(qBlue(c));
        out[3] = std::uint16_t(qAlpha(c));
        return;
    }
    case QImage::Format_RGBA8888: {
        const std::uint8_t* p = image.constScanLine(y) + 4 * x;
        for (int i = 0; i < 4; ++i)
            out[i] = p[i];
        return;
    }
    case QImage::Format_RGBA64: {
        // Four native-endian uint16 values, the same layout decodeRgba gives for sixteen bits, so
        // a raw copy lines them up.
        std::memcpy(out, image.constScanLine(y) + 8 * x, 8);
        return;
    }
    default:
        // FAIL() records the failure and returns from this void function.
        FAIL() << "unexpected format " << image.format();
    }
}

// Empty when equal; else the first differing pixel.
std::string compare(const QImage& ours, const std::vector<std::uint8_t>& theirs, int width, int height,
                    bool sixteen)
{
    if (ours.width() != width || ours.height() != height) return "size differs";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint16_t mine[4], ref[4];
            ourPixel(ours, x, y, mine);
            // Index of the pixel's first sample. Samples are bytes at 8 bits, and 2-byte pairs at
            // twice the index at 16 bits.
            const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            for (int i = 0; i < 4; ++i) {
                if (sixteen)
                    std::memcpy(&ref[i], theirs.data() + 2 * (at + std::size_t(i)), 2);
                else
                    ref[i] = theirs[at + std::size_t(i)];
            }
            // All four channels are compared at once as 8 bytes; the message lists both pixels.
            if (std::memcmp(mine, ref, sizeof mine) != 0)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": ours " +
                       std::to_string(mine[0]) + " " + std::to_string(mine[1]) + " " +
                       std::to_string(mine[2]) + " " + std::to_string(mine[3]) + ", libpng " +
                       std::to_string(ref[0]) + " " + std::to_string(ref[1]) + " " + std::to_string(ref[2]) +
                       " " + std::to_string(ref[3]);
        }
    }
    return {};
}

TEST(PngDecoderTest, matchesLibpngPixelForPixelOverTheWholeTable)
{
    // Incremented for each picture, so no two pictures share sample data.
    unsigned seed = 1;
    int compared = 0;
    for (const Kind& kind : kKinds) {
        for (const Size& size : kSizes) {
            for (bool interlaced : {false, true}) {
                for (const Filter& filter : kFilters) {
                    const std::string name = describe(kind, size, interlaced, filter);
                    const QByteArray file =
                        LibpngReference::encode(makePicture(kind, size, interlaced, filter.mask, seed++));
                    ASSERT_FALSE(file.isEmpty()) << name;

                    // The picture as the program shows it: ARGB32, or RGBA64 for 16-bit samples.
                    const bool sixteen = kind.bitDepth == 16;
                    std::vector<std::uint8_t> reference;
                    int w = 0, h = 0;
                    ASSERT_TRUE(LibpngReference::decodeRgba(file, sixteen, reference, w, h)) << name;
                    QImage ours;
                    try {
                        ours = PngDecoder::decode(file);
                    } catch (const ServiceError& e) {
                        FAIL() << name << ": " << e.what();
                    }
                    EXPECT_EQ(ours.format(), sixteen ? QImage::Format_RGBA64 : QImage::Format_ARGB32) << name;
                    const std::string shown = compare(ours, reference, w, h, sixteen);
                    EXPECT_TRUE(shown.empty()) << name << ": " << shown;

                    // The 8-bit RGBA form, 16-bit samples cut to their high byte.
                    if (sixteen) {
                        // libpng again, now cutting 16-bit samples to their high byte, to check
                        // our Rgba8 target against it.
                        ASSERT_TRUE(LibpngReference::decodeRgba(file, false, reference, w, h)) << name;
                        const std::string cut = compare(PngDecoder::decode(file, PngDecoder::Target::Rgba8),
                                                        reference, w, h, false);
                        EXPECT_TRUE(cut.empty()) << name << " (8-bit): " << cut;
                    }
                    ++compared;
                    // Stops at the first failing picture, so one fault does not repeat through the
                    // rest of the table.
                    if (HasFailure()) return; // one clear failure beats a thousand
                }
            }
        }
    }
    // 23 kinds × 6 sizes × 2 interlace modes × 6 filters = 1656 pictures, all of which must have
    // been compared.
    EXPECT_EQ(compared, int(std::size(kKinds) * std::size(kSizes) * 2 * std::size(kFilters)));
}

} // namespace
