/*
 * Turns a report cell's Value into display text by its ReportFormat: dates as dd/MM/yyyy, currency
 * with a dollar sign and thousands commas, grouped quantities, whole integers and check marks.
 * Texts that parse as numbers are formatted as numbers, other texts fall back to reportText, and
 * the formula error mark passes through unchanged.
 */
#include "ReportCellFormat.h"

namespace ReportCellFormat {

QString grouped(const QString& plain)
{
    const bool negative = plain.startsWith(u'-');
    QString digits = negative ? plain.mid(1) : plain;
    const qsizetype dot = digits.indexOf(u'.');
    QString whole = dot < 0 ? digits : digits.left(dot);
    const QString rest = dot < 0 ? QString() : digits.mid(dot);
    // Commas go in from the right every three digits, so "1234567.5" becomes "1,234,567.5"; the
    // sign was split off first so only digits are counted.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

Decimal4 numberOf(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Decimal:
    case Value::Kind::Boolean:
        return value.toDecimal();
    case Value::Kind::Text:
        // An unparsable text counts as zero here; format calls readsAsNumber first, so it never
        // sends such a text.
        return Decimal4::parse(value.get<QString>()->trimmed()).value_or(Decimal4());
    default:
        return Decimal4();
    }
}

namespace {

bool readsAsNumber(const Value& v)
{
    if (v.kind() == Value::Kind::Text) return Decimal4::parse(v.get<QString>()->trimmed()).has_value();
    return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Decimal ||
           v.kind() == Value::Kind::Boolean;
}

QString dateText(const Value& value)
{
    QDate d = value.toDate();
    if (!d.isValid() && value.kind() == Value::Kind::Text) {
        const QString t = value.get<QString>()->trimmed();
        // Tries an ISO date at the start of the text, so a trailing time is ignored, then
        // day/month/year; a text that is neither is shown as it stands.
        d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) return t;
    }
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString format(const Value& value, ReportFormat format, bool asDate)
{
    if (value.isNull()) return {};
    if (value.kind() == Value::Kind::Text && *value.get<QString>() == ReportFormula::errorMark())
        return ReportFormula::errorMark();
    if (asDate || format == ReportFormat::Date) return dateText(value);
    switch (format) {
    case ReportFormat::Currency: {
        if (!readsAsNumber(value)) return reportText(value);
        const Decimal4 n = numberOf(value);
        // The sign is taken off before grouping and placed before the dollar sign, so a negative
        // amount prints as "-$" followed by the grouped figure.
        const QString text = grouped((n.isNegative() ? -n : n).toString(2));
        return (n.isNegative() ? QStringLiteral("-$") : QStringLiteral("$")) + text;
    }
    case ReportFormat::Quantity:
        return readsAsNumber(value) ? grouped(numberOf(value).toPlainString()) : reportText(value);
    case ReportFormat::Integer:
        return readsAsNumber(value) ? numberOf(value).toString(0) : reportText(value);
    case ReportFormat::Check:
        if (value.kind() == Value::Kind::Text) return reportText(value);
        // A non-text value prints "Sí" when true and stays blank when false; a text is shown as
        // written.
        return value.toBool() ? QStringLiteral("Sí") : QString();
    case ReportFormat::Image:
        return {};
    default:
        return reportText(value);
    }
}

} // namespace ReportCellFormat
