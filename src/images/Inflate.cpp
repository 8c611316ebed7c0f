/*
 * Decompresses zlib or raw deflate data for the picture decoders, either into a caller's buffer of
 * exactly the expected size or into a QByteArray that grows up to a limit. An Inflater checks the
 * zlib header, then handles each block in turn. Stored blocks are copied, fixed blocks use tables
 * built once per process, and dynamic blocks build their tables inside the Inflater. Huffman
 * blocks alternate between a fast loop that skips bound checks while enough input and output
 * remain and a slow path that decodes one fully checked symbol. Every error throws ServiceError
 * with an ImageMsg number.
 */
#include "Inflate.h"

#include "Checksums.h"
#include "HuffmanTable.h"
#include "ImageMessages.h"
#include "ServiceError.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

using namespace Huffman;

// memcpy reads eight bytes at any alignment without breaking aliasing rules. The bytes land in
// host order, and the bit reader shifts them in as the low bits of its buffer.
inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void store64(std::uint8_t* p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}

// Read on every Huffman block with relaxed order. It can only turn the BMI2 loop off; the
// processor check still decides whether that loop may run at all.
std::atomic<bool> g_bmi2Allowed{true};

[[noreturn]] void fail(int number, QStringList arguments = {})
{
    throw ServiceError(number, std::move(arguments));
}

// Distance period used to copy a short-distance match eight bytes at a time (a multiple of the
// distance that is at least 8 and at most 8 + distance).
constexpr std::uint8_t kPeriod[8] = {0, 8, 8, 9, 8, 10, 12, 14};

// The tables of the fixed Huffman code. Lengths are 8 bits for literals 0–143, 9 for 144–255, 7
// for 256–279, 8 for 280–287, and 5 for all 32 distances.
struct FixedTables
{
    std::uint32_t lit[kLitTableSize];
    std::uint32_t dist[kDistTableSize];
    unsigned litMask = 0;
    unsigned distMask = 0;
    FixedTables()
    {
        std::uint8_t lengths[320];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        // The longest fixed literal code is 9 bits, so build returns root 9 and the mask is 511.
        litMask = (1u << build(lengths, 288, CodeUse::LiteralLengths, lit)) - 1;
        std::fill(lengths, lengths + 32, 5);
        // Root 5 gives a mask of 31. Distance symbols 30 and 31 get a length but become Invalid
        // entries through their symbol info.
        distMask = (1u << build(lengths, 32, CodeUse::Distances, dist)) - 1;
    }
};

const FixedTables& fixedTables()
{
    // A function-local static is initialised once, and C++ makes that first initialisation
    // thread-safe, so concurrent decoders share the tables.
    static const FixedTables tables;
    return tables;
}

class Inflater
{
public:
    Inflater(const std::uint8_t* in, std::size_t size) : m_in(in), m_end(in + size) {}

    // Output into a caller's buffer of fixed size (exact mode) or into m_grown (growing mode).
    void setExactOutput(std::uint8_t* out, std::size_t size)
    {
        m_out = out;
        m_limit = size;
    }
    void setGrowingOutput(std::size_t maxOutput)
    {
        m_growing = true;
        m_maxOutput = maxOutput;
        // The first buffer holds 64 KiB, or less when the limit is smaller. grow then doubles it
        // as needed.
        grow(std::min<std::size_t>(maxOutput, 1 << 16));
    }

