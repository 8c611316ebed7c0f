/*
 * Decodes a PNG held in memory into a QImage. The chunk walk finds the header and the joined
 * compressed stream, and the size limits are checked before anything large is allocated. The
 * stream is then inflated in one go into a buffer of filtered rows, and each row is unfiltered in
 * place and converted into the image. The row buffer is read strictly in order, pass after pass,
 * so rowStart only moves forward and each pass starts with no previous row.
 */
#include "PngDecoder.h"

#include "ImageMessages.h"
#include "Inflate.h"
#include "PngChunks.h"
#include "PngFilters.h"
#include "PngPixels.h"
#include "ServiceError.h"

#include <memory>
#include <new>

namespace {

[[noreturn]] void fail(int number, QStringList arguments = {})
{
    throw ServiceError(number, std::move(arguments));
}

struct Pass
{
    int x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole = {0, 0, 1, 1};

// Counts the positions origin, origin + spacing, … below size. Width 13, origin 4, spacing 8 gives
// (13 − 4 + 7) / 8 = 2, columns 4 and 12; a size not past the origin gives 0.
std::uint64_t passSize(std::uint64_t size, int origin, int spacing)
{
    return size > std::uint64_t(origin)
               ? (size - std::uint64_t(origin) + std::uint64_t(spacing) - 1) / std::uint64_t(spacing)
               : 0;
}

// Bytes of filtered rows (filter byte included) that the image's passes hold.
std::uint64_t filteredSize(const PngHeader& h)
{
    // Each row carries one filter byte before its samples: 10 pixels of 8-bit RGB make 31 bytes a
    // row.
    if (!h.interlaced) return std::uint64_t(h.height) * (1 + h.rowBytes(h.width));
    std::uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        const std::uint64_t w = passSize(h.width, p.x0, p.dx), rows = passSize(h.height, p.y0, p.dy);
        // Passes with no columns or no rows hold no bytes at all, not even filter bytes.
        if (w && rows) total += rows * (1 + h.rowBytes(w));
    }
    return total;
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole MiB, so any nonzero count shows as at least 1.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

QImage PngDecoder::decode(QByteArray file, Target target, const PngLimits& limits)
{
    // data() on a shared QByteArray detaches, so the in-place IDAT joining changes only this
    // function's copy.
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    const PngChunkInfo info = readPngChunks(bytes, std::size_t(file.size()));
    const PngHeader& h = info.header;
    if (h.width == 0 || h.height == 0 || h.width > std::uint32_t(limits.maxWidth) ||
        h.height > std::uint32_t(limits.maxHeight))
        fail(ImageMsg::TooLarge, {QString::number(h.width), QString::number(h.height),
                                  QString::number(limits.maxWidth), QString::number(limits.maxHeight)});

    // Rgba8 always gives 8-bit RGBA; otherwise 16-bit pictures keep their bits in RGBA64 and the
    // rest use ARGB32.
    const PngPixelLayout layout = target == Target::Rgba8 ? PngPixelLayout::Rgba8888
                                  : h.bitDepth == 16      ? PngPixelLayout::Rgba64
                                                          : PngPixelLayout::Argb32;
    const qint64 imageBytes = qint64(h.width) * h.height * PngRowConverter::bytesPerPixel(layout);
    const std::uint64_t rawSize = filteredSize(h);
    if (imageBytes > limits.maxBytes)
        fail(ImageMsg::TooManyBytes, {megabytes(imageBytes), megabytes(limits.maxBytes)});
    // The filtered rows and the image are both in memory at once for a while, so each is held to
    // maxBytes on its own.
    if (rawSize > std::uint64_t(limits.maxBytes))
        fail(ImageMsg::TooManyBytes, {megabytes(qint64(rawSize)), megabytes(limits.maxBytes)});

    // The kSlack extra bytes give inflateExact room for its eight-byte match copies past the end.
    // A failed allocation is reported as too many bytes rather than thrown as bad_alloc.
    std::unique_ptr<std::uint8_t[]> raw(new (std::nothrow) std::uint8_t[rawSize + Inflate::kSlack]);
    if (!raw) fail(ImageMsg::TooManyBytes, {megabytes(qint64(rawSize)), megabytes(limits.maxBytes)});
    Inflate::inflateExact(bytes + info.dataOffset, info.dataSize, Inflate::Format::Zlib, raw.get(), rawSize);
    // Because of implicit sharing, the bytes are released only if the caller holds no other
    // reference to them.
    file = QByteArray(); // the compressed data is spent; free it before the image exists

    QImage image(int(h.width), int(h.height), PngRowConverter::imageFormat(layout));
    if (image.isNull()) fail(ImageMsg::TooManyBytes, {megabytes(imageBytes), megabytes(limits.maxBytes)});

    const PngRowConverter converter(info, layout);
    const int pixelBytes = PngRowConverter::bytesPerPixel(layout);
    const int stride = h.filterStride();
    std::uint8_t* rowStart = raw.get();
    std::uint64_t rowNumber = 0;
    const int passCount = h.interlaced ? 7 : 1;
    for (int passIndex = 0; passIndex < passCount; ++passIndex) {
        const Pass& p = h.interlaced ? kAdam7[passIndex] : kWhole;
        const std::uint64_t w = passSize(h.width, p.x0, p.dx), rows = passSize(h.height, p.y0, p.dy);
        // Small images leave some Adam7 passes empty; those passes have no rows in the buffer,
        // matching filteredSize.
        if (!w || !rows) continue;
        const std::size_t rowBytes = std::size_t(h.rowBytes(w));
        // Each pass starts with no row above it, which the filters treat as zeros.
        const std::uint8_t* previous = nullptr;
        for (std::uint64_t r = 0; r < rows; ++r) {
            const int filter = rowStart[0];
            std::uint8_t* row = rowStart + 1;
            // rowNumber counts across all passes and is shown starting from 1.
            if (filter > 4)
                fail(ImageMsg::BadFilter, {QString::number(filter), QString::number(rowNumber + 1)});
            unfilterPngRow(filter, row, previous, rowBytes, stride);
            std::uint8_t* out =
                image.scanLine(int(p.y0 + r * std::uint64_t(p.dy))) + std::size_t(p.x0) * pixelBytes;
            converter.convert(row, out, int(w), p.dx);
            previous = row;
            rowStart = row + rowBytes;
            ++rowNumber;
        }
    }
    return image;
}
