#pragma once
// LibpngReference: libpng as the independent reference of the PNG tests and the decoder benchmark —
// it writes the test pictures and decodes files to RGBA for comparison with ours.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

struct PngPicture
{
    int width = 1;
    int height = 1;
    int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    int filters = 0xF8;                     // libpng's PNG_FILTER_* mask; one bit forces that filter
    std::vector<std::uint8_t> samples;      // packed rows as the file holds them, 16-bit big-endian
    std::vector<std::uint8_t> palette;      // RGB triples
    std::vector<std::uint8_t> paletteAlpha; // tRNS for palettes
    bool hasTransparentColour = false;
    std::uint16_t transparent[3] = {}; // grey, or R G B
};

namespace LibpngReference {

// Fills `p.samples` (and a palette for colour type 3) with a seeded mix of gradients and noise, so the
// filters have something to predict and every sample value shows up.
void fillPicture(PngPicture& p, unsigned seed);

QByteArray encode(const PngPicture& p);

// Decodes to RGBA, 8 bits (16-bit samples cut to their high byte by png_set_strip_16) or 16 bits
// (native-endian uint16 per sample). Returns false, with libpng's message, when libpng refuses.
bool decodeRgba(const QByteArray& file, bool sixteen, std::vector<std::uint8_t>& pixels, int& width,
                int& height, QByteArray* error = nullptr);

} // namespace LibpngReference
