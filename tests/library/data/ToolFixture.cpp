/*
 * Builds the five-row table the header shows, appending rows in ID order so the order of addition
 * is 1 to 5, and lists the view's IDs for assertions.
 */
#include "ToolFixture.h"

RecordSet toolSet()
{
    RecordSet set({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                   {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                   {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
                   {QStringLiteral("FECHA"), ColumnType::Date, 0},
                   {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                   {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}});
    // The parse result is dereferenced without a check, so every literal passed in must parse.
    auto dec = [](const char* text) { return Value(*Decimal4::parse(QString::fromLatin1(text))); };
    set.appendRow({qint64(1), u"T-001", u"Ñandú de acero", dec("150.5"), QDate(2024, 1, 10), true, Value()});
    set.appendRow({qint64(2), u"t-002", u"nandu", dec("100"), QDate(2024, 2, 1), false, qint64(7)});
    set.appendRow({qint64(3), u"T-003", u"Martillo", dec("99.9999"), Value(), true, qint64(3)});
    set.appendRow({qint64(4), u"O'BRIEN", u"ÁNGULO", Value(), QDate(2023, 12, 31), Value(), Value()});
    set.appendRow({qint64(5), u"T-005", u"martillo", dec("0"), QDate(2024, 1, 10), false, qint64(5)});
    return set;
}

std::string ids(const RecordSet& set)
{
    const int column = set.fieldIndex(u"ID_HERRAMIENTA");
    std::string out;
    // recordCount and valueAt both use the sorted and filtered view, so the string follows its
    // order, not the order of addition.
    for (int r = 0; r < set.recordCount(); ++r) {
        if (r) out += ' ';
        out += std::to_string(set.valueAt(r, column).toInt64());
    }
    return out;
}
