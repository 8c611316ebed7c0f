/*
 * Gives tests a libpng reference for PNG work: fillPicture packs pseudo-random samples into a
 * picture, encode writes it to a PNG in memory, and decodeRgba reads a file back as RGBA. libpng
 * reports errors through errorHandler, which stores the message and longjmps back to the setjmp in
 * encode or decodeRgba. Those functions then free the libpng structs and report failure.
 */
#include "LibpngReference.h"

#include <png.h>

#include <QRandomGenerator>

#include <cstring>

namespace {

struct WriteBuffer
{
    QByteArray bytes;
};

// Appends each chunk libpng writes to the WriteBuffer registered as the io pointer.
void writeData(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<WriteBuffer*>(png_get_io_ptr(png))
        ->bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
}
void flushData(png_structp) {}

struct ReadBuffer
{
    const QByteArray* bytes;
    qsizetype pos = 0;
};

// A read past the end raises png_error, which reaches errorHandler and so ends the decode through
// longjmp.
void readData(png_structp png, png_bytep data, png_size_t size)
{
    auto* r = static_cast<ReadBuffer*>(png_get_io_ptr(png));
    if (r->pos + qsizetype(size) > r->bytes->size()) png_error(png, "read past end");
    std::memcpy(data, r->bytes->constData() + r->pos, size);
    r->pos += qsizetype(size);
}

// Must not return to libpng. The message is kept only when an error pointer was registered, then
// control jumps back to the caller's setjmp.
void errorHandler(png_structp png, png_const_charp message)
{
    auto* text = static_cast<QByteArray*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}
void warningHandler(png_structp, png_const_charp) {}

// Colour type 2 has 3 channels, 4 has 2, 6 has 4, and grey and palette have 1.
int channels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

} // namespace

namespace LibpngReference {

void fillPicture(PngPicture& p, unsigned seed)
{
    QRandomGenerator rng(seed);
    const int bitsPerPixel = channels(p.colourType) * p.bitDepth;
    // Rows round up to whole bytes. For example, width 5 at 2-bit grey is 10 bits, so 2 bytes.
    const std::size_t rowBytes = (std::size_t(p.width) * bitsPerPixel + 7) / 8;
    p.samples.assign(rowBytes * std::size_t(p.height), 0);
    const int maxSample = (1 << p.bitDepth) - 1;
    int paletteSize = 0;
    if (p.colourType == 3) {
        // The palette has between 1 and 2^bitDepth entries, and each sample is an index below that
        // size.
        paletteSize = 1 + int(rng.bounded(1 << p.bitDepth));
        p.palette.resize(std::size_t(paletteSize) * 3);
        for (auto& v : p.palette)
            v = std::uint8_t(rng.bounded(256));
    }
    const int channelCount = channels(p.colourType);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            for (int c = 0; c < channelCount; ++c) {
                int v;
                if (p.colourType == 3)
                    v = int(rng.bounded(paletteSize));
                else if (rng.bounded(4) == 0)
                    v = int(rng.bounded(maxSample + 1)); // noise
                else
                    v = ((x * 7 + y * 3 + c * 50) * (maxSample / 64 + 1)) % (maxSample + 1); // gradient
                // One sample in five is replaced by the transparent colour's value for its
                // channel.
                if (p.hasTransparentColour && rng.bounded(5) == 0) v = p.transparent[c];
                const std::size_t bit =
                    std::size_t(y) * rowBytes * 8 + std::size_t(x * channelCount + c) * p.bitDepth;
                if (p.bitDepth == 16) {
                    p.samples[bit / 8] = std::uint8_t(v >> 8);
                    p.samples[bit / 8 + 1] = std::uint8_t(v);
                } else {
                    // Sub-byte samples are packed from the high bit down. At depth 2, x = 1 starts
                    // at bit 2, so the value is shifted left by 8 - 2 - 2 = 4.
                    p.samples[bit / 8] |= std::uint8_t(v << (8 - p.bitDepth - int(bit % 8)));
                }
            }
        }
    }
}

QByteArray encode(const PngPicture& p)
{
    WriteBuffer out;
    QByteArray error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, errorHandler, warningHandler);
    png_infop info = png_create_info_struct(png);
    // Every libpng error after this point returns here, giving an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, writeData, flushData);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), p.bitDepth, p.colourType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, p.filters);
    std::vector<png_color> palette;
    if (p.colourType == 3) {
        // Triples are taken three at a time; a trailing partial entry is dropped.
        for (std::size_t i = 0; i + 2 < p.palette.size(); i += 3)
            palette.push_back({p.palette[i], p.palette[i + 1], p.palette[i + 2]});
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (!p.paletteAlpha.empty())
            png_set_tRNS(png, info, p.paletteAlpha.data(), int(p.paletteAlpha.size()), nullptr);
    } else if (p.hasTransparentColour) {
        png_color_16 colour{};
        // Grey and red both take transparent[0], so the same value serves either colour type.
        colour.gray = p.transparent[0];
        colour.red = p.transparent[0];
        colour.green = p.transparent[1];
        colour.blue = p.transparent[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Row size is derived from the sample buffer as fillPicture lays it out.
    const std::size_t rowBytes = p.samples.size() / std::size_t(p.height);
    std::vector<png_bytep> rows(static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(p.samples.data() + std::size_t(y) * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

bool decodeRgba(const QByteArray& file, bool sixteen, std::vector<std::uint8_t>& pixels, int& width,
                int& height, QByteArray* error)
{
    QByteArray message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, errorHandler, warningHandler);
    png_infop info = png_create_info_struct(png);
    ReadBuffer in{&file};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error) *error = message;
        return false;
    }
    png_set_read_fn(png, &in, readData);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Expands palette, low-bit grey and tRNS to full samples, with tRNS becoming an alpha channel.
    png_set_expand(png);
    if (depth == 16 && !sixteen) png_set_strip_16(png);
    if (depth < 16 && sixteen) png_set_expand_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // An opaque filler is added only when neither an alpha channel nor tRNS will supply alpha.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, sixteen ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    if (sixteen) png_set_swap(png); // native little-endian samples
    // Lets png_read_image return deinterlaced rows in one pass.
    png_set_interlace_handling(png);
    // Applies the transforms so that png_get_rowbytes reports the RGBA row size.
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.assign(rowBytes * std::size_t(height), 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = pixels.data() + std::size_t(y) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace LibpngReference
