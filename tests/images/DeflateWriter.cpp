/*
 * Hand-builds a deflate bit stream for tests. Each call appends header bits, fixed-Huffman symbols
 * or stored blocks to one bit accumulator, which spills whole bytes into a vector. bytes() and
 * zlib() read that state without changing it.
 */
#include "DeflateWriter.h"

#include <zlib.h>

namespace {
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
} // namespace

// Bits go in least significant first. Every eighth bit flushes m_acc as one byte, so m_count stays
// between 0 and 7 between calls.
void DeflateWriter::bits(std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        m_acc |= ((value >> i) & 1u) << m_count;
        if (++m_count == 8) {
            m_bytes.push_back(std::uint8_t(m_acc));
            m_acc = 0;
            m_count = 0;
        }
    }
}

// Sends the top bit first, as deflate stores Huffman codes, one bit at a time through bits().
void DeflateWriter::code(std::uint32_t code, int length)
{
    for (int i = length - 1; i >= 0; --i)
        bits((code >> i) & 1u, 1);
}

// For example, literal 'a' (97) becomes 0x30 + 97 = 0x91 in 8 bits.
void DeflateWriter::fixedSymbol(int s)
{
    if (s < 144)
        code(0x30 + s, 8);
    else if (s < 256)
        code(0x190 + (s - 144), 9);
    else if (s < 280)
        code(s - 256, 7);
    else
        code(0xC0 + (s - 280), 8);
}

// Takes the largest base not above the value. Distance 32768 stops at index 29 (base 24577),
// giving code 29 followed by 8191 in 13 extra bits.
void DeflateWriter::fixedMatch(int length, int distance)
{
    int l = 28;
    while (kLengthBase[l] > length)
        --l;
    fixedSymbol(257 + l);
    bits(std::uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > distance)
        --d;
    code(std::uint32_t(d), 5);
    bits(std::uint32_t(distance - kDistBase[d]), kDistExtra[d]);
}

void DeflateWriter::storedBlock(const QByteArray& data, bool last)
{
    bits(last ? 1 : 0, 1);
    bits(0, 2);
    alignToByte();
    const auto len = std::uint32_t(data.size());
    bits(len, 16);
    bits(~len & 0xFFFF, 16);
    for (char c : data)
        bits(std::uint8_t(c), 8);
}

void DeflateWriter::alignToByte()
{
    if (m_count) bits(0, 8 - m_count);
}

QByteArray DeflateWriter::bytes() const
{
    QByteArray out(reinterpret_cast<const char*>(m_bytes.data()), qsizetype(m_bytes.size()));
    if (m_count) out.append(char(m_acc));
    return out;
}

// The Adler-32 comes from the caller's bytes, not from the stream, and is written most significant
// byte first.
QByteArray DeflateWriter::zlib(const QByteArray& uncompressed) const
{
    QByteArray out("\x78\x01", 2); // deflate, 32 KB window, check bits fit
    out += bytes();
    const uLong adler =
        adler32(1, reinterpret_cast<const Bytef*>(uncompressed.constData()), uInt(uncompressed.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((adler >> shift) & 0xFF));
    return out;
}