    void run(Inflate::Format format);
    std::size_t produced() const { return m_pos; }
    QByteArray takeGrown()
    {
        m_grown.resize(qsizetype(m_pos));
        return std::move(m_grown);
    }

private:
    // Bit reader.
    void refill()
    {
        // With at least eight bytes left, one unaligned load fills the buffer. Example: with 10
        // bits held, 6 bytes are taken and m_count becomes 10 | 56 = 58. The partly used byte is
        // loaded again next time and ORs onto identical bits.
        if (m_end - m_in >= 8) {
            m_buf |= load64(m_in) << m_count;
            m_in += (63 - m_count) >> 3;
            m_count |= 56;
        } else {
            // Near the end, input is taken byte by byte. Each missing byte counts 8 pad bits of
            // zeros, so decoding can look ahead past the end.
            while (m_count <= 56) {
                if (m_in < m_end)
                    m_buf |= std::uint64_t(*m_in++) << m_count;
                else
                    m_pad += 8; // zeros past the end; consuming any of them is an error
                m_count += 8;
            }
        }
    }
    void consume(unsigned n)
    {
        m_buf >>= n;
        m_count -= n;
    }
    void checkNotPastEnd() const
    {
        // The pad bits sit above every real bit. Once m_count drops below m_pad, some consumed
        // bits were padding, which means the stream ended early.
        if (m_pad > m_count) fail(ImageMsg::StreamTruncated);
    }
    unsigned bits(unsigned n)
    {
        if (m_count < n) refill();
        const unsigned v = unsigned(m_buf & ((std::uint64_t(1) << n) - 1));
        consume(n);
        checkNotPastEnd();
        return v;
    }
    void alignToByte()
    {
        // Drops the bits that are left in the partly read byte, as stored blocks and the Adler
        // trailer require.
        consume(m_count & 7);
        checkNotPastEnd();
    }
    // Hands the whole bytes still held in the bit buffer back to the input.
    void returnBufferedBytes()
    {
        alignToByte();
        // After alignment m_count is a whole number of bytes. The pad bytes were never taken from
        // the input, so only the real bytes are handed back.
        m_in -= (m_count - m_pad) >> 3;
        m_buf = 0;
        m_count = 0;
        m_pad = 0;
    }

    void grow(std::size_t minimum);
    void ensureRoom(std::size_t n)
    {
        // Exact mode never grows: output beyond the caller's size is DataTooLong, while growing
        // mode checks the limit first.
        if (m_limit - m_pos >= n) return;
        if (!m_growing) fail(ImageMsg::DataTooLong);
        if (m_pos + n > m_maxOutput) fail(ImageMsg::OutputLimit, {QString::number(m_maxOutput)});
        grow(m_pos + n);
    }

    // The tables of one Huffman block and the masks of their root bits.
    struct Codes
    {
        const std::uint32_t* lit;
        unsigned litMask;
        const std::uint32_t* dist;
        unsigned distMask;
    };
    void storedBlock();
    Codes dynamicTables();
    void huffmanBlock(const Codes& codes);
    [[gnu::always_inline]] inline bool fastLoop(const Codes& codes);
    bool fastLoopGeneric(const Codes& codes);
#if defined(__x86_64__) || defined(__i386__)
    [[gnu::target("bmi2")]]
#endif
    bool
    fastLoopBmi2(const Codes& codes);
    bool slowSymbol(const Codes& codes);

    const std::uint8_t* m_in;
    const std::uint8_t* m_end;
    std::uint64_t m_buf = 0;
    unsigned m_count = 0;
    unsigned m_pad = 0;

    std::uint8_t* m_out = nullptr;
    std::size_t m_pos = 0;
    std::size_t m_limit = 0; // bytes that may be produced (m_out has kSlack more)
    bool m_growing = false;
    std::size_t m_maxOutput = 0;
    QByteArray m_grown;

    std::uint32_t m_lit[kLitTableSize];
    std::uint32_t m_dist[kDistTableSize];
};

void Inflater::grow(std::size_t minimum)
{
    // Doubling keeps the cost of repeated growth linear. The result is capped at m_maxOutput,
    // which ensureRoom has already checked against m_pos + n.
    std::size_t capacity = std::max<std::size_t>(minimum, m_limit * 2);
    capacity = std::min(capacity, m_maxOutput);
    // kSlack extra bytes let the fast loop's eight-byte stores run past m_limit. resize keeps the
    // bytes already written, but the data pointer can move, so m_out is taken again.
    m_grown.resize(qsizetype(capacity + Inflate::kSlack));
    m_out = reinterpret_cast<std::uint8_t*>(m_grown.data());
    m_limit = capacity;
}

