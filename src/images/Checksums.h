#pragma once
// Checksums of the PNG and zlib formats: CRC-32 (every PNG chunk) and Adler-32 (the zlib trailer).
//
// Both are incremental: pass the previous value to continue a running sum (start with the default).
// CRC-32 reads eight bytes per step through eight 1 KB tables built at compile time; Adler-32 takes
// sixteen bytes per SSE2 step and folds its sums every 5552 bytes, the longest run that cannot
// overflow 32 bits. Neither allocates.

#include <cstddef>
#include <cstdint>

namespace Checksums {

// CRC-32 of the PNG standard (reflected polynomial 0xEDB88320, pre- and post-inverted).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// Adler-32 of RFC 1950.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace Checksums
