// libFuzzer target: any bytes as a record set file (the rights cache is one). The input is read twice:
// as it stands, and with its CRC-32 appended so that mutations reach the parser behind the check. A
// file is refused with ServiceError or read whole; a file that was read writes back to bytes that read
// to the same set and write to the same bytes again.

#include "RecordSet.h"
#include "ServiceError.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

quint32 crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void readBack(const QByteArray& bytes)
{
    RecordSet set;
    try {
        set.fromBytes(bytes);
    } catch (const ServiceError&) {
        return;
    }
    // Every value is reachable and printable.
    for (int r = 0; r < set.recordCount(); ++r)
        for (int c = 0; c < set.columnCount(); ++c)
            (void)set.valueAt(r, c).toString();
    const QByteArray written = set.toBytes();
    RecordSet again;
    again.fromBytes(written); // a refusal here escapes: a finding
    if (again.columns() != set.columns() || again.recordCount() != set.recordCount()) __builtin_trap();
    for (int r = 0; r < set.recordCount(); ++r)
        for (int c = 0; c < set.columnCount(); ++c)
            if (!(again.valueAt(r, c) == set.valueAt(r, c))) __builtin_trap();
    if (again.toBytes() != written) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readBack(bytes);
    const quint32 crc = crc32(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char(crc >> shift));
    readBack(bytes);
    return 0;
}