void Inflater::run(Inflate::Format format)
{
    if (format == Inflate::Format::Zlib) {
        const unsigned cmf = bits(8);
        const unsigned flg = bits(8);
        // CM must be 8 (deflate), CINFO at most 7, and the two bytes read as a big-endian number
        // must be a multiple of 31. Example: 0x78 0x9C gives 30876 = 31 × 996.
        if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0) fail(ImageMsg::BadZlibHeader);
        if (flg & 0x20) fail(ImageMsg::PresetDictionary);
    }
    bool last = false;
    while (!last) {
        last = bits(1) != 0;
        switch (bits(2)) {
        case 0:
            storedBlock();
            break;
        case 1:
            huffmanBlock(
                {fixedTables().lit, fixedTables().litMask, fixedTables().dist, fixedTables().distMask});
            break;
        case 2:
            huffmanBlock(dynamicTables());
            break;
        default:
            fail(ImageMsg::BadBlockType);
        }
    }
    if (format == Inflate::Format::Zlib) {
        alignToByte();
        std::uint32_t expected = 0;
        // The Adler-32 trailer is big-endian, so each new byte goes below the earlier ones.
        for (int i = 0; i < 4; ++i)
            expected = (expected << 8) | bits(8);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        if (Checksums::adler32(m_out, m_pos) != expected) fail(ImageMsg::BadAdler);
#else
        (void)expected; // the fuzzer reaches the row filters only when a damaged sum is let through
#endif
    }
    // In exact mode the stream must fill the caller's buffer completely; fewer bytes means the
    // image data is short.
    if (!m_growing && m_pos != m_limit) fail(ImageMsg::DataTooShort);
}

void Inflater::storedBlock()
{
    // The stored length is byte-aligned and read directly from m_in, so bytes already loaded into
    // the bit buffer are handed back first.
    returnBufferedBytes();
    if (m_end - m_in < 4) fail(ImageMsg::StreamTruncated);
    const unsigned len = m_in[0] | (m_in[1] << 8);
    const unsigned nlen = m_in[2] | (m_in[3] << 8);
    m_in += 4;
    // NLEN must be the ones' complement of LEN. Example: LEN 0x0005 needs NLEN 0xFFFA.
    if (len != (~nlen & 0xFFFF)) fail(ImageMsg::BadStoredLength);
    if (std::size_t(m_end - m_in) < len) fail(ImageMsg::StreamTruncated);
    ensureRoom(len);
    std::memcpy(m_out + m_pos, m_in, len);
    m_pos += len;
    m_in += len;
}

