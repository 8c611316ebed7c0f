#include "HuffmanTable.h"

#include <algorithm>
#include <array>

namespace Huffman {
namespace {

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

SymbolInfo symbolInfo(CodeUse use, int symbol)
{
    switch (use) {
    case CodeUse::CodeLengths:
        return {KindLiteral, static_cast<std::uint16_t>(symbol), 0};
    case CodeUse::LiteralLengths:
        if (symbol < 256) return {KindLiteral, static_cast<std::uint16_t>(symbol), 0};
        if (symbol == 256) return {KindEnd, 0, 0};
        if (symbol <= 285) return {KindLength, kLengthBase[symbol - 257], kLengthExtra[symbol - 257]};
        return {KindInvalid, 0, 0};
    case CodeUse::Distances:
        if (symbol < 30) return {KindLength, kDistBase[symbol], kDistExtra[symbol]};
        return {KindInvalid, 0, 0};
    }
    return {KindInvalid, 0, 0};
}

std::uint32_t makeEntry(const SymbolInfo& s, unsigned codeLength)
{
    return (std::uint32_t(s.base) << 16) | s.kind | (codeLength << 8) | (codeLength + s.extraBits);
}

constexpr std::array<std::uint8_t, 256> makeByteReversal()
{
    std::array<std::uint8_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (int i = 0; i < 8; ++i)
            r |= ((v >> i) & 1u) << (7 - i);
        t[v] = std::uint8_t(r);
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kReversed = makeByteReversal();

// The low `length` bits of `code` in reverse order (deflate packs codes from their first bit).
inline unsigned reverseBits(unsigned code, unsigned length)
{
    const unsigned r16 = unsigned(kReversed[code & 0xFF]) << 8 | kReversed[(code >> 8) & 0xFF];
    return r16 >> (16 - length);
}

} // namespace

int build(const std::uint8_t* lengths, int count, CodeUse use, std::uint32_t* table)
{
    const unsigned rootLimit = use == CodeUse::CodeLengths      ? kCodeLenRootBits
                               : use == CodeUse::LiteralLengths ? kLitRootBits
                                                                : kDistRootBits;
    std::array<unsigned, 16> perLength{};
    for (int s = 0; s < count; ++s) {
        if (lengths[s] > 15) return 0;
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;
    int used = 0;
    unsigned maxLength = 0;
    int left = 1; // code space left, in units of the current length
    for (unsigned len = 1; len <= 15; ++len) {
        left = left * 2 - int(perLength[len]);
        if (left < 0) return 0; // over-subscribed
        used += int(perLength[len]);
        if (perLength[len]) maxLength = len;
    }
    if (use == CodeUse::CodeLengths && maxLength > rootLimit) return 0;
    // The root table is no wider than the longest code: a small picture's few short codes fill a few
    // dozen entries instead of thousands.
    const unsigned root = use == CodeUse::CodeLengths ? rootLimit : std::clamp(maxLength, 1u, rootLimit);
    const unsigned rootSize = 1u << root;
    if (left > 0) {
        // Incomplete: deflate allows only one code of one bit, or no distance code at all.
        const bool single = used == 1 && maxLength == 1;
        const bool none = used == 0 && use == CodeUse::Distances;
        if (!(single || none) || use == CodeUse::CodeLengths) return 0;
    }

    // A complete code writes every root entry below; only an incomplete one leaves holes to mark.
    if (left > 0)
        for (unsigned i = 0; i < rootSize; ++i)
            table[i] = KindInvalid;
    if (used == 0) return int(root);

    // Symbols in canonical order: by code length, then by symbol.
    std::array<std::uint16_t, 16> start{};
    for (unsigned len = 1; len < 15; ++len)
        start[len + 1] = std::uint16_t(start[len] + perLength[len]);
    std::array<std::uint16_t, 320> sorted{};
    for (int s = 0; s < count; ++s)
        if (lengths[s]) sorted[start[lengths[s]]++] = std::uint16_t(s);

    // Sub-table sizes: codes sharing a root prefix are adjacent in canonical order, so one pass finds
    // the longest code under each prefix.
    std::array<std::uint8_t, 1u << kLitRootBits> subBits{};
    {
        unsigned code = 0, len = 1;
        for (int i = 0; i < used; ++i) {
            const unsigned l = lengths[sorted[i]];
            code <<= (l - len);
            len = l;
            if (l > root) {
                const unsigned prefix = reverseBits(code >> (l - root), root);
                if (subBits[prefix] < l - root) subBits[prefix] = std::uint8_t(l - root);
            }
            ++code;
        }
    }

    unsigned next = rootSize; // first free entry after the root table
    unsigned openPrefix = ~0u;
    unsigned code = 0, len = 1;
    for (int i = 0; i < used; ++i) {
        const int symbol = sorted[i];
        const unsigned l = lengths[symbol];
        code <<= (l - len);
        len = l;
        const SymbolInfo info = symbolInfo(use, symbol);
        if (l <= root) {
            const std::uint32_t e = info.kind == KindInvalid ? KindInvalid : makeEntry(info, l);
            for (unsigned idx = reverseBits(code, l); idx < rootSize; idx += 1u << l)
                table[idx] = e;
        } else {
            const unsigned prefix = reverseBits(code >> (l - root), root);
            if (prefix != openPrefix) { // codes under one prefix are adjacent: a new prefix, a new sub-table
                openPrefix = prefix;
                const unsigned bits = subBits[prefix];
                table[prefix] = (next << 16) | KindSub | (bits << 8) | root;
                for (unsigned j = 0; j < (1u << bits); ++j)
                    table[next + j] = KindInvalid;
                next += 1u << bits;
            }
            const unsigned base = table[prefix] >> 16;
            const unsigned bits = entryCodeLength(table[prefix]);
            const unsigned subLength = l - root;
            const unsigned low = reverseBits(code & ((1u << subLength) - 1), subLength);
            const std::uint32_t e = info.kind == KindInvalid ? KindInvalid : makeEntry(info, subLength);
            for (unsigned idx = low; idx < (1u << bits); idx += 1u << subLength)
                table[base + idx] = e;
        }
        ++code;
    }
    return int(root);
}

} // namespace Huffman
