#pragma once
// Value: one field of a record set row, and one bound parameter of a statement.
//
// The kinds are the record set's value types: keys and counters as qint64, booleans as bool (stored by
// the database as 0 / -1), money and quantities as Decimal4, dates as QDate (date only), texts as
// QString, pictures as QByteArray, and NULL. Conversions (`toInt64`, `toDecimal` …) are lenient in the
// way a screen expects ("12" reads as 12, a true boolean as -1) and never throw; `coerced` converts to a
// column's type for storing and says when it cannot.

#include "Decimal4.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <variant>

enum class ColumnType : quint8
{
    Integer,
    Boolean,
    Decimal,
    Date,
    Text,
    Bytes
};

// A YYYY-MM-DD date (anything after the tenth character is ignored, as a time of day); an invalid date
// for anything else. Parsed by hand: the back ends call it once per date cell.
QDate isoDateFromText(const char* text, qsizetype length);

// Name of the type as used in messages and files: "integer", "boolean", "decimal", "date", "text", "bytes".
QString columnTypeName(ColumnType type);

class Value
{
public:
    enum class Kind : quint8
    {
        Null,
        Integer,
        Boolean,
        Decimal,
        Date,
        Text,
        Bytes
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(bool v) : m_data(v) {}
    Value(Decimal4 v) : m_data(v) {}
    Value(QDate v)
    {
        if (v.isValid()) m_data = v;
    }
    Value(const QString& v) : m_data(v) {}
    Value(QString&& v) : m_data(std::move(v)) {}
    Value(const char16_t* v) : m_data(QString::fromUtf16(v)) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : m_data(v) {}

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return m_data.index() == 0; }

    // Lenient readers: NULL reads as 0, false, an invalid date, an empty text.
    qint64 toInt64() const;
    bool toBool() const;
    Decimal4 toDecimal() const;
    QDate toDate() const;
    QString toString() const; // dates as YYYY-MM-DD, decimals in their shortest exact form, true as "-1"
    QByteArray toBytes() const;

    // The value converted to `type` for storing in such a column; nullopt when it does not convert
    // (text "abc" into an integer column). NULL stays NULL.
    std::optional<Value> coerced(ColumnType type) const;

    // Same kind and same content (no cross-kind equality; the condition rules live in Condition).
    bool operator==(const Value& other) const { return m_data == other.m_data; }

    template <typename T> const T* get() const { return std::get_if<T>(&m_data); }

private:
    std::variant<std::monostate, qint64, bool, Decimal4, QDate, QString, QByteArray> m_data;
};
