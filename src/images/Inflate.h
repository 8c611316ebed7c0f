#pragma once
// Inflate: our decoder of deflate (RFC 1951) and zlib (RFC 1950) streams.
//
// Stored, fixed and dynamic Huffman blocks; the whole output stays in one flat buffer, so the 32 KB
// window is simply the bytes already written and a distance reaching before the first byte is refused.
// The hot loop keeps 56 to 63 bits in a 64-bit buffer refilled eight bytes at a time, decodes with
// two-level tables (one look-up for almost every code, two literals per refill when they come in a
// row) and copies matches eight bytes at a time, which may write up to kSlack bytes past the end of
// the data it produces. Every failure throws ServiceError with an ImageMsg number; a broken Huffman
// table is ImageMsg::HuffmanTable. Memory: the output plus about 45 KB of tables.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace Inflate {

enum class Format
{
    Raw,
    Zlib
};

// Writable bytes the caller of inflateExact leaves after the `expected` bytes of output.
constexpr std::size_t kSlack = 64;

// Decompresses one whole stream into exactly `expected` bytes at `out` (which has `expected` + kSlack
// writable bytes). Throws ImageMsg::DataTooShort when the stream ends before `expected` bytes and
// ImageMsg::DataTooLong when it holds more. Bytes after the end of the stream are ignored.
void inflateExact(const std::uint8_t* in, std::size_t inSize, Format format, std::uint8_t* out,
                  std::size_t expected);

// Decompresses one whole stream of unknown size. Throws ImageMsg::OutputLimit when it would produce
// more than `maxOutput` bytes, so a small stream cannot make it allocate without bound.
QByteArray inflate(const std::uint8_t* in, std::size_t inSize, Format format, std::size_t maxOutput);

// The hot loop is built twice, for processors with and without BMI2, and chosen at run time; tests
// turn the BMI2 one off to run the other.
void setBmi2Allowed(bool allowed);

} // namespace Inflate
