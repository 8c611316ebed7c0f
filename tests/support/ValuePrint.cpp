/*
 * Gives GoogleTest readable output for Value, Decimal4 and QString.
 */
#include "ValuePrint.h"

void PrintTo(const Value& value, std::ostream* os)
{
    // Indexed by the kind's integer value, so this order must follow Value::Kind. Null values
    // print the kind alone, and bytes print as hex.
    static const char* const kinds[] = {"Null", "Integer", "Boolean", "Decimal", "Date", "Text", "Bytes"};
    *os << kinds[int(value.kind())];
    if (value.isNull()) return;
    if (value.kind() == Value::Kind::Bytes)
        *os << '(' << value.toBytes().toHex().constData() << ')';
    else
        *os << '(' << value.toString().toStdString() << ')';
}

void PrintTo(const Decimal4& value, std::ostream* os)
{
    *os << value.toPlainString().toStdString();
}

void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}
