// RecordSet's file format, version 1. All integers little-endian:
//
//   "TCRS"  u16 version  u16 0
//   u32 column count, then per column: u8 type, i32 defined size, u32 name length, name (UTF-8)
//   u64 row count, then per row and column: u8 0 for NULL, or u8 1 and the value:
//       integer, decimal (ten-thousandths), date (Julian day): i64; boolean: u8 0 / 1;
//       text (UTF-8) and bytes: u32 length, then the bytes
//   u32 CRC-32 of everything before it
//
// Every length read is checked against what is left before anything is allocated, and the whole file is
// checked against its CRC before it is parsed, so a damaged file is refused rather than half read.
#include "RecordSet.h"

#include "ServiceError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <array>

namespace {

constexpr char Magic[4] = {'T', 'C', 'R', 'S'};
constexpr quint16 Version = 1;
// Cap on the column count a file may declare, so a damaged count is refused before the column loop
// runs.
constexpr quint32 MaxColumns = 4096;
// Longest column name, in UTF-8 bytes, that fromBytes accepts.
constexpr quint32 MaxNameBytes = 1024;
// Magic, version and the reserved u16 come to 4 + 2 + 2 = 8 bytes, which the body reader skips.
constexpr qsizetype HeaderBytes = 8;
// The trailing CRC, so a file needs at least 8 + 4 = 12 bytes to pass the first check in
// fromBytes.
constexpr qsizetype TrailerBytes = 4;

// Table-driven: the 256-entry table is built once, on the first call, and each input byte costs
// one lookup.
quint32 crc32(const char* data, qsizetype length)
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
    // The register starts all ones and is inverted on return, so an empty input gives 0.
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Builds a whole file in one growing buffer, which toBytes moves out at the end.
class Writer
{
public:
    template <typename T> void put(T v)
    {
        // Converting to little-endian before appending makes the bytes match the format on any
        // host.
        const T le = qToLittleEndian(v);
        m_bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    // Writes the u32 length and then the raw bytes, the shape Reader::getBlock reads back.
    void putBlock(const QByteArray& block)
    {
        put(quint32(block.size()));
        m_bytes.append(block);
    }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Every structural failure in Reader and fromBytes ends here, so all damage reaches the caller as
// one ServiceError with one message.
[[noreturn]] void damaged()
{
    throw ServiceError(QStringLiteral("El archivo de registros está dañado o incompleto."));
}

// A cursor over a byte range: each read first checks what is left and calls damaged when it is
// short, so nothing past the range is touched.
class Reader
{
public:
    Reader(const char* data, qsizetype length) : m_data(data), m_left(length) {}

    template <typename T> T get()
    {
        // With 3 bytes left, get<quint32> throws here rather than copying.
        if (m_left < qsizetype(sizeof(T))) damaged();
        T v;
        // memcpy rather than a pointer cast, because the cursor may sit at any byte offset.
        memcpy(&v, m_data, sizeof v);
        advance(sizeof v);
        return qFromLittleEndian(v);
    }
    QByteArray getBlock(quint32 maxBytes)
    {
        const quint32 length = get<quint32>();
        // The length is checked against both the caller's cap and the bytes left before the
        // QByteArray exists, so a damaged length allocates nothing.
        if (length > maxBytes || qsizetype(length) > m_left) damaged();
        QByteArray block(m_data, qsizetype(length));
        advance(length);
        return block;
    }
    QString getText(quint32 maxBytes)
    {
        const QByteArray utf8 = getBlock(maxBytes);
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(utf8);
        // Invalid UTF-8 refuses the file rather than loading text with replacement characters.
        if (decoder.hasError()) damaged();
        return text;
    }
    qsizetype left() const { return m_left; }

private:
    void advance(qsizetype n)
    {
        m_data += n;
        m_left -= n;
    }

    const char* m_data;
    qsizetype m_left;
};

} // namespace

// Saves the columns and every slot not marked in m_deleted, in slot order; the view's filter and
// sort play no part.
QByteArray RecordSet::toBytes() const
{
    Writer w;
    w.bytes().append(Magic, 4);
    w.put(Version);
    w.put(quint16(0));
    w.put(quint32(m_columns.size()));
    for (const Column& c : m_columns) {
        w.put(quint8(c.type));
        w.put(qint32(c.size));
        w.putBlock(c.name.toUtf8());
    }
    // Rows without columns hold nothing worth keeping (and the reader refuses them).
    quint64 rows = 0;
    if (!m_columns.isEmpty()) {
        // For example, m_deleted {0, 1, 0} gives 2 rows.
        for (quint8 deleted : m_deleted)
            rows += deleted ? 0 : 1;
    }
    w.put(rows);
    // The rows > 0 guard skips the loop for a set without columns, matching the 0 just written.
    for (size_t slot = 0; rows > 0 && slot < m_deleted.size(); ++slot) {
        if (m_deleted[slot]) continue;
        const Value* row = rowValues(int(slot));
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const Value& v = row[c];
            // A null is the single byte 0 whatever the column's type; fromBytes reads the same
            // flag before each value.
            if (v.isNull()) {
                w.put(quint8(0));
                continue;
            }
            w.put(quint8(1));
            // The column's declared type, not the value's own kind, picks the encoding.
            switch (m_columns[c].type) {
            case ColumnType::Integer:
                w.put(v.toInt64());
                break;
            case ColumnType::Boolean:
                w.put(quint8(v.toBool() ? 1 : 0));
                break;
            case ColumnType::Decimal:
                w.put(v.toDecimal().raw());
                break;
            case ColumnType::Date:
                w.put(qint64(v.toDate().toJulianDay()));
                break;
            case ColumnType::Text:
                w.putBlock(v.toString().toUtf8());
                break;
            case ColumnType::Bytes:
                w.putBlock(v.toBytes());
                break;
            }
        }
    }
    // The CRC covers every byte written so far: header, columns and rows.
    const quint32 crc = crc32(w.bytes().constData(), w.bytes().size());
    w.put(crc);
    return std::move(w.bytes());
}

// Checks size and magic, then version, then the CRC before parsing, and builds a separate set that
// replaces *this only at the end, so any throw leaves the current data as it was.
void RecordSet::fromBytes(const QByteArray& bytes)
{
    // A file that is too short or has the wrong magic is reported as not this kind of file rather
    // than as damaged.
    if (bytes.size() < HeaderBytes + TrailerBytes || memcmp(bytes.constData(), Magic, 4) != 0)
        throw ServiceError(QStringLiteral("El archivo no es un archivo de registros de este sistema."));
    Reader header(bytes.constData() + 4, 4);
    const quint16 version = header.get<quint16>();
    // The version is checked before the CRC, so a file of another version gets the version
    // message.
    if (version != Version)
        throw ServiceError(
            QStringLiteral("El archivo de registros tiene la versión %1, que este sistema no sabe leer.")
                .arg(version));
    // For a 100-byte file, bytes 0–95 are checked and the CRC is read from bytes 96–99.
    const qsizetype bodyBytes = bytes.size() - TrailerBytes;
    if (crc32(bytes.constData(), bodyBytes) != Reader(bytes.constData() + bodyBytes, 4).get<quint32>())
        damaged();

    // The body reader stops before the trailer, so the CRC can never be parsed as data.
    Reader r(bytes.constData() + HeaderBytes, bodyBytes - HeaderBytes);
    const quint32 columnCount = r.get<quint32>();
    if (columnCount > MaxColumns) damaged();
    QList<Column> columns;
    for (quint32 i = 0; i < columnCount; ++i) {
        Column c;
        const quint8 type = r.get<quint8>();
        // Type bytes above ColumnType::Bytes are refused, so the cast below yields only values up
        // to that enumerator.
        if (type > quint8(ColumnType::Bytes)) damaged();
        c.type = ColumnType(type);
        c.size = r.get<qint32>();
        if (c.size < 0) damaged();
        c.name = r.getText(MaxNameBytes);
        if (c.name.isEmpty()) damaged();
        columns.append(c);
    }
    // The row count is bounded before anything is reserved: with 3 columns and 10 bytes left, more
    // than 3 rows is refused, and dividing avoids the overflow a multiplication could hit.
    const quint64 rows = r.get<quint64>();
    // Every value takes at least one byte.
    if (columnCount > 0 && rows > quint64(r.left()) / columnCount) damaged();
    // With no columns, no row can carry data, matching the 0 that toBytes writes.
    if (columnCount == 0 && rows > 0) damaged();

    RecordSet loaded(columns);
    loaded.reserve(qsizetype(rows));
    std::vector<Value> values;
    for (quint64 row = 0; row < rows; ++row) {
        values.clear();
        values.reserve(columnCount);
        for (const Column& c : std::as_const(columns)) {
            const quint8 present = r.get<quint8>();
            if (present > 1) damaged();
            if (!present) {
                values.emplace_back();
                continue;
            }
            switch (c.type) {
            case ColumnType::Integer:
                values.emplace_back(r.get<qint64>());
                break;
            case ColumnType::Boolean: {
                const quint8 b = r.get<quint8>();
                if (b > 1) damaged();
                values.emplace_back(b == 1);
                break;
            }
            case ColumnType::Decimal:
                values.emplace_back(Decimal4::fromRaw(r.get<qint64>()));
                break;
            case ColumnType::Date: {
                const QDate d = QDate::fromJulianDay(r.get<qint64>());
                if (!d.isValid()) damaged();
                values.emplace_back(d);
                break;
            }
            case ColumnType::Text:
                // Text and bytes are capped only by what is left, clamped to the u32 range.
                values.emplace_back(r.getText(quint32(std::min<qsizetype>(r.left(), 0xFFFFFFFF))));
                break;
            case ColumnType::Bytes:
                values.emplace_back(r.getBlock(quint32(std::min<qsizetype>(r.left(), 0xFFFFFFFF))));
                break;
            }
        }
        loaded.appendRow(std::move(values));
        // values was moved from, so it is given a known empty state before the next row.
        values = {};
    }
    // Bytes left over after the last row mean the counts and the content disagree, so the file is
    // refused even though its CRC matched.
    if (r.left() != 0) damaged();
    *this = std::move(loaded);
}

// QSaveFile replaces the existing file only when commit succeeds; a failed open, a short write or
// a failed commit throws with the file's error text.
void RecordSet::save(const QString& path) const
{
    const QByteArray bytes = toBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ServiceError(
            QStringLiteral("No se pudo guardar el archivo «%1»: %2.").arg(path, file.errorString()));
}

void RecordSet::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServiceError(
            QStringLiteral("No se pudo abrir el archivo «%1»: %2.").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the device's error state is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw ServiceError(
            QStringLiteral("No se pudo leer el archivo «%1»: %2.").arg(path, file.errorString()));
    fromBytes(bytes);
}
