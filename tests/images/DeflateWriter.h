#pragma once
// DeflateWriter: a tiny deflate encoder for tests, which writes exactly the blocks and codes it is told
// to (fixed Huffman tokens, stored blocks, raw header bits), so a test can build streams that zlib's
// own compressor never makes: a match at the full 32 KB distance, a forbidden symbol, a broken table.

#include <QByteArray>

#include <cstdint>
#include <vector>

class DeflateWriter
{
public:
    // Raw bits, least significant first (block headers, extra bits, table fields).
    void bits(std::uint32_t value, int count);
    // A Huffman code, most significant bit first as deflate packs codes.
    void code(std::uint32_t code, int length);

    // Fixed-code symbols: a literal byte, a literal/length symbol 0–287, a match, a distance symbol.
    void fixedSymbol(int symbol);
    void fixedLiteral(std::uint8_t byte) { fixedSymbol(byte); }
    void fixedMatch(int length, int distance);
    void fixedEndOfBlock() { fixedSymbol(256); }

    // One whole stored block (header bits, alignment, LEN, NLEN, bytes).
    void storedBlock(const QByteArray& bytes, bool last);

    void alignToByte();
    QByteArray bytes() const;
    // The same stream wrapped as zlib (header and Adler-32 of `uncompressed`).
    QByteArray zlib(const QByteArray& uncompressed) const;

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_acc = 0;
    int m_count = 0;
};
