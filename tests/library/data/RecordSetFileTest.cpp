/*
 * Exercises RecordSet's binary form. toBytes with fromBytes, and save with open, must keep
 * columns, types, sizes and values. fromBytes must refuse every truncated, bit-flipped, foreign or
 * forged input with a ServiceError and leave the target set as it was. describe turns a set into
 * one comparable string of columns, value kinds and dumped values. crc32 and forged rebuild the
 * trailing checksum after an edit, so the checks behind the checksum are reached.
 */
#include "RecordSet.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "ToolFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A set with every type, NULLs, an empty text (not NULL), bytes with zeros and text beyond the BMP.
RecordSet everyKind()
{
    // Text keeps its declared size 20 through the round trip, since describe includes the size.
    // The last column's name is not ASCII.
    RecordSet set({{QStringLiteral("N"), ColumnType::Integer, 0},
                   {QStringLiteral("B"), ColumnType::Boolean, 0},
                   {QStringLiteral("D"), ColumnType::Decimal, 0},
                   {QStringLiteral("F"), ColumnType::Date, 0},
                   {QStringLiteral("T"), ColumnType::Text, 20},
                   {QStringLiteral("Ñ"), ColumnType::Bytes, 0}});
    set.appendRow({qint64(-9007199254740993), true, Decimal4::fromRaw(-1), QDate(1, 1, 1), u"Ñandú 😀",
                   QByteArray("\0\x01\xff", 3)});
    // The second row has an empty text and empty bytes, which must stay apart from the NULLs in
    // the third row.
    set.appendRow({Value(), false, Value(), QDate(9999, 12, 31), u"", QByteArray()});
    set.appendRow({qint64(0), Value(), Decimal4::fromInt(123456789), Value(), Value(), Value()});
    return set;
}

std::string describe(const RecordSet& set)
{
    std::string columns;
    for (const Column& c : set.columns())
        columns += c.name.toStdString() + ":" + columnTypeName(c.type).toStdString() + ":" +
                   std::to_string(c.size) + " ";
    std::string kinds;
    for (int r = 0; r < set.recordCount(); ++r)
        for (int c = 0; c < set.columnCount(); ++c)
            kinds += char('0' + int(set.valueAt(r, c).kind()));
    return columns + "/ " + kinds + " / " + dump(set);
}

quint32 crc32(const QByteArray& bytes)
{
    // Bitwise reflected CRC-32: the register starts at all ones and is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// `bytes` with its body changed by `edit` and the checksum made right again, as a forger would.
QByteArray forged(QByteArray bytes, const std::function<void(QByteArray&)>& edit)
{
    // Drops the four-byte checksum that ends the file.
    bytes.chop(4);
    edit(bytes);
    // Stored little-endian, the byte order the file uses.
    const quint32 crc = qToLittleEndian(crc32(bytes));
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    return bytes;
}

std::string readError(RecordSet& set, const QByteArray& bytes)
{
    try {
        set.fromBytes(bytes);
    } catch (const ServiceError& e) {
        return e.text().toStdString();
    }
    // Returned when fromBytes accepted the input.
    return "read";
}

TEST(RecordSetFile, RoundTripKeepsColumnsTypesAndValues)
{
    const RecordSet original = everyKind();
    RecordSet read = toolSet();
    // The filter is set beforehand so the test can show that fromBytes clears it and returns to
    // position 0.
    read.setFilter(QStringLiteral("ID_HERRAMIENTA = 1"));
    read.fromBytes(original.toBytes());
    EXPECT_EQ(describe(read), describe(original));
    EXPECT_TRUE(read.filter().isEmpty());
    EXPECT_EQ(read.absolutePosition(), 0);
    EXPECT_EQ(read.valueAt(0, 5).toBytes(), QByteArray("\0\x01\xff", 3));
}

TEST(RecordSetFile, EmptySetsRoundTrip)
{
    RecordSet noColumns;
    // One row with no columns is written, yet zero records must come back.
    noColumns.appendRow({});
    RecordSet read = toolSet();
    read.fromBytes(noColumns.toBytes());
    EXPECT_EQ(read.columnCount(), 0);
    EXPECT_EQ(read.recordCount(), 0);

    // Fixture columns with no rows: the columns survive, and the set is at both BOF and EOF.
    read.fromBytes(RecordSet(toolSet().columns()).toBytes());
    EXPECT_EQ(read.columns(), toolSet().columns());
    EXPECT_TRUE(read.isBof() && read.isEof());
}

TEST(RecordSetFile, KeepsEveryRowButNotViewOrDeletedRows)
{
    RecordSet set = toolSet();
    // Position 1 is the second row, so id 2 is deleted. The sort and filter are not saved, which
    // is why 4 and 5 come back, in id order.
    set.setAbsolutePosition(1);
    set.deleteRecord();
    set.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    set.setFilter(QStringLiteral("SERIE = TRUE"));
    RecordSet read;
    read.fromBytes(set.toBytes());
    EXPECT_EQ(ids(read), "1 3 4 5");
}

TEST(RecordSetFile, SaveAndOpenAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("permisos.dat"));
    everyKind().save(path);
    RecordSet read;
    read.open(path);
    EXPECT_EQ(describe(read), describe(everyKind()));

    const QString missing = dir.filePath(QStringLiteral("no-such.dat"));
    // The message must name the missing path, and the set must keep what it held before.
    try {
        read.open(missing);
        FAIL();
    } catch (const ServiceError& e) {
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
    }
    EXPECT_EQ(describe(read), describe(everyKind()));
}

