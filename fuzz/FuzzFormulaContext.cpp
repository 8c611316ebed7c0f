/*
 * Answers a formula's field, parameter and formula lookups from one case-insensitive table of
 * names. Problems are counted through a mutable counter, so a const context can still record them,
 * and evaluateBoth checks that value and text evaluation agree.
 */
#include "FuzzFormulaContext.h"

#include <limits>

namespace {

// NUMERO is a text of digits rather than a number, and the two decimals reach both ends of the raw
// range.
Value valueNamed(QStringView name)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    if (name.compare(u"TEXTO", Qt::CaseInsensitive) == 0) return Value(u"Ñandú 'x' \U0001F600");
    if (name.compare(u"NUMERO", Qt::CaseInsensitive) == 0) return Value(u"12.5");
    if (name.compare(u"COSTO", Qt::CaseInsensitive) == 0) return Value(Decimal4::fromRaw(1505000));
    if (name.compare(u"MAXIMO", Qt::CaseInsensitive) == 0) return Value(Decimal4::fromRaw(most));
    if (name.compare(u"MINIMO", Qt::CaseInsensitive) == 0) return Value(Decimal4::fromRaw(-most));
    if (name.compare(u"ENTERO", Qt::CaseInsensitive) == 0) return Value(most);
    if (name.compare(u"FECHA", Qt::CaseInsensitive) == 0) return Value(QDate(2024, 2, 29));
    if (name.compare(u"SERIE", Qt::CaseInsensitive) == 0) return Value(true);
    if (name.compare(u"IMAGEN", Qt::CaseInsensitive) == 0) return Value(QByteArray("\x89PNG"));
    if (name.compare(u"VACIO", Qt::CaseInsensitive) == 0) return Value(QString());
    return Value(); // NULO and the rest
}

} // namespace

std::optional<Value> FuzzFormulaContext::field(QStringView table, QStringView name) const
{
    // Only table dao exists, and FALTA is missing even there, so both the unknown-table and the
    // unknown-field paths run.
    if (table.compare(u"dao", Qt::CaseInsensitive) != 0) return std::nullopt;
    if (name.compare(u"FALTA", Qt::CaseInsensitive) == 0) return std::nullopt;
    return valueNamed(name);
}

Value FuzzFormulaContext::parameter(QStringView name) const
{
    return valueNamed(name);
}

Value FuzzFormulaContext::formula(QStringView name) const
{
    // fallida stands for a formula that has already failed, so its value is the error mark.
    if (name.compare(u"fallida", Qt::CaseInsensitive) == 0) return Value(ReportFormula::errorMark());
    return valueNamed(name);
}

void FuzzFormulaContext::problem(const QString&, const QString&) const
{
    ++problems;
}

void evaluateBoth(const ReportFormula& formula, const FuzzFormulaContext& context)
{
    const Value value = formula.evaluate(context);
    const QString text = formula.evaluateText(context);
    // singleField is called only so that its code runs on the same input.
    if (reportText(value) != text) __builtin_trap(); // evaluation depends on nothing but its context
    (void)formula.singleField();
}
