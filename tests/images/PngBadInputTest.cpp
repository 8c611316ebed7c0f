// Broken and hostile PNG files: each is refused with its own message, never a crash, a hang or an
// allocation beyond the limits. Every case starts from one small valid picture and breaks one thing.

#include "DeflateWriter.h"
#include "ImageMessages.h"
#include "PngDecoder.h"
#include "ServiceError.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

// Writes v as four big-endian bytes, the order PNG uses for chunk lengths, CRCs and IHDR sizes;
// for example, 13 becomes 00 00 00 0D.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

// The length counts the data only, not the type. The CRC-32 covers the type and the data together,
// so every chunk built here passes the CRC check unless a case later damages its bytes.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    return be32(quint32(data.size())) + body +
           be32(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// The parameters list interlace before compression and filter, but the bytes are written in file
// order: width, height, depth, colour type, compression, filter, interlace. Thirteen bytes in all.
QByteArray header(quint32 width, quint32 height, int depth, int colourType, int interlace = 0,
                  int compression = 0, int filter = 0)
{
    return be32(width) + be32(height) + QByteArray(1, char(depth)) + QByteArray(1, char(colourType)) +
           QByteArray(1, char(compression)) + QByteArray(1, char(filter)) + QByteArray(1, char(interlace));
}

// Produces a full zlib stream, with its header and Adler-32 trailer, in a compressBound-sized
// buffer cut down to what compress2 wrote. Cases below chop or flip bytes of this stream.
QByteArray compress(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

// A 3x2 palette picture: filtered rows (filter byte + three indexes) and its four-colour palette.
const QByteArray kRows("\x00\x00\x01\x02"
                       "\x00\x01\x00\x03",
                       8);
// Four entries, so indexes 0 to 3 are valid. kRows uses index 3 for its last pixel, which is why
// cutting the palette to three entries gives PaletteIndex with arguments 3 and 3.
const QByteArray kPalette("\xff\x00\x00"
                          "\x00\xff\x00"
                          "\x00\x00\xff"
                          "\x10\x20\x30",
                          12);

// Pieces of one valid palette file, written out in file order by file(). A null QByteArray for
// plte or idat leaves that chunk out entirely, while a non-null value, even a short one, is still
// written as a chunk. before, between and after hold chunks that are already built and are spliced
// in as they are.
struct Parts
{
    // 3x2, 8 bits per index, colour type 3 (palette).
    QByteArray ihdr = header(3, 2, 8, 3);
    QByteArray before; // chunks between IHDR and PLTE
    QByteArray plte = kPalette;
    QByteArray between; // between PLTE and IDAT
    QByteArray idat = compress(kRows);
    QByteArray after; // between IDAT and IEND
    // IEND is always appended. Cases that need a file without it chop its 12 bytes afterwards.
    QByteArray file() const
    {
        QByteArray f = kSignature + chunk("IHDR", ihdr) + before;
        if (!plte.isNull()) f += chunk("PLTE", plte);
        f += between;
        if (!idat.isNull()) f += chunk("IDAT", idat);
        return f + after + chunk("IEND", {});
    }
};

// Starts from the valid defaults, so each case changes only the one part it breaks.
QByteArray withParts(const std::function<void(Parts&)>& change)
{
    Parts p;
    change(p);
    return p.file();
}

// Stays at message 0 with no arguments when decoding throws nothing.
struct Outcome
{
    int message = 0;
    QStringList arguments;
};

// Only ServiceError is caught here; any other exception escapes and fails the test.
Outcome decode(const QByteArray& file)
{
    try {
        PngDecoder::decode(file);
    } catch (const ServiceError& e) {
        return {e.messageNumber(), e.arguments()};
    }
    return {};
}

TEST(PngBadInputTest, theStartingPictureIsValid)
{
    // The unchanged picture must decode, so every refusal below comes from the one part its case
    // breaks.
    const QImage image = PngDecoder::decode(withParts([](Parts&) {}));
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // Pixel (2,1) holds index 3 from the second row, "\x00\x01\x00\x03" (filter byte 0, then
    // indexes 1, 0, 3), so it is the fourth palette colour.
    EXPECT_EQ(image.pixel(2, 1), qRgb(0x10, 0x20, 0x30));
}

TEST(PngBadInputTest, refusesEachFaultWithItsMessage)
{
    const QByteArray valid = withParts([](Parts&) {});
    // Points at the 'I' of the IDAT type. Its length field is the four bytes before it, and its
    // data starts at idatAt + 4.
    const qsizetype idatAt = valid.indexOf("IDAT");
    struct Case
    {
        const char* name;
        QByteArray file;
        int message;
        QStringList arguments = {};
    };
    const Case cases[] = {
        {"empty file", QByteArray(), ImageMsg::NotPng},
        {"wrong signature", QByteArray(valid).replace(1, 3, "JPG"), ImageMsg::NotPng},
        {"signature only", kSignature, ImageMsg::NoHeader},
        {"cut inside IDAT", valid.left(idatAt + 8), ImageMsg::Truncated, {"IDAT"}},
        {"cut inside a chunk header", valid.left(kSignature.size() + 5), ImageMsg::Truncated, {"?"}},
        {"chunk length beyond 2^31",
         QByteArray(valid).replace(idatAt - 4, 4, "\xff\xff\xff\xf0"),
         ImageMsg::Truncated,
         {"IDAT"}},
        {"wrong CRC",
         [&] {
             QByteArray f = valid;
             // idatAt + 6 is the third byte of the compressed data. Flipping one bit there leaves
             // the stored CRC no longer matching.
             f[idatAt + 6] = char(f[idatAt + 6] ^ 0x40);
             return f;
         }(),
         ImageMsg::BadCrc,
         {"IDAT"}},
        {"first chunk not IHDR", kSignature + chunk("PLTE", kPalette) + chunk("IHDR", header(3, 2, 8, 3)),
         ImageMsg::NoHeader},
        {"IHDR of 12 bytes", withParts([](Parts& p) { p.ihdr.chop(1); }), ImageMsg::BadHeader},
        {"two IHDR",
         withParts([](Parts& p) { p.before = chunk("IHDR", p.ihdr); }),
         ImageMsg::BadChunkOrder,
         {"IHDR"}},
        {"width zero",
         withParts([](Parts& p) { p.ihdr = header(0, 2, 8, 3); }),
         ImageMsg::TooLarge,
         {"0", "2", "16384", "16384"}},
        {"width 2^31", withParts([](Parts& p) { p.ihdr = header(0x80000000u, 2, 8, 3); }),
         ImageMsg::BadHeader},
        {"20000 wide",
         withParts([](Parts& p) { p.ihdr = header(20000, 2, 8, 3); }),
         ImageMsg::TooLarge,
         {"20000", "2", "16384", "16384"}},
        {"16384 x 16384 RGBA",
         withParts([](Parts& p) {
             // The width and height are both at the 16384 limit the TooLarge cases report, so only
             // the byte count fails: 16384 * 16384 * 4 bytes is 1024 MiB.
             p.ihdr = header(16384, 16384, 8, 6);
             // Drops the palette so that the size is the only fault in this RGBA file.
             p.plte = QByteArray();
         }),
         ImageMsg::TooManyBytes,
         {"1024", "256"}},
        {"colour type 5",
         withParts([](Parts& p) { p.ihdr = header(3, 2, 8, 5); }),
         ImageMsg::BadColourType,
         {"5", "8"}},
        {"RGB of 4 bits",
         withParts([](Parts& p) { p.ihdr = header(3, 2, 4, 2); }),
         ImageMsg::BadColourType,
         {"2", "4"}},
        {"palette of 16 bits",
         withParts([](Parts& p) { p.ihdr = header(3, 2, 16, 3); }),
         ImageMsg::BadColourType,
         {"3", "16"}},
        {"compression method 1", withParts([](Parts& p) { p.ihdr = header(3, 2, 8, 3, 0, 1); }),
         ImageMsg::BadMethod},
        {"filter method 1", withParts([](Parts& p) { p.ihdr = header(3, 2, 8, 3, 0, 0, 1); }),
         ImageMsg::BadMethod},
        {"interlace method 2", withParts([](Parts& p) { p.ihdr = header(3, 2, 8, 3, 2); }),
         ImageMsg::BadMethod},
        {"unknown critical chunk",
         withParts([](Parts& p) { p.between = chunk("ABCD", "x"); }),
         ImageMsg::UnknownCritical,
         {"ABCD"}},
        {"chunk name not letters",
         withParts([](Parts& p) { p.between = chunk("ab1d", "x"); }),
         ImageMsg::UnknownCritical,
         {"ab1d"}},
        {"palette picture without PLTE", withParts([](Parts& p) { p.plte = QByteArray(); }),
         ImageMsg::NoPalette},
        {"PLTE of 4 bytes", withParts([](Parts& p) { p.plte = "abcd"; }), ImageMsg::BadPalette},
        {"PLTE in a grey picture", withParts([](Parts& p) { p.ihdr = header(3, 2, 8, 0); }),
         ImageMsg::BadPalette},
        {"PLTE after IDAT",
         withParts([](Parts& p) { p.after = chunk("PLTE", kPalette); }),
         ImageMsg::BadChunkOrder,
         {"PLTE"}},
        {"index beyond the palette",
         withParts([](Parts& p) { p.plte = kPalette.left(9); }),
         ImageMsg::PaletteIndex,
         {"3", "3"}},
        {"tRNS longer than the palette", withParts([](Parts& p) { p.between = chunk("tRNS", "12345"); }),
         ImageMsg::BadTransparency},
        {"tRNS before PLTE",
         withParts([](Parts& p) { p.before = chunk("tRNS", "1"); }),
         ImageMsg::BadChunkOrder,
         {"tRNS"}},
        {"tRNS in an RGBA picture",
         [] {
             // Built by hand because Parts always writes a palette IHDR. A 1x1 RGBA row needs one
             // filter byte plus four sample bytes, hence five zero bytes.
             return kSignature + chunk("IHDR", header(1, 1, 8, 6)) + chunk("tRNS", QByteArray(6, '\0')) +
                    chunk("IDAT", compress(QByteArray(5, '\0'))) + chunk("IEND", {});
         }(),
         ImageMsg::BadTransparency},
        {"no IDAT", withParts([](Parts& p) { p.idat = QByteArray(); }), ImageMsg::NoImageData},
        {"IDAT split by another chunk",
         withParts([](Parts& p) { p.after = chunk("tEXt", "a\0b") + chunk("IDAT", {}); }),
         ImageMsg::SplitImageData},
        {"IDAT data one row short", withParts([](Parts& p) { p.idat = compress(kRows.left(4)); }),
         ImageMsg::DataTooShort},
        {"IDAT data one byte long", withParts([](Parts& p) { p.idat = compress(kRows + "x"); }),
         ImageMsg::DataTooLong},
        {"zip bomb", withParts([](Parts& p) { p.idat = compress(QByteArray(64 << 20, '\0')); }),
         ImageMsg::DataTooLong},
        {"IDAT cut inside the zlib stream", withParts([](Parts& p) { p.idat.chop(6); }),
         ImageMsg::StreamTruncated},
        {"IDAT with a wrong Adler-32",
         withParts([](Parts& p) { p.idat[p.idat.size() - 1] = char(p.idat.back() ^ 1); }),
         ImageMsg::BadAdler},
        {"filter type 5",
         withParts([](Parts& p) {
             QByteArray r = kRows;
             // The filter byte of the second row (offset 4, after the first row's four bytes)
             // becomes 5, past the last valid filter type 4; the expected arguments give the type
             // and the row counted from 1.
             r[4] = 5;
             p.idat = compress(r);
         }),
         ImageMsg::BadFilter,
         {"5", "2"}},
        {"broken Huffman table", withParts([](Parts& p) {
             DeflateWriter w;
             // BFINAL 1 and block type 2 (dynamic Huffman). Then HLIT 0 and HDIST 0, meaning 257
             // literal/length codes and 1 distance code. HCLEN 15 means 19 code-length codes.
             // Nineteen codes of one bit cannot all exist, since one bit gives only two codes, so
             // the table is oversubscribed.
             w.bits(1, 1);
             w.bits(2, 2);
             w.bits(0, 5);
             w.bits(0, 5);
             w.bits(15, 4);
             for (int i = 0; i < 19; ++i)
                 w.bits(1, 3); // nineteen one-bit codes
             p.idat = w.zlib(kRows);
         }),
         ImageMsg::HuffmanTable},
        {"distance before the first byte",
         withParts([](Parts& p) {
             DeflateWriter w;
             // BFINAL 1 and block type 1 (fixed Huffman). After a single literal byte, the match
             // reaches 5 bytes back, before the start of the output; the expected argument carries
             // that distance.
             w.bits(1, 1);
             w.bits(1, 2);
             w.fixedLiteral(0);
             w.fixedMatch(7, 5);
             w.fixedEndOfBlock();
             p.idat = w.zlib(kRows);
         }),
         ImageMsg::DistanceTooFar,
         {"5"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since all cases share one test.
        SCOPED_TRACE(c.name);
        const Outcome got = decode(c.file);
        EXPECT_EQ(got.message, c.message);
        // An empty argument list means that case checks only the message number.
        if (!c.arguments.isEmpty()) {
            EXPECT_EQ(got.arguments, c.arguments);
        }
        // Every message number a refusal produces must also have a text to show.
        EXPECT_FALSE(imageMessageText(got.message, got.arguments).isEmpty());
    }
}

TEST(PngBadInputTest, skipsAncillaryChunksWithoutChangingThePicture)
{
    const QImage plain = PngDecoder::decode(withParts([](Parts&) {}));
    // All of these are ancillary chunks (lower-case first letter), including the private prVt. The
    // decoder may skip them without reading their contents, so most carry filler bytes.
    const QByteArray everyKnown =
        chunk("gAMA", be32(45455)) + chunk("cHRM", QByteArray(32, '\1')) + chunk("sBIT", "\x08") +
        chunk("pHYs", QByteArray(9, '\0')) + chunk("oFFs", QByteArray(9, '\0')) + chunk("pCaL", "x") +
        chunk("sCAL", "\x01"
                      "1\0"
                      "1") +
        chunk("tIME", QByteArray(7, '\1')) + chunk("tEXt", "Title\0x") + chunk("zTXt", "k\0\0x") +
        chunk("gIFg", QByteArray(4, '\0')) + chunk("gIFx", QByteArray(11, '\0')) + chunk("cTXt", "x") +
        chunk("prVt", "private");
    const QImage decorated = PngDecoder::decode(withParts([&](Parts& p) {
        p.before = everyKnown;
        // bKGD and hIST go between PLTE and IDAT, the only place a palette picture may hold them.
        p.between = chunk("bKGD", "\x01") + chunk("hIST", QByteArray(8, '\0'));
        p.after = chunk("tEXt", "After\0data");
    }));
    // QImage equality compares size, format and every pixel, so the extra chunks must leave no
    // trace.
    EXPECT_EQ(decorated, plain);
}

TEST(PngBadInputTest, decodesWithoutIendAndIgnoresWhatFollowsIt)
{
    const QImage plain = PngDecoder::decode(withParts([](Parts&) {}));
    QByteArray noEnd = withParts([](Parts&) {});
    // Removes IEND: 4 length bytes, 4 type bytes, no data and 4 CRC bytes.
    noEnd.chop(12);
    EXPECT_EQ(PngDecoder::decode(noEnd), plain);
    // Bytes after IEND are not read at all.
    EXPECT_EQ(PngDecoder::decode(withParts([](Parts&) {}) + "trailing bytes"), plain);
}

TEST(PngBadInputTest, smallerLimitsRefuseEarlier)
{
    PngLimits limits;
    // Below the picture's width of 3.
    limits.maxWidth = 2;
    EXPECT_THROW(PngDecoder::decode(withParts([](Parts&) {}), PngDecoder::Target::Display, limits),
                 ServiceError);
    limits = PngLimits();
    limits.maxBytes = 20; // 3x2 ARGB32 needs 24
    // A try block instead of EXPECT_THROW, so the message number can be checked as well as the
    // exception type.
    try {
        PngDecoder::decode(withParts([](Parts&) {}), PngDecoder::Target::Display, limits);
        FAIL() << "accepted";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), ImageMsg::TooManyBytes);
    }
}

} // namespace
