// Our inflate against zlib: the same streams decoded by both must give the same bytes, and every broken
// stream must be refused with its own message.

#include "Inflate.h"
#include "DeflateWriter.h"
#include "ErrorCapture.h"
#include "ImageMessages.h"
#include "ServiceError.h"
#include "SourceTree.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <memory>

namespace {

const std::uint8_t* u8(const QByteArray& a)
{
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

// Window bits -15 give a raw deflate stream and 15 a zlib-wrapped one. The output buffer is
// deflateBound plus 1024 bytes of margin, so a single Z_FINISH call is expected to finish the
// whole stream.
QByteArray zlibCompress(const QByteArray& data, int level, int strategy, bool raw)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, raw ? -15 : 15, 9, strategy), Z_OK);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size())) + 1024), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// zlib's own decoding of a stream; empty optional-like flag when zlib refuses it.
bool zlibInflate(const QByteArray& stream, bool raw, QByteArray& out)
{
    z_stream z{};
    if (inflateInit2(&z, raw ? -15 : 15) != Z_OK) return false;
    out.clear();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    char chunk[65536];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    } while (rc == Z_OK && z.avail_out == 0 ? true : rc == Z_OK && z.avail_in > 0);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The same seed always yields the same bytes, so a failing sample can be reproduced.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray a(n, '\0');
    for (auto& c : a)
        c = char(rng.bounded(256));
    return a;
}

