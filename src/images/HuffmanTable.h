#pragma once
// HuffmanTable: decoding tables for the canonical Huffman codes of deflate streams.
//
// A table answers a code from the next bits of the stream (least significant bit first) in one look-up
// of its root bits, or two when the code is longer: the first entry then points at a sub-table.
// Every entry is one 32-bit word:
//   bits 0–7   bits to consume: code length plus extra bits (for a sub-table pointer, the root bits)
//   bits 8–11  code length (for a sub-table pointer, the number of index bits of the sub-table)
//   bits 12–15 kind: 0 literal, Length (a length or a distance), End of block, Sub-table, Invalid
//   bits 16–31 value: literal byte, base length or distance, or the sub-table's first index
// Building costs one pass over the symbols plus one write per table entry; nothing is allocated.

#include <cstddef>
#include <cstdint>

namespace Huffman {

enum : std::uint32_t
{
    KindLiteral = 0,
    KindLength = 0x1000,
    KindEnd = 0x2000,
    KindSub = 0x4000,
    KindInvalid = 0x8000,
    KindMask = 0xF000,
};

// What a symbol stands for once decoded: kind, base value and extra bits.
struct SymbolInfo
{
    std::uint32_t kind;
    std::uint16_t base;
    std::uint8_t extraBits;
};

constexpr int kLitRootBits = 11;
constexpr int kDistRootBits = 8;
constexpr int kCodeLenRootBits = 7;
// Room for the root table and every sub-table that a valid code can need (at most one sub-table of
// 2^(15 − root) entries per symbol longer than the root).
constexpr std::size_t kLitTableSize = (1u << kLitRootBits) + 288 * (1u << (15 - kLitRootBits));
constexpr std::size_t kDistTableSize = (1u << kDistRootBits) + 32 * (1u << (15 - kDistRootBits));
constexpr std::size_t kCodeLenTableSize = 1u << kCodeLenRootBits;

enum class CodeUse
{
    CodeLengths,
    LiteralLengths,
    Distances
};

// Builds the table for `count` symbols with the given code lengths (0 = symbol unused) and returns the
// number of root bits it uses (the code-length code always 7; the others their longest code, at most
// kLitRootBits or kDistRootBits), so a look-up masks the next bits with (1 << root) − 1. Refuses
// (returns 0) an over-subscribed set, and an incomplete one unless it is a single code of one bit (or,
// for distances, no code at all), as deflate allows. `table` must hold the size above for the use.
int build(const std::uint8_t* lengths, int count, CodeUse use, std::uint32_t* table);

inline std::uint32_t entryTotal(std::uint32_t e)
{
    return e & 0xFF;
}
inline std::uint32_t entryCodeLength(std::uint32_t e)
{
    return (e >> 8) & 0xF;
}
inline std::uint32_t entryValue(std::uint32_t e)
{
    return e >> 16;
}

} // namespace Huffman
