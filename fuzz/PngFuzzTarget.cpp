// libFuzzer target: our PNG decoder on any bytes. It must refuse what it cannot read with ServiceError
// and never crash, hang or read or write outside its buffers (address and undefined-behaviour
// sanitizers watch). The last byte picks the display or the 8-bit RGBA target, so both row paths run.

#include "PngDecoder.h"
#include "ServiceError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PngLimits limits;
    limits.maxBytes = qint64(16) << 20; // keeps each run fast; the checks are the same at any limit
    const auto target =
        size && (data[size - 1] & 1) ? PngDecoder::Target::Rgba8 : PngDecoder::Target::Display;
    try {
        const QImage image = PngDecoder::decode(
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), target, limits);
        if (image.isNull()) __builtin_trap(); // success always gives a picture
    } catch (const ServiceError&) {
    }
    return 0;
}
