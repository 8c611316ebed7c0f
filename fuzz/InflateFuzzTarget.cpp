// libFuzzer target: our inflate on any bytes, as zlib and as raw deflate, growing and into a buffer of
// a size taken from the input. Only ServiceError may come out.

#include "Inflate.h"
#include "ServiceError.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    const auto format = (data[0] & 1) ? Inflate::Format::Raw : Inflate::Format::Zlib;
    const std::size_t exact = std::size_t(data[1]) << 8 | data[2];
    data += 3;
    size -= 3;
    try {
        const QByteArray out = Inflate::inflate(data, size, format, 1 << 20);
        if (out.size() > (1 << 20)) __builtin_trap();
    } catch (const ServiceError&) {
    }
    std::vector<std::uint8_t> buffer(exact + Inflate::kSlack);
    try {
        Inflate::inflateExact(data, size, format, buffer.data(), exact);
    } catch (const ServiceError&) {
    }
    return 0;
}
