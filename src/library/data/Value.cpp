/*
 * Converts Values between kinds. The to* methods are lenient and fall back to zero, false, an
 * empty text or an invalid date when a value does not convert, while coerced is strict: it gives
 * nullopt when a value cannot become the column's type without loss, and it turns a null or a
 * blank text into a null Value.
 */
#include "Value.h"

#include "Decimal4Checked.h"

QDate isoDateFromText(const char* s, qsizetype n)
{
    // Needs ten characters with dashes at offsets 4 and 7, and anything after them is ignored, so
    // a time following the date does not stop the parse.
    if (!s || n < 10 || s[4] != '-' || s[7] != '-') return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (s[i] < '0' || s[i] > '9') return {};
            parts[p] = parts[p] * 10 + (s[i] - '0');
        }
    // Digits that name no real day, such as month 13, give an invalid QDate, the same result as a
    // malformed text.
    return QDate(parts[0], parts[1], parts[2]);
}

QString columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return QStringLiteral("integer");
    case ColumnType::Boolean:
        return QStringLiteral("boolean");
    case ColumnType::Decimal:
        return QStringLiteral("decimal");
    case ColumnType::Date:
        return QStringLiteral("date");
    case ColumnType::Text:
        return QStringLiteral("text");
    case ColumnType::Bytes:
        return QStringLiteral("bytes");
    }
    return {};
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Integer:
        return *get<qint64>();
    case Kind::Boolean:
        // True is -1 here, as in toString and toDecimal, so the three conversions of a Boolean
        // agree.
        return *get<bool>() ? -1 : 0;
    case Kind::Decimal:
        // The value is rounded to a whole number, then its scaled raw integer is divided by the
        // scale.
        return get<Decimal4>()->rounded(0).raw() / Decimal4::Scale;
    case Kind::Text: {
        const auto d = Decimal4::parse(*get<QString>());
        // A text that Decimal4 cannot parse gives 0, so there is no way to tell it from "0".
        return d ? d->rounded(0).raw() / Decimal4::Scale : 0;
    }
    default:
        return 0;
    }
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Integer:
        return *get<qint64>() != 0;
    case Kind::Boolean:
        return *get<bool>();
    case Kind::Decimal:
        return !get<Decimal4>()->isZero();
    case Kind::Text: {
        const QString t = get<QString>()->trimmed();
        // Only "true" and "false" are words it knows, in any case; any other word fails the number
        // parse and is false.
        if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
        const auto d = Decimal4::parse(t);
        return d && !d->isZero();
    }
    default:
        return false;
    }
}

Decimal4 Value::toDecimal() const
{
    switch (kind()) {
    case Kind::Integer:
        return Decimal4Checked::fromInt(*get<qint64>())
            .value_or(Decimal4()); // beyond the range: 0, as for a text
    case Kind::Boolean:
        return Decimal4::fromInt(*get<bool>() ? -1 : 0);
    case Kind::Decimal:
        return *get<Decimal4>();
    case Kind::Text:
        return Decimal4::parse(*get<QString>()).value_or(Decimal4());
    default:
        return {};
    }
}

QDate Value::toDate() const
{
    if (const QDate* d = get<QDate>()) return *d;
    // Only trimmed ISO text is read; any other kind gives an invalid date.
    if (const QString* s = get<QString>()) return QDate::fromString(s->trimmed(), Qt::ISODate);
    return {};
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QString::number(*get<qint64>());
    case Kind::Boolean:
        return *get<bool>() ? QStringLiteral("-1") : QStringLiteral("0");
    case Kind::Decimal:
        return get<Decimal4>()->toPlainString();
    case Kind::Date:
        return get<QDate>()->toString(Qt::ISODate);
    case Kind::Text:
        return *get<QString>();
    case Kind::Bytes:
        // Bytes are decoded as UTF-8.
        return QString::fromUtf8(*get<QByteArray>());
    }
    return {};
}

QByteArray Value::toBytes() const
{
    if (const QByteArray* b = get<QByteArray>()) return *b;
    if (const QString* s = get<QString>()) return s->toUtf8();
    return {};
}

std::optional<Value> Value::coerced(ColumnType type) const
{
    // A null stays null whatever the target type.
    if (isNull()) return Value();
    switch (type) {
    case ColumnType::Integer:
        if (kind() == Kind::Integer) return *this;
        if (kind() == Kind::Boolean) return Value(toInt64());
        if (kind() == Kind::Decimal) {
            const Decimal4 d = *get<Decimal4>();
            // Only a whole decimal converts: 3.0000 gives 3, and 2.5 is refused.
            if (d.rounded(0) != d) return std::nullopt;
            return Value(d.raw() / Decimal4::Scale);
        }
        if (kind() == Kind::Text) {
            bool ok = false;
            // Only a plain integer text converts, so "12.0" is refused here although a Decimal
            // 12.0 is accepted above.
            const qint64 v = get<QString>()->trimmed().toLongLong(&ok);
            if (ok) return Value(v);
            if (get<QString>()->trimmed().isEmpty()) return Value();
        }
        return std::nullopt;
    case ColumnType::Boolean:
        if (kind() == Kind::Boolean) return *this;
        // Nonzero Integers and Decimals become true, zero becomes false.
        if (kind() == Kind::Integer || kind() == Kind::Decimal) return Value(toBool());
        if (kind() == Kind::Text) {
            const QString t = get<QString>()->trimmed();
            if (t.isEmpty()) return Value();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0) return Value(true);
            if (t.compare(u"false", Qt::CaseInsensitive) == 0) return Value(false);
            if (const auto d = Decimal4::parse(t)) return Value(!d->isZero());
        }
        return std::nullopt;
    case ColumnType::Decimal:
        if (kind() == Kind::Decimal) return *this;
        if (kind() == Kind::Boolean) return Value(toDecimal());
        if (kind() == Kind::Integer) {
            // An integer beyond Decimal4's range falls through to nullopt, unlike toDecimal, which
            // gives 0.
            if (const auto d = Decimal4Checked::fromInt(*get<qint64>())) return Value(*d);
        }
        if (kind() == Kind::Text) {
            if (get<QString>()->trimmed().isEmpty()) return Value();
            if (const auto d = Decimal4::parse(*get<QString>())) return Value(*d);
        }
        return std::nullopt;
    case ColumnType::Date:
        if (kind() == Kind::Date) return *this;
        if (kind() == Kind::Text) {
            if (get<QString>()->trimmed().isEmpty()) return Value();
            // Uses toDate, so only a trimmed ISO text becomes a date; any other text is refused.
            const QDate d = toDate();
            if (d.isValid()) return Value(d);
        }
        return std::nullopt;
    case ColumnType::Text:
        if (kind() == Kind::Text) return *this;
        // Bytes are refused as text even though toString would decode them.
        if (kind() == Kind::Bytes) return std::nullopt;
        return Value(toString());
    case ColumnType::Bytes:
        if (kind() == Kind::Bytes) return *this;
        // Text becomes its UTF-8 bytes.
        if (kind() == Kind::Text) return Value(toBytes());
        return std::nullopt;
    }
    return std::nullopt;
}
