// The format and size the image store reads from a picture file's header, and where the image database
// of a main database file lives.
#include "ImagenesFormato.h"
#include "clsSrvImagenes.h"

#include <gtest/gtest.h>

namespace {

// Turns small integers into raw bytes; each value must fit in one byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Writes the low `width` bytes of v, most significant first; be(17, 2) gives 0x00 0x11.
QByteArray be(quint32 v, int width)
{
    QByteArray b;
    for (int i = width - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Writes the low `width` bytes of v, least significant first; le(215, 2) gives 0xD7 0x00.
QByteArray le(quint32 v, int width)
{
    QByteArray b;
    for (int i = 0; i < width; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray png(quint32 w, quint32 h)
{
    // The length 16 is given because the literal holds NULs, which would end a plain C string.
    // Width and height follow, big-endian.
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be(w, 4) + be(h, 4);
}

QByteArray jpegFrame(int marker, quint32 h, quint32 w)
{
    // A frame segment: marker, length 17, one precision byte, then height before width, padded to
    // the stated length.
    return bytes({0xFF, marker}) + be(17, 2) + bytes({8}) + be(h, 2) + be(w, 2) + QByteArray(10, '\0');
}

const QByteArray Soi = bytes({0xFF, 0xD8});
// An APP0 segment of length 16, which the reader must skip to reach the frame.
const QByteArray App0 = bytes({0xFF, 0xE0}) + be(16, 2) + QByteArray("JFIF\0", 5) + QByteArray(9, '\x01');
const QByteArray Dht =
    bytes({0xFF, 0xC4}) + be(5, 2) + bytes({0x00, 0xC0, 0xFF}); // bytes that look like a frame

TEST(ImagenesFormatoTest, HeadersGiveFormatAndSize)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString extension;
        const char* format;
        int width, height;
    };
    // "PNG" shows the extension's case is folded. A width of 0x80000000 does not fit an int and
    // reads as 0, while the height stays 5. A negative BMP height is reported positive. An ICO
    // size byte of 0 stands for 256. A truncated JPEG segment, or a scan with no frame before it,
    // gives 0 by 0. Bytes that match no header fall back to the lower-cased extension, or to an
    // empty format.
    const Case cases[] = {
        {"png wide", png(710, 85), "PNG", "png", 710, 85},
        {"png signature only", png(1, 1).left(8), "png", "png", 0, 0},
        {"png huge", png(0x80000000u, 5), "png", "png", 0, 5},
        {"gif", QByteArray("GIF89a") + le(215, 2) + le(214, 2), "", "gif", 215, 214},
        {"gif87", QByteArray("GIF87a") + le(1, 2) + le(2, 2), "", "gif", 1, 2},
        {"bmp bottom-up", QByteArray("BM") + QByteArray(12, '\0') + le(40, 4) + le(30, 4) + le(20, 4), "",
         "bmp", 30, 20},
        {"bmp top-down",
         QByteArray("BM") + QByteArray(12, '\0') + le(40, 4) + le(30, 4) + le(quint32(-20), 4), "", "bmp", 30,
         20},
        {"bmp os/2",
         QByteArray("BM") + QByteArray(12, '\0') + le(12, 4) + le(64, 2) + le(48, 2) + QByteArray(4, '\0'),
         "", "bmp", 64, 48},
        {"jpeg baseline", Soi + App0 + jpegFrame(0xC0, 85, 710), "jpeg", "jpg", 710, 85},
        {"jpeg progressive after tables", Soi + App0 + Dht + bytes({0xFF}) + jpegFrame(0xC2, 300, 200), "",
         "jpg", 200, 300},
        {"jpeg without frame", Soi + App0 + bytes({0xFF, 0xDA, 0, 2}), "", "jpg", 0, 0},
        {"jpeg truncated segment", Soi + bytes({0xFF, 0xE1, 0xFF, 0xFF, 1, 2}), "", "jpg", 0, 0},
        {"ico 256", bytes({0, 0, 1, 0, 1, 0, 0, 48}) + QByteArray(8, '\0'), "", "ico", 256, 48},
        {"unknown by extension", QByteArray("\xd7\xcd\xc6\x9a", 4), "WMF", "wmf", 0, 0},
        {"unknown without extension", QByteArray("hola"), "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader works from the leading bytes and the extension alone.
        const ImagenesFormato f = ImagenesFormato::describe(c.bytes, c.extension);
        EXPECT_EQ(f.formato.toStdString(), c.format);
        EXPECT_EQ(f.ancho, c.width);
        EXPECT_EQ(f.alto, c.height);
    }
}

TEST(ImagenesFormatoTest, TheImageDatabaseSitsBesideTheMainFileWithItsBaseName)
{
    struct Case
    {
        const char* main;
        const char* images;
    };
    // Only the last suffix is replaced with tcimg, a name without one gets it appended, and a
    // relative path stays relative.
    const Case cases[] = {
        {"/datos/taller.db", "/datos/taller.tcimg"},
        {"/datos/taller", "/datos/taller.tcimg"},
        {"/datos/taller.2024.db", "/datos/taller.2024.tcimg"},
        {"/datos/mi taller/Crib.SQLITE", "/datos/mi taller/Crib.tcimg"},
        {"crib.db", "crib.tcimg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main);
        EXPECT_EQ(clsSrvImagenes::RutaBaseImagenes(QString::fromUtf8(c.main)).toStdString(), c.images);
    }
}

} // namespace
