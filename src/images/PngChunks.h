#pragma once
// PngChunks: the chunk layer of a PNG file — signature, chunk lengths, CRC of every chunk, IHDR,
// PLTE and tRNS, and where the image data (IDAT) lies.
//
// readPngChunks checks everything a chunk walk can check and throws ServiceError (ImageMsg numbers) on
// the first fault. It moves the payloads of consecutive IDAT chunks together, in place, so the
// compressed stream is one contiguous run of the file's own buffer and no copy of it is made. Chunks
// this program does not use (colour space, gamma, background, text, time …) are checked and skipped;
// an unknown critical chunk is refused. Cost: one pass over the file for the CRCs.

#include <cstddef>
#include <cstdint>

struct PngHeader
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;

    int channels() const;
    int bitsPerPixel() const { return channels() * bitDepth; }
    // Bytes between a pixel and the one before it for the row filters (at least 1).
    int filterStride() const { return bitsPerPixel() < 8 ? 1 : bitsPerPixel() / 8; }
    // Bytes of one row of `pixels` pixels, without its filter byte.
    std::uint64_t rowBytes(std::uint64_t pixels) const
    {
        return (pixels * std::uint64_t(bitsPerPixel()) + 7) / 8;
    }
};

struct PngChunkInfo
{
    PngHeader header;
    std::uint8_t palette[256][4] = {}; // RGBA; alpha from tRNS, 255 where it gives none
    int paletteSize = 0;
    bool hasTransparentColour = false; // grey and RGB images: the tRNS colour
    std::uint16_t transparent[3] = {}; // grey in [0]; or R, G, B
    std::size_t dataOffset = 0;        // the joined IDAT payloads, in the file's buffer
    std::size_t dataSize = 0;
};

// Reads the chunks of `file` (modified in place: IDAT payloads are joined). Throws ServiceError.
PngChunkInfo readPngChunks(std::uint8_t* file, std::size_t size);

// The PNG signature: 137 'P' 'N' 'G' 13 10 26 10.
bool hasPngSignature(const std::uint8_t* data, std::size_t size);