Inflater::Codes Inflater::dynamicTables()
{
    const unsigned hlit = bits(5) + 257;
    const unsigned hdist = bits(5) + 1;
    const unsigned hclen = bits(4) + 4;
    // The five-bit fields can reach 288 literal and 32 distance codes, but only 286 and 30 exist.
    // The limit also keeps the lengths array in bounds.
    if (hlit > 286 || hdist > 30) fail(ImageMsg::HuffmanTable);

    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    // Code-length codes that are not sent stay at length 0, meaning unused.
    std::uint8_t codeLengths[19] = {};
    for (unsigned i = 0; i < hclen; ++i)
        codeLengths[kOrder[i]] = std::uint8_t(bits(3));
    std::uint32_t clTable[kCodeLenTableSize];
    if (!build(codeLengths, 19, CodeUse::CodeLengths, clTable)) fail(ImageMsg::HuffmanTable);

    std::uint8_t lengths[286 + 30];
    unsigned n = 0;
    // One array holds the literal and distance lengths, so a repeat may run from the last literal
    // into the first distances.
    while (n < hlit + hdist) {
        if (m_count < 16) refill();
        // The code-length code is at most 7 bits, which build enforces, so one root look-up
        // without sub-tables is enough. The 16-bit refill covers 7 code bits plus up to 7 repeat
        // bits.
        const std::uint32_t e = clTable[m_buf & ((1u << kCodeLenRootBits) - 1)];
        if (e & KindInvalid) fail(ImageMsg::HuffmanTable);
        consume(entryTotal(e));
        checkNotPastEnd();
        const unsigned symbol = entryValue(e);
        if (symbol < 16) {
            lengths[n++] = std::uint8_t(symbol);
            continue;
        }
        unsigned repeat;
        std::uint8_t value = 0;
        // Symbol 16 repeats the previous length 3–6 times, so it needs a previous length. Symbols
        // 17 and 18 repeat zero 3–10 and 11–138 times.
        if (symbol == 16) {
            if (n == 0) fail(ImageMsg::HuffmanTable);
            value = lengths[n - 1];
            repeat = 3 + bits(2);
        } else if (symbol == 17) {
            repeat = 3 + bits(3);
        } else {
            repeat = 11 + bits(7);
        }
        // A repeat may not overrun the declared count. This also keeps memset inside the 316-byte
        // array.
        if (n + repeat > hlit + hdist) fail(ImageMsg::HuffmanTable);
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }
    // Without a code for symbol 256, no block could end.
    if (lengths[256] == 0) fail(ImageMsg::HuffmanTable); // no end-of-block code
    const int litRoot = build(lengths, int(hlit), CodeUse::LiteralLengths, m_lit);
    const int distRoot = build(lengths + hlit, int(hdist), CodeUse::Distances, m_dist);
    if (!litRoot || !distRoot) fail(ImageMsg::HuffmanTable);
    return {m_lit, (1u << litRoot) - 1, m_dist, (1u << distRoot) - 1};
}

// Processors with BMI2 shift by a register count in one cycle (shrx), which shortens the chain from one
// table look-up to the next; the same loop is compiled twice and chosen once.
bool Inflater::fastLoopGeneric(const Codes& codes)
{
    return fastLoop(codes);
}
bool Inflater::fastLoopBmi2(const Codes& codes)
{
    return fastLoop(codes);
}

void Inflater::huffmanBlock(const Codes& codes)
{
#if defined(__x86_64__) || defined(__i386__)
    // The CPU check runs once, on the first Huffman block.
    static const bool cpuHasBmi2 = __builtin_cpu_supports("bmi2");
#else
    constexpr bool cpuHasBmi2 = false;
#endif
    const bool bmi2 = cpuHasBmi2 && g_bmi2Allowed.load(std::memory_order_relaxed);
    for (;;) {
        // When the fast loop stops near the end of the input or output, one checked symbol is
        // decoded, then the fast loop is tried again. Either one returning true ends the block.
        if (bmi2 ? fastLoopBmi2(codes) : fastLoopGeneric(codes)) return;
        if (slowSymbol(codes)) return;
    }
}

