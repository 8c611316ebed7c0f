/*
 * Walks a PNG file's chunks once, checking each chunk's length and CRC before acting on it, and
 * gathers the header, palette, transparency and the location of the compressed image data into a
 * PngChunkInfo. readPngChunks drives the walk and hands IHDR to readHeader. A few flags track
 * chunk order, so that IHDR comes first, PLTE and tRNS come before the image data, and the IDAT
 * chunks form one unbroken run. The file buffer is shared state: IDAT payloads are moved down over
 * the bytes of chunks already read, so dataOffset and dataSize describe one contiguous stream
 * inside it.
 */
#include "PngChunks.h"

#include "Checksums.h"
#include "ImageMessages.h"
#include "ServiceError.h"

#include <cstring>

namespace {

// Every fault in this file leaves through here, so a chunk walk stops at the first fault it finds.
[[noreturn]] void fail(int number, QStringList arguments = {})
{
    throw ServiceError(number, std::move(arguments));
}

std::uint32_t be32(const std::uint8_t* p)
{
    // Big-endian: the bytes 00 00 01 00 read as 256.
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

QString chunkName(const std::uint8_t* type)
{
    // Chunk types come straight from the file, so each byte outside printable ASCII is shown as
    // '?' in messages.
    QString name;
    for (int i = 0; i < 4; ++i) {
        const char c = char(type[i]);
        name += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar('?');
    }
    return name;
}

bool isLetter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Chunks read or skipped by name; none of them changes how the picture is decoded.
constexpr const char* kSkipped[] = {"bKGD", "cHRM", "gAMA", "hIST", "pHYs", "sBIT", "tEXt", "zTXt",
                                    "tIME", "oFFs", "pCaL", "sCAL", "gIFg", "gIFx", "cTXt"};

bool isSkippedByName(const std::uint8_t* type)
{
    for (const char* name : kSkipped)
        if (std::memcmp(type, name, 4) == 0) return true;
    return false;
}

void readHeader(const std::uint8_t* p, std::uint32_t length, PngHeader& h)
{
    // IHDR's payload is exactly 13 bytes: width, height, depth, colour type and three method
    // bytes. Zero sizes pass here and are refused later by PngDecoder::decode.
    if (length != 13) fail(ImageMsg::BadHeader);
    h.width = be32(p);
    h.height = be32(p + 4);
    h.bitDepth = p[8];
    h.colourType = p[9];
    const std::uint8_t compression = p[10], filter = p[11], interlace = p[12];
    // PNG sizes stop at 2^31 − 1, which also keeps them within a signed int.
    if (h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu) fail(ImageMsg::BadHeader);
    // Each colour type allows its own depths; an unknown colour type leaves depthOk false and is
    // refused along with its depth.
    bool depthOk = false;
    switch (h.colourType) {
    case 0:
        depthOk =
            h.bitDepth == 1 || h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8 || h.bitDepth == 16;
        break;
    case 3:
        depthOk = h.bitDepth == 1 || h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthOk = h.bitDepth == 8 || h.bitDepth == 16;
        break;
    default:
        break;
    }
    if (!depthOk) fail(ImageMsg::BadColourType, {QString::number(h.colourType), QString::number(h.bitDepth)});
    // Only compression and filter method 0 are accepted; interlace 0 means none and 1 means Adam7.
    if (compression != 0 || filter != 0 || interlace > 1) fail(ImageMsg::BadMethod);
    h.interlaced = interlace == 1;
}

} // namespace

int PngHeader::channels() const
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

bool hasPngSignature(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // The size test comes first, so a file shorter than eight bytes is never read past its end.
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

PngChunkInfo readPngChunks(std::uint8_t* file, std::size_t size)
{
    if (!hasPngSignature(file, size)) fail(ImageMsg::NotPng);
    PngChunkInfo info;
    bool seenHeader = false, seenPalette = false, seenTransparency = false;
    bool inData = false, dataEnded = false, seenData = false;
    // Chunks start after the eight-byte signature.
    std::size_t pos = 8;
    while (pos < size) {
        if (size - pos < 8) fail(ImageMsg::Truncated, {QStringLiteral("?")});
        const std::uint32_t length = be32(file + pos);
        const std::uint8_t* type = file + pos + 4;
        const auto name = [type] { return chunkName(type); }; // built only for a message
        // The payload plus its four-byte CRC must fit in what is left after the length and type;
        // the subtraction cannot underflow because the test above left at least 8 bytes.
        if (length > 0x7FFFFFFFu || size - pos - 8 < std::uint64_t(length) + 4)
            fail(ImageMsg::Truncated, {name()});
        std::uint8_t* data = file + pos + 8;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // The CRC covers the type and the payload (length + 4 bytes), not the length field, and it
        // is checked before anything in the chunk is used.
        if (Checksums::crc32(type, length + 4) != be32(data + length)) fail(ImageMsg::BadCrc, {name()});
#endif // a fuzzer's mutations would hardly ever get past the CRC to the code behind it
        // Each payload is surrounded by four bytes of length, four of type and four of CRC.
        pos += std::size_t(length) + 12;

        if (!seenHeader && std::memcmp(type, "IHDR", 4) != 0) fail(ImageMsg::NoHeader);
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        // Any other chunk after an IDAT closes the run; an IDAT after that point is refused below
        // as split data.
        if (inData && !isData) {
            inData = false;
            dataEnded = true;
        }
        // Every type byte must be an ASCII letter, whatever the chunk.
        if (!(isLetter(type[0]) && isLetter(type[1]) && isLetter(type[2]) && isLetter(type[3])))
            fail(ImageMsg::UnknownCritical, {name()});

        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (seenHeader) fail(ImageMsg::BadChunkOrder, {name()});
            readHeader(data, length, info.header);
            seenHeader = true;
        } else if (isData) {
            if (dataEnded) fail(ImageMsg::SplitImageData);
            if (info.header.colourType == 3 && !seenPalette) fail(ImageMsg::NoPalette);
            // Example: IHDR at 8 ends at 33; an IDAT there of 100 bytes has its payload at 41 and
            // ends at 145; the next IDAT's payload, at 153, moves to 141, and dataSize becomes 100
            // plus its length.
            if (!seenData) info.dataOffset = std::size_t(data - file);
            // Join this payload to the ones before it; it only ever moves towards the file's start.
            std::memmove(file + info.dataOffset + info.dataSize, data, length);
            info.dataSize += length;
            inData = seenData = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Nothing after IEND is read; a file without IEND is accepted once its last chunk is
            // whole.
            break;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (seenPalette || seenData || seenTransparency) fail(ImageMsg::BadChunkOrder, {name()});
            const std::uint8_t ct = info.header.colourType;
            if (ct == 0 || ct == 4) fail(ImageMsg::BadPalette);
            // A palette holds one to 256 RGB entries.
            if (length == 0 || length % 3 != 0 || length > 768) fail(ImageMsg::BadPalette);
            info.paletteSize = int(length / 3);
            for (int i = 0; i < info.paletteSize; ++i) {
                info.palette[i][0] = data[3 * i];
                info.palette[i][1] = data[3 * i + 1];
                info.palette[i][2] = data[3 * i + 2];
                info.palette[i][3] = 255;
            }
            seenPalette = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (seenTransparency || seenData) fail(ImageMsg::BadChunkOrder, {name()});
            switch (info.header.colourType) {
            case 3:
                if (!seenPalette) fail(ImageMsg::BadChunkOrder, {name()});
                // tRNS may give alpha for fewer entries than the palette has; the rest keep 255.
                if (length > std::uint32_t(info.paletteSize)) fail(ImageMsg::BadTransparency);
                for (std::uint32_t i = 0; i < length; ++i)
                    info.palette[i][3] = data[i];
                break;
            case 0:
                if (length != 2) fail(ImageMsg::BadTransparency);
                // Grey tRNS holds one 16-bit big-endian sample; RGB tRNS holds three.
                info.transparent[0] = std::uint16_t(data[0] << 8 | data[1]);
                info.hasTransparentColour = true;
                break;
            case 2:
                if (length != 6) fail(ImageMsg::BadTransparency);
                for (int i = 0; i < 3; ++i)
                    info.transparent[i] = std::uint16_t(data[2 * i] << 8 | data[2 * i + 1]);
                info.hasTransparentColour = true;
                break;
            default:
                fail(ImageMsg::BadTransparency); // the image has an alpha channel of its own
            }
            seenTransparency = true;
        } else if (isSkippedByName(type) || (type[0] & 0x20)) {
            // Ancillary: nothing here changes the decoded pixels.
        } else {
            fail(ImageMsg::UnknownCritical, {name()});
        }
    }
    // After the walk, a stream without IHDR, a palette image without PLTE, or a stream with no
    // IDAT at all is refused.
    if (!seenHeader) fail(ImageMsg::NoHeader);
    if (info.header.colourType == 3 && !seenPalette) fail(ImageMsg::NoPalette);
    if (!seenData) fail(ImageMsg::NoImageData);
    return info;
}