TEST(RecordSetFile, EveryTruncationIsRefusedAndLeavesTheSetUnchanged)
{
    const QByteArray bytes = everyKind().toBytes();
    RecordSet set = toolSet();
    set.setAbsolutePosition(2);
    const std::string before = describe(set);
    // Every prefix is tried, the empty one included. The set stays as it was, and the current
    // record is still id 3.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(readError(set, bytes.left(length)), "read") << length;
        ASSERT_EQ(describe(set), before) << length;
    }
    EXPECT_EQ(set.value(u"ID_HERRAMIENTA").toInt64(), 3);
}

TEST(RecordSetFile, EveryFlippedBitIsRefused)
{
    const QByteArray bytes = everyKind().toBytes();
    RecordSet set = toolSet();
    const std::string before = describe(set);
    // Each single-bit flip, whether in the header, the body or the checksum, must be refused.
    // CRC-32 catches any single-bit error.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray damaged = bytes;
            damaged[i] = char(damaged[i] ^ (1 << bit));
            EXPECT_NE(readError(set, damaged), "read") << i << ":" << bit;
        }
    }
    EXPECT_EQ(describe(set), before);
}

TEST(RecordSetFile, ForeignAndNewerFilesSaySo)
{
    RecordSet set = toolSet();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "no es un archivo de registros"},
        {"zip", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "no es un archivo de registros"},
        {"text", QByteArray("ID_HERRAMIENTA;DESCRIPCION\n1;Martillo\n"), "no es un archivo de registros"},
        {"newerVersion", forged(everyKind().toBytes(), [](QByteArray& b) { b[4] = 2; }),
         "tiene la versión 2"},
        {"trailingGarbage", everyKind().toBytes() + "x", "dañado"},
    };
    // newerVersion sets header byte 4 to 2 and rebuilds the checksum, so only the version check
    // can refuse it. One extra trailing byte is reported as damage.
    for (const Case& c : cases)
        EXPECT_TRUE(readError(set, c.bytes).find(c.message) != std::string::npos) << c.name;
}

// Lengths are bounded by what is left in the file, even when the checksum is right.
TEST(RecordSetFile, ForgedLengthsAreRefusedWithoutAllocating)
{
    RecordSet small({{QStringLiteral("T"), ColumnType::Text, 0}});
    small.appendRow({u"abc"});
    const QByteArray bytes = small.toBytes();
    // Layout: header 8, column count 4, type 1, size 4, name length 4, "T", row count 8, present 1, length 4.
    const qsizetype columnCountAt = 8, rowCountAt = 8 + 4 + 1 + 4 + 4 + 1, textLengthAt = rowCountAt + 8 + 1;
    // Little-endian writes at a byte offset, matching the file's byte order.
    auto setU32 = [](QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    auto setU64 = [](QByteArray& b, qsizetype at, quint64 v) { qToLittleEndian(v, b.data() + at); };

    RecordSet set = toolSet();
    const std::string before = describe(set);
    // The column count is at 8, the type at 12, the name length at 17, the row count at 22, the
    // NULL flag at 30, the text length at 31 and the text at 35. Each forgery keeps a valid
    // checksum, so huge counts must be refused against the bytes left instead of being allocated.
    // 0xC3 starts a two-byte UTF-8 sequence, but b follows it.
    const QByteArray forgeries[] = {
        forged(bytes, [&](QByteArray& b) { setU32(b, columnCountAt, 0xFFFFFFFF); }),
        forged(bytes,
               [&](QByteArray& b) { setU32(b, columnCountAt + 4 + 1 + 4, 0x7FFFFFFF); }), // name length
        forged(bytes, [&](QByteArray& b) { setU64(b, rowCountAt, quint64(1) << 60); }),
        forged(bytes, [&](QByteArray& b) { setU32(b, textLengthAt, 0xFFFFFFF0); }),
        forged(bytes, [&](QByteArray& b) { b[columnCountAt + 4] = 42; }),        // column type
        forged(bytes, [&](QByteArray& b) { b[rowCountAt + 8] = 7; }),            // NULL flag
        forged(bytes, [&](QByteArray& b) { b[textLengthAt + 4] = char(0xC3); }), // bad UTF-8
    };
    for (const QByteArray& f : forgeries) {
        // Every forgery is reported as damaged, and none changes the set.
        EXPECT_NE(readError(set, f).find("dañado"), std::string::npos);
        EXPECT_EQ(describe(set), before);
    }
}

} // namespace