// Decodes while at least 16 input bytes and 262 output bytes remain (two literals and a longest match
// fit). Returns true at the end of the block; false when it stopped near an end (the slow path takes
// one symbol, then it resumes).
inline bool Inflater::fastLoop(const Codes& codes)
{
    const std::uint32_t* const lit = codes.lit;
    const std::uint32_t* const dist = codes.dist;
    const unsigned litMask = codes.litMask, distMask = codes.distMask;
    // With 16 input bytes left, the unchecked eight-byte loads stay inside the input. 262 output
    // bytes cover up to two literals plus a 258-byte match, with the copy's overrun falling in the
    // slack.
    if (m_end - m_in < 16 || m_limit - m_pos < 262) return false;
    const std::uint8_t* in = m_in;
    const std::uint8_t* const inFastEnd = m_end - 16;
    std::uint8_t* const start = m_out;
    std::uint8_t* out = m_out + m_pos;
    std::uint8_t* const outFastEnd = m_out + m_limit - 262;
    std::uint64_t buf = m_buf;
    unsigned count = m_count;
    bool endOfBlock = false;

#define TC_REFILL()                                                                                          \
    do {                                                                                                     \
        buf |= load64(in) << count;                                                                          \
        in += (63 - count) >> 3;                                                                             \
        count |= 56;                                                                                         \
    } while (0)
#define TC_LOOKUP(table, mask, e)                                                                            \
    do {                                                                                                     \
        e = table[buf & (mask)];                                                                             \
        if (e & KindSub) {                                                                                   \
            buf >>= entryTotal(e);                                                                           \
            count -= entryTotal(e);                                                                          \
            e = table[entryValue(e) + (buf & ((1u << entryCodeLength(e)) - 1))];                             \
        }                                                                                                    \
    } while (0)

    // One refill gives at least 56 bits, enough for three literals (3 × 15) or for a length and a
    // distance with their extra bits (15 + 5 + 15 + 13 = 48).
    while (in < inFastEnd && out < outFastEnd) {
        TC_REFILL();
        std::uint32_t e;
        TC_LOOKUP(lit, litMask, e);
        if ((e & KindMask) == KindLiteral) {
            buf >>= entryTotal(e);
            count -= entryTotal(e);
            *out++ = std::uint8_t(entryValue(e));
            // If this second look-up is not a literal, its entry stays valid after the refill
            // below, because a refill only adds bits above those already held.
            TC_LOOKUP(lit, litMask, e);
            if ((e & KindMask) == KindLiteral) {
                buf >>= entryTotal(e);
                count -= entryTotal(e);
                *out++ = std::uint8_t(entryValue(e));
                // A third literal still fits in the 56 bits of one refill (3 × 15).
                TC_LOOKUP(lit, litMask, e);
                if ((e & KindMask) == KindLiteral) {
                    buf >>= entryTotal(e);
                    count -= entryTotal(e);
                    *out++ = std::uint8_t(entryValue(e));
                    continue;
                }
            }
            TC_REFILL();
        }
        if (e & KindLength) {
            const unsigned total = entryTotal(e);
            // The entry's total counts the code plus the extra bits, so masking total bits and
            // shifting out the code length leaves the extra-bit value. Example: length symbol 266
            // (base 13, 1 extra bit) with extra bit 1 gives 14.
            const unsigned length =
                entryValue(e) + unsigned((buf & ((std::uint64_t(1) << total) - 1)) >> entryCodeLength(e));
            buf >>= total;
            count -= total;
            std::uint32_t d;
            TC_LOOKUP(dist, distMask, d);
            if (!(d & KindLength)) {
                m_in = in; // for a consistent state in the message path
                fail(ImageMsg::BadCode);
            }
            const unsigned dtotal = entryTotal(d);
            const std::size_t distance =
                entryValue(d) + std::size_t((buf & ((std::uint64_t(1) << dtotal) - 1)) >> entryCodeLength(d));
            buf >>= dtotal;
            count -= dtotal;
            // The whole output stays in memory, so any distance back to the first byte produced is
            // valid, across earlier blocks too.
            if (distance > std::size_t(out - start))
                fail(ImageMsg::DistanceTooFar, {QString::number(distance)});
            std::uint8_t* dst = out;
            const std::uint8_t* src = out - distance;
            out += length;
            // Because the source trails the destination by at least 8 bytes, each eight-byte load
            // reads only bytes that are already final. The last store may pass out by up to 7
            // bytes into the margin.
            if (distance >= 8) {
                do {
                    store64(dst, load64(src));
                    dst += 8;
                    src += 8;
                } while (dst < out);
            } else {
                // Byte by byte, the first eight bytes repeat the short pattern. Example: distance
                // 3 uses period 9, and a multiple of 3 guarantees the byte 9 back equals the byte
                // being written.
                for (int k = 0; k < 8; ++k)
                    dst[k] = src[k];
                const unsigned period = kPeriod[distance];
                for (dst += 8; dst < out; dst += 8)
                    store64(dst, load64(dst - period));
            }
        } else if (e & KindEnd) {
            buf >>= entryTotal(e);
            count -= entryTotal(e);
            endOfBlock = true;
            break;
        } else {
            fail(ImageMsg::BadCode);
        }
    }
#undef TC_REFILL
#undef TC_LOOKUP
    // The local copies are written back so that slowSymbol and the next block continue from
    // exactly where this loop stopped.
    m_in = in;
    m_buf = buf;
    m_count = count;
    m_pos = std::size_t(out - m_out);
    return endOfBlock;
}

