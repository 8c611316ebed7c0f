#pragma once
// PngDecoder: our own PNG decoder (every colour type and bit depth, palettes, tRNS, the five row filters,
// Adam7 interlacing, the CRC of every chunk), producing a QImage.
//
// Pictures of 8 bits per sample or fewer come out as Format_ARGB32, 16-bit pictures as Format_RGBA64
// (all their bits kept); gamma, background and the other colour chunks are skipped, not applied. The
// Rgba8 target gives Format_RGBA8888 for every picture, 16-bit samples cut to their high byte (the form
// the decoder benchmark compares). Cost: the whole compressed stream is inflated in one pass into the
// filtered rows, then each row is unfiltered in place and converted straight into the image; memory is
// the file, the filtered rows and the image (the file is released before the image is made) plus the
// inflate tables. A broken or hostile file throws ServiceError with an ImageMsg number; nothing is
// allocated beyond the limits.

#include <QByteArray>
#include <QImage>

struct PngLimits
{
    int maxWidth = 16384;
    int maxHeight = 16384;
    qint64 maxBytes = qint64(256) << 20; // the decoded image, and separately its filtered rows
};

class PngDecoder
{
public:
    enum class Target
    {
        Display,
        Rgba8
    };

    // Decodes a whole PNG file held in memory. Throws ServiceError.
    static QImage decode(QByteArray file, Target target = Target::Display, const PngLimits& limits = {});
};
