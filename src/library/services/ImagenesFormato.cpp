#include "ImagenesFormato.h"

#include <cstdlib>

namespace {

quint32 byteAt(const QByteArray& b, qsizetype i)
{
    return quint8(b.at(i));
}
quint32 be16(const QByteArray& b, qsizetype i)
{
    return byteAt(b, i) << 8 | byteAt(b, i + 1);
}
quint32 le16(const QByteArray& b, qsizetype i)
{
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}
quint32 be32(const QByteArray& b, qsizetype i)
{
    return be16(b, i) << 16 | be16(b, i + 2);
}
quint32 le32(const QByteArray& b, qsizetype i)
{
    return le16(b, i) | le16(b, i + 2) << 16;
}

// A size that fits the database's INT columns, or 0.
int dimension(qint64 v)
{
    return v > 0 && v <= 0x7fffffff ? int(v) : 0;
}

void png(const QByteArray& b, ImagenesFormato& f)
{
    // The first chunk is IHDR: width and height, big-endian, right after its type.
    if (b.size() < 24 || b.mid(12, 4) != "IHDR") return;
    f.ancho = dimension(be32(b, 16));
    f.alto = dimension(be32(b, 20));
}

void gif(const QByteArray& b, ImagenesFormato& f)
{
    if (b.size() < 10) return;
    f.ancho = dimension(le16(b, 6));
    f.alto = dimension(le16(b, 8));
}

void bmp(const QByteArray& b, ImagenesFormato& f)
{
    if (b.size() < 26) return;
    if (le32(b, 14) == 12) { // the old OS/2 header keeps 16-bit sizes
        f.ancho = dimension(le16(b, 18));
        f.alto = dimension(le16(b, 20));
        return;
    }
    f.ancho = dimension(qint32(le32(b, 18)));
    f.alto = dimension(std::llabs(qint32(le32(b, 22)))); // a negative height means top-down rows
}

void ico(const QByteArray& b, ImagenesFormato& f)
{
    // The first image of the directory; a byte of 0 means 256.
    if (b.size() < 8 || le16(b, 4) == 0) return;
    f.ancho = byteAt(b, 6) == 0 ? 256 : int(byteAt(b, 6));
    f.alto = byteAt(b, 7) == 0 ? 256 : int(byteAt(b, 7));
}

void jpeg(const QByteArray& b, ImagenesFormato& f)
{
    // Walk the marker segments up to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    qsizetype i = 2;
    while (i + 3 < b.size()) {
        if (byteAt(b, i) != 0xFF) return;
        const quint32 marker = byteAt(b, i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return; // end of image, or entropy-coded data begins
        const quint32 length = be16(b, i + 2);
        if (length < 2) return;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > b.size()) return;
            f.alto = dimension(be16(b, i + 5));
            f.ancho = dimension(be16(b, i + 7));
            return;
        }
        i += 2 + length;
    }
}

} // namespace

ImagenesFormato ImagenesFormato::describe(const QByteArray& bytes, const QString& extension)
{
    ImagenesFormato f;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        f.formato = QStringLiteral("png");
        png(bytes, f);
    } else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
        f.formato = QStringLiteral("gif");
        gif(bytes, f);
    } else if (bytes.startsWith("BM")) {
        f.formato = QStringLiteral("bmp");
        bmp(bytes, f);
    } else if (bytes.startsWith("\xFF\xD8\xFF")) {
        f.formato = QStringLiteral("jpg");
        jpeg(bytes, f);
    } else if (bytes.size() >= 4 && bytes.startsWith(QByteArray("\0\0\1\0", 4))) {
        f.formato = QStringLiteral("ico");
        ico(bytes, f);
    } else {
        f.formato = extension.toLower().left(10);
    }
    return f;
}