// One symbol with every bound checked. Returns true at the end of the block.
bool Inflater::slowSymbol(const Codes& codes)
{
    const std::uint32_t* const lit = codes.lit;
    const std::uint32_t* const dist = codes.dist;
    // refill may add zero padding past the end. Each consume below is followed by checkNotPastEnd,
    // so decoding from padding throws StreamTruncated.
    refill();
    std::uint32_t e = lit[m_buf & codes.litMask];
    if (e & KindSub) {
        consume(entryTotal(e));
        e = lit[entryValue(e) + (m_buf & ((1u << entryCodeLength(e)) - 1))];
    }
    if ((e & KindMask) == KindLiteral) {
        consume(entryTotal(e));
        checkNotPastEnd();
        ensureRoom(1);
        m_out[m_pos++] = std::uint8_t(entryValue(e));
        return false;
    }
    if (e & KindEnd) {
        consume(entryTotal(e));
        checkNotPastEnd();
        return true;
    }
    if (!(e & KindLength)) {
        checkNotPastEnd();
        fail(ImageMsg::BadCode);
    }
    const unsigned total = entryTotal(e);
    const unsigned length =
        entryValue(e) + unsigned((m_buf & ((std::uint64_t(1) << total) - 1)) >> entryCodeLength(e));
    consume(total);
    checkNotPastEnd();
    // The length code and its extra bits may have used up to 20 bits, so the buffer is filled
    // again before the distance.
    refill();
    std::uint32_t d = dist[m_buf & codes.distMask];
    if (d & KindSub) {
        consume(entryTotal(d));
        d = dist[entryValue(d) + (m_buf & ((1u << entryCodeLength(d)) - 1))];
    }
    if (!(d & KindLength)) {
        checkNotPastEnd();
        fail(ImageMsg::BadCode);
    }
    const unsigned dtotal = entryTotal(d);
    const std::size_t distance =
        entryValue(d) + std::size_t((m_buf & ((std::uint64_t(1) << dtotal) - 1)) >> entryCodeLength(d));
    consume(dtotal);
    checkNotPastEnd();
    // Unlike the fast loop, the distance is compared with m_pos because output is addressed by
    // index here.
    if (distance > m_pos) fail(ImageMsg::DistanceTooFar, {QString::number(distance)});
    ensureRoom(length);
    std::uint8_t* out = m_out + m_pos;
    // The byte-by-byte copy reads each byte after it was written, so an overlapping match where
    // distance < length repeats its pattern.
    for (unsigned i = 0; i < length; ++i)
        out[i] = out[std::ptrdiff_t(i) - std::ptrdiff_t(distance)];
    m_pos += length;
    return false;
}

} // namespace

namespace Inflate {

void setBmi2Allowed(bool allowed)
{
    g_bmi2Allowed = allowed;
}

void inflateExact(const std::uint8_t* in, std::size_t inSize, Format format, std::uint8_t* out,
                  std::size_t expected)
{
    // The Inflater holds both dynamic tables, about 44 KB, so it is allocated on the heap rather
    // than the stack.
    auto inflater = std::make_unique<Inflater>(in, inSize);
    inflater->setExactOutput(out, expected);
    inflater->run(format);
}

QByteArray inflate(const std::uint8_t* in, std::size_t inSize, Format format, std::size_t maxOutput)
{
    auto inflater = std::make_unique<Inflater>(in, inSize);
    inflater->setGrowingOutput(maxOutput);
    inflater->run(format);
    return inflater->takeGrown();
}

} // namespace Inflate