// Cycles through the first `period` letters and shifts them by (i / 4096) % 3 every 4096 bytes.
// For example, i = 5000 with period 3 gives 'c' + 1 = 'd'. The period must not exceed 16.
QByteArray repeating(qsizetype n, qsizetype period)
{
    QByteArray a(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        a[i] = char("abcdefghijklmnop"[i % period] + (i / 4096) % 3);
    return a;
}

// An unreadable file gives an empty array; the emptiness check in the first test catches this.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Real text: this test's own source files.
QByteArray sourceText()
{
    const QString folder = sourceTreePath(QStringLiteral("tests/images"));
    QByteArray all;
    for (const char* name : {"/InflateTest.cpp", "/DeflateWriter.cpp", "/PngBadInputTest.cpp"})
        all += fileBytes(folder + QLatin1String(name));
    return all;
}

struct Sample
{
    const char* name;
    std::function<QByteArray()> make;
};

// Only "empty" may produce no bytes. "this program" reads the running executable through
// /proc/self/exe, capped at 3,000,000 bytes.
const Sample kSamples[] = {
    {"empty", [] { return QByteArray(); }},
    {"one byte", [] { return QByteArray("x"); }},
    {"random 200 KB", [] { return randomBytes(200'000, 1); }},
    {"zeros 1 MB", [] { return QByteArray(1 << 20, '\0'); }},
    {"period 3", [] { return repeating(100'000, 3); }},
    {"period 5", [] { return repeating(100'000, 5); }},
    {"period 7", [] { return repeating(100'000, 7); }},
    {"period 13", [] { return repeating(100'000, 13); }},
    {"source text", [] { return sourceText(); }},
    {"this program", [] { return fileBytes(QStringLiteral("/proc/self/exe")).left(3'000'000); }},
    {"random then repeated",
     [] {
         // The copy sits 40,000 bytes back, beyond the 32,768-byte window, so the compressor
         // cannot reach it with a match.
         const QByteArray r = randomBytes(40'000, 2);
         return r + r + r.left(5000);
     }},
};

struct Setting
{
    const char* name;
    int level;
    int strategy;
};

// Level 0 writes stored blocks, Z_FIXED forces fixed Huffman codes, Z_HUFFMAN_ONLY emits literals
// only, and Z_RLE uses distance-1 matches.
const Setting kSettings[] = {
    {"stored", 0, Z_DEFAULT_STRATEGY},
    {"fast", 1, Z_DEFAULT_STRATEGY},
    {"default", 6, Z_DEFAULT_STRATEGY},
    {"best", 9, Z_DEFAULT_STRATEGY},
    {"fixed", 6, Z_FIXED},
    {"huffman only", 6, Z_HUFFMAN_ONLY},
    {"rle", 9, Z_RLE},
};

TEST(InflateTest, decodesWhatZlibCompressesInEverySetting)
{
    // Every sample, setting and format runs both with and without the BMI2 path.
    for (bool bmi2 : {true, false}) {
        Inflate::setBmi2Allowed(bmi2);
        for (const Sample& sample : kSamples) {
            const QByteArray data = sample.make();
            // Stops the run if a sample that should have content came out empty, for example when
            // a source file could not be read.
            ASSERT_TRUE(sample.name == std::string("empty") || !data.isEmpty()) << sample.name;
            for (const Setting& setting : kSettings) {
                for (bool raw : {false, true}) {
                    SCOPED_TRACE(std::string(sample.name) + ", " + setting.name + (raw ? ", raw" : ", zlib") +
                                 (bmi2 ? ", BMI2" : ""));
                    const QByteArray stream = zlibCompress(data, setting.level, setting.strategy, raw);
                    const auto format = raw ? Inflate::Format::Raw : Inflate::Format::Zlib;
                    // The 64 MB limit is above the largest sample, so the limit itself never
                    // triggers here.
                    EXPECT_EQ(Inflate::inflate(u8(stream), std::size_t(stream.size()), format, 64 << 20),
                              data);

                    // inflateExact receives a buffer kSlack bytes longer than the data, and only
                    // the first data.size() bytes are compared.
                    std::vector<std::uint8_t> exact(std::size_t(data.size()) + Inflate::kSlack);
                    Inflate::inflateExact(u8(stream), std::size_t(stream.size()), format, exact.data(),
                                          std::size_t(data.size()));
                    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(exact.data()), data.size()), data);
                }
            }
        }
    }
    // Resets the setting to allowed so that later tests run with BMI2 enabled.
    Inflate::setBmi2Allowed(true);
}

// Streams zlib's compressor never writes: our encoder puts the matches where the window's edges are.
TEST(InflateTest, agreesWithZlibOnMatchesAtTheWindowEdges)
{
    const QByteArray block = randomBytes(32768, 7);
    struct Case
    {
        const char* name;
        std::function<void(DeflateWriter&, QByteArray&)> write;
    };
    const Case cases[] = {
        {"match at the full 32 KB distance",
         [&](DeflateWriter& w, QByteArray& expect) {
             // The 32,768 random bytes fill the whole window. The two matches that follow then
             // reach back exactly 32,768 bytes, copying bytes 0–257 and then 258–357.
             w.storedBlock(block, false);
             // BFINAL set, block type 1 (fixed codes).
             w.bits(1, 1);
             w.bits(1, 2);
             w.fixedMatch(258, 32768);
             w.fixedMatch(100, 32768);
             w.fixedEndOfBlock();
             expect = block + block.left(358);
         }},
        {"match reaching exactly the first byte",
         [&](DeflateWriter& w, QByteArray& expect) {
             w.bits(1, 1);
             w.bits(1, 2);
             for (char c : QByteArray("0123456789"))
                 w.fixedLiteral(std::uint8_t(c));
             // Ten bytes back from position 10 is byte 0, the very first output byte.
             w.fixedMatch(10, 10);
             w.fixedEndOfBlock();
             expect = "01234567890123456789";
         }},
        {"overlapping copies at every short distance",
         [&](DeflateWriter& w, QByteArray& expect) {
             w.bits(1, 1);
             w.bits(1, 2);
             for (int d = 1; d <= 17; ++d) {
                 for (int i = 0; i < d; ++i) {
                     w.fixedLiteral(std::uint8_t('a' + (i + d) % 26));
                     expect += char('a' + (i + d) % 26);
                 }
                 for (int len : {3, 9, 258}) {
                     // When len is greater than d, the copy overlaps its own output. The expected
                     // text models this by reading one byte at a time from d back.
                     w.fixedMatch(len, d);
                     for (int i = 0; i < len; ++i)
                         expect += expect[expect.size() - d];
                 }
             }
             w.fixedEndOfBlock();
         }},
        {"empty stored blocks between data",
         [&](DeflateWriter& w, QByteArray& expect) {
             // Zero-length stored blocks still carry a header, alignment and LEN/NLEN, and must
             // produce no output.
             w.storedBlock({}, false);
             w.storedBlock("abc", false);
             w.storedBlock({}, true);
             expect = "abc";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeflateWriter w;
        QByteArray expect;
        c.write(w, expect);
        // The Adler-32 is computed over the expected output, so a correct decoder passes the
        // checksum.
        const QByteArray stream = w.zlib(expect);
        QByteArray reference;
        // zlib must accept the hand-built stream first; this proves the stream is valid before our
        // inflate is judged on it.
        ASSERT_TRUE(zlibInflate(stream, false, reference));
        ASSERT_EQ(reference, expect);
        EXPECT_EQ(Inflate::inflate(u8(stream), std::size_t(stream.size()), Inflate::Format::Zlib, 1 << 20),
                  expect);
    }
}

// Returns the message number that errorNumber captures from the inflate call. The default output
// limit is 1 MB.
int errorOf(const QByteArray& stream, Inflate::Format format = Inflate::Format::Zlib,
            std::size_t limit = 1 << 20)
{
    return errorNumber([&] { Inflate::inflate(u8(stream), std::size_t(stream.size()), format, limit); });
}

TEST(InflateTest, refusesBrokenStreamsWithTheirMessage)
{
    // Writes a final fixed-code block header and then the body, with no end-of-block symbol. The
    // Adler-32 is for empty output, so each case must fail on its own fault before the end.
    const auto fixedBlock = [](const std::function<void(DeflateWriter&)>& body) {
        DeflateWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        body(w);
        return w.zlib({});
    };
    // A dynamic block header with the given code-length code lengths and literal/length code lengths.
    const auto dynamicBlock = [](int hlit, int hdist, const std::vector<int>& clLengths,
                                 const std::function<void(DeflateWriter&)>& lengths) {
        DeflateWriter w;
        w.bits(1, 1);
        // Block type 2 (dynamic). HLIT, HDIST and HCLEN are written as offsets from 257, 1 and 4.
        w.bits(2, 2);
        w.bits(std::uint32_t(hlit - 257), 5);
        w.bits(std::uint32_t(hdist - 1), 5);
        w.bits(std::uint32_t(clLengths.size() - 4), 4);
        for (int l : clLengths)
            w.bits(std::uint32_t(l), 3);
        lengths(w);
        return w.zlib({});
    };
    // Code-length code where only symbols 1 (code 0) and 18 (code 1) exist, one bit each.
    std::vector<int> twoSymbols(19, 0);
    twoSymbols[2] = 1;  // symbol 18
    twoSymbols[17] = 1; // symbol 1
    struct Case
    {
        const char* name;
        QByteArray stream;
        int message;
    };
    const Case cases[] = {
        {"block type 3",
         [] {
             DeflateWriter w;
             w.bits(1, 1);
             // Type 3 is reserved in deflate.
             w.bits(3, 2);
             return w.zlib({});
         }(),
         ImageMsg::BadBlockType},
        {"stored length and its complement disagree",
         QByteArray("\x78\x01\x01\x03\x00\x00\x00"
                    "abc",
                    10),
         ImageMsg::BadStoredLength},
        {"stored block shorter than its length",
         QByteArray("\x78\x01\x01\x05\x00\xfa\xff"
                    "ab",
                    9),
         ImageMsg::StreamTruncated},
        {"literal/length symbol 286", fixedBlock([](DeflateWriter& w) { w.fixedSymbol(286); }),
         ImageMsg::BadCode},
        {"distance symbol 30", fixedBlock([](DeflateWriter& w) {
             w.fixedLiteral('a');
             // Symbol 257 is length 3 with no extra bits, so the next 5 bits are read as a
             // distance code; 30 is not a valid one.
             w.fixedSymbol(257);
             w.code(30, 5);
         }),
         ImageMsg::BadCode},
        {"distance before the first byte", fixedBlock([](DeflateWriter& w) {
             w.fixedLiteral('a');
             // Only one byte has been written, so distance 2 points before the start.
             w.fixedMatch(3, 2);
         }),
         ImageMsg::DistanceTooFar},
        {"match as the first symbol", fixedBlock([](DeflateWriter& w) { w.fixedMatch(3, 1); }),
         ImageMsg::DistanceTooFar},
        {"over-subscribed code-length code",
         dynamicBlock(257, 1, std::vector<int>(19, 1), [](DeflateWriter&) {}), ImageMsg::HuffmanTable},
        {"incomplete code-length code", dynamicBlock(257, 1, {0, 0, 0, 2}, [](DeflateWriter&) {}),
         ImageMsg::HuffmanTable},
        {"repeat with nothing before it",
         dynamicBlock(257, 1, {2, 2, 1, 0},
                      [](DeflateWriter& w) {
                          // The code-length lengths give symbol 18 code 0, symbol 16 code 10 and
                          // symbol 17 code 11. Code 2 is therefore symbol 16, "repeat previous",
                          // which here has no previous length.
                          w.code(2, 2);
                          w.bits(0, 2);
                      }),
         ImageMsg::HuffmanTable},
        {"no end-of-block code",
         dynamicBlock(257, 1, twoSymbols,
                      [](DeflateWriter& w) {
                          // 138 + 119 zeros cover 0–256, then one distance code
                          w.code(1, 1);
                          // Symbol 18 repeats zero 11 plus the 7-bit field times: 11 + 127 = 138,
                          // then 11 + 108 = 119.
                          w.bits(127, 7);
                          w.code(1, 1);
                          w.bits(108, 7);
                          w.code(0, 1);
                      }),
         ImageMsg::HuffmanTable},
        {"repeat running past the last code",
         dynamicBlock(257, 1, twoSymbols,
                      [](DeflateWriter& w) {
                          // Two runs of 138 zeros make 276 lengths, past the 258 that HLIT 257
                          // plus HDIST 1 allow.
                          w.code(1, 1);
                          w.bits(127, 7);
                          w.code(1, 1);
                          w.bits(127, 7);
                      }),
         ImageMsg::HuffmanTable},
        {"too many literal/length codes", dynamicBlock(287, 1, twoSymbols, [](DeflateWriter&) {}),
         ImageMsg::HuffmanTable},
        {"compression method 7", QByteArray("\x77\x01\x03\x00", 4), ImageMsg::BadZlibHeader},
        {"window larger than 32 KB", QByteArray("\x88\x1c\x03\x00", 4), ImageMsg::BadZlibHeader},
        {"header check bits wrong", QByteArray("\x78\x02\x03\x00", 4), ImageMsg::BadZlibHeader},
        {"preset dictionary", QByteArray("\x78\x20\x03\x00", 4) /* 0x7820 % 31 == 0 */,
         ImageMsg::PresetDictionary},
        {"Adler-32 wrong",
         [] {
             // The last byte belongs to the Adler-32 trailer, so flipping its low bit corrupts
             // only the checksum.
             QByteArray s = zlibCompress("hello hello hello", 6, Z_DEFAULT_STRATEGY, false);
             s[s.size() - 1] = char(s.back() ^ 1);
             return s;
         }(),
         ImageMsg::BadAdler},
        {"empty input", QByteArray(), ImageMsg::StreamTruncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.stream), c.message);
        QByteArray ignored;
        // Requires zlib to reject each stream too, so every case is a real fault and not a quirk
        // of our decoder.
        EXPECT_FALSE(zlibInflate(c.stream, false, ignored)) << "zlib accepts it too";
    }
}

TEST(InflateTest, refusesEveryTruncationOfAValidStream)
{
    // Level 0 covers stored-block cuts and level 6 covers Huffman-coded cuts. Every prefix,
    // including the empty one, must report truncation.
    const QByteArray data = repeating(5000, 7) + randomBytes(3000, 3);
    for (int level : {0, 6}) {
        const QByteArray stream = zlibCompress(data, level, Z_DEFAULT_STRATEGY, false);
        for (qsizetype n = 0; n < stream.size(); ++n)
            ASSERT_EQ(errorOf(stream.left(n)), ImageMsg::StreamTruncated) << "cut at " << n;
    }
}

TEST(InflateTest, stopsAZipBombAtTheLimit)
{
    // 50 MB of zeros must compress below 100,000 bytes for the case to test expansion against the
    // 1 MB limit.
    const QByteArray bomb = zlibCompress(QByteArray(50 << 20, '\0'), 9, Z_DEFAULT_STRATEGY, false);
    ASSERT_LT(bomb.size(), 100'000);
    EXPECT_EQ(errorOf(bomb, Inflate::Format::Zlib, 1 << 20), ImageMsg::OutputLimit);
}

TEST(InflateTest, exactOutputRefusesStreamsOfAnotherLength)
{
    const QByteArray data = repeating(10'000, 5);
    const QByteArray stream = zlibCompress(data, 6, Z_DEFAULT_STRATEGY, false);
    // 20,000 plus kSlack bytes covers every expected size tried below.
    std::vector<std::uint8_t> out(20'000 + Inflate::kSlack);
    const auto run = [&](std::size_t expected) {
        try {
            Inflate::inflateExact(u8(stream), std::size_t(stream.size()), Inflate::Format::Zlib, out.data(),
                                  expected);
        } catch (const ServiceError& e) {
            return e.messageNumber();
        }
        return 0;
    };
    EXPECT_EQ(run(10'000), 0);
    // Asking for one byte more than the stream holds reports DataTooShort. Asking for fewer,
    // including zero, reports DataTooLong.
    EXPECT_EQ(run(10'001), ImageMsg::DataTooShort);
    EXPECT_EQ(run(9'999), ImageMsg::DataTooLong);
    EXPECT_EQ(run(0), ImageMsg::DataTooLong);
}

} // namespace
