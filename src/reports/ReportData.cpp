/*
 * Answers a formula's reads against the report data: tables are found by lower-cased name, fields
 * are read at the context's current row, and parameters and formulas are read by name. Each
 * distinct problem line is kept once, in the order met.
 */
#include "ReportData.h"

const RecordSet* ReportData::table(const QString& name) const
{
    auto it = tables.constFind(name.toLower());
    return it == tables.constEnd() ? nullptr : it.value().get();
}

std::optional<Value> ReportContext::field(QStringView table, QStringView name) const
{
    const RecordSet* set = m_data.table(table.toString());
    if (!set) return std::nullopt;
    const int column = set->fieldIndex(name);
    if (column < 0) return std::nullopt;
    // A table never given a row reads row 0. A position outside the table gives NULL rather than
    // nullopt, so no missing-field error follows.
    const int row = m_rows.value(table.toString().toLower(), 0);
    if (row < 0 || row >= set->recordCount()) return Value();
    return set->valueAt(row, column);
}

Value ReportContext::parameter(QStringView name) const
{
    return m_data.parameters.value(name.toString().toLower());
}

Value ReportContext::formula(QStringView name) const
{
    auto it = m_data.formulas.constFind(name.toString().toLower());
    if (it == m_data.formulas.constEnd()) return Value();
    // A formula that reaches itself again would never end; 20 levels is far beyond any real report.
    if (m_depth > 20) {
        problem(it->text(), QStringLiteral("la fórmula {@%1} se usa a sí misma").arg(name));
        return Value(ReportFormula::errorMark());
    }
    ++m_depth;
    const Value v = it->evaluate(*this);
    --m_depth;
    return v;
}

void ReportContext::problem(const QString& formulaText, const QString& description) const
{
    const QString line = QStringLiteral("%1 — %2").arg(formulaText.simplified(), description);
    // The key joins the formula text and the description, so a failure repeated on every row is
    // listed once.
    if (m_seen.contains(line)) return;
    m_seen.insert(line);
    m_problems.append(line);
}
