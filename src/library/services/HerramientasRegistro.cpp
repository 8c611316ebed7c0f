/*
 * Wraps the editor's current row and turns its fields into checked values. value() tells a missing
 * field (nullopt) from a NULL one, and text, optionalKey and flag build on that difference.
 */
#include "HerramientasRegistro.h"

#include "ServiceError.h"

HerramientasRegistro::HerramientasRegistro(const RecordSet& registro)
    : m_fila(registro, FilasRecibidas::Alcance::Actual)
{
    if (m_fila.isEmpty()) throw ServiceError(2115);
}

std::optional<Value> HerramientasRegistro::value(QStringView field) const
{
    const int column = m_fila.column(field);
    if (column < 0) return std::nullopt;
    return m_fila.value(0, column);
}

Value HerramientasRegistro::text(QStringView field, int maxLength, bool required, bool trim,
                                 TextoSeguro::Forma forma) const
{
    const std::optional<Value> v = value(field);
    if (!v || v->isNull()) {
        if (required) throw ServiceError(2102, {field.toString()});
        return Value();
    }
    // Normalising comes before trimming and the checks, so the blank and length rules judge the
    // text that is stored.
    QString s = TextoSeguro::normaliza(v->toString(), forma, field);
    if (trim) s = s.trimmed();
    // Blankness is tested on the trimmed text even without `trim`, so a text of only spaces is
    // refused when required.
    if (required && s.trimmed().isEmpty()) throw ServiceError(2102, {field.toString()});
    if (characterCount(s) > maxLength)
        throw ServiceError(2103, {field.toString(), QString::number(maxLength)});
    return Value(std::move(s));
}

Value HerramientasRegistro::optionalKey(QStringView field) const
{
    const std::optional<Value> v = value(field);
    if (!v || v->isNull()) return Value();
    const qint64 key = v->toInt64();
    // Example: the editors' -1 or a 0 gives NULL; 7 gives 7.
    return key > 0 ? Value(key) : Value();
}

bool HerramientasRegistro::flag(QStringView field, bool absent) const
{
    const std::optional<Value> v = value(field);
    if (!v) return absent;
    return v->toBool();
}

int characterCount(QStringView text)
{
    int count = 0;
    // A surrogate pair counts once, through its high half, so a character outside the BMP counts 1
    // instead of the 2 UTF-16 units QString::size reports.
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++count;
    return count;
}
