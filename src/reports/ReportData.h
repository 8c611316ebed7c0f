#pragma once
// ReportData: what a report prints besides its layout — its data tables, named parameters and
// formulas, the fields shown as dates, the ISO key — and the formula context that reads them.
//
// Names are compared without regard to case (tables "dao", "IMAGEN", "LogoTipo"; parameters; formulas).
// The record sets are copies, owned here, so the screen that handed them over may go on using its own;
// they are held shared and never changed, so copying a ReportData (one per print) copies no rows.
// Problems met while evaluating (a field the data lacks, a formula that does not parse) are collected
// once each, in the order met, for the report object to show after printing.

#include "RecordSet.h"
#include "ReportFormula.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

struct ReportData
{
    QHash<QString, std::shared_ptr<const RecordSet>> tables; // by lower-case name
    QHash<QString, Value> parameters;                        // by lower-case name
    QHash<QString, ReportFormula> formulas;                  // by lower-case name
    QSet<QString> dateFields;                                // "dao.fecha": shown as dates
    QString isoKey;

    void addTable(const QString& name, const RecordSet& set)
    {
        tables.insert(name.toLower(), std::make_shared<const RecordSet>(set));
    }
    void addTable(const QString& name, RecordSet&& set)
    {
        tables.insert(name.toLower(), std::make_shared<const RecordSet>(std::move(set)));
    }
    void setParameter(const QString& name, const Value& v) { parameters.insert(name.toLower(), v); }
    void setFormula(const QString& name, const QString& text)
    {
        formulas.insert(name.toLower(), ReportFormula::parse(text));
    }
    const RecordSet* table(const QString& name) const;
};

// Evaluates formulas against ReportData: {table.FIELD} reads the table's current row (set with
// setRow; row 0 when none was set, NULL when the table has no such row).
class ReportContext : public FormulaContext
{
public:
    explicit ReportContext(const ReportData& data) : m_data(data) {}

    void setRow(const QString& table, int position) { m_rows.insert(table.toLower(), position); }
    void setPage(int number, int total)
    {
        m_page = number;
        m_total = total;
    }
    const QStringList& problems() const { return m_problems; }

    std::optional<Value> field(QStringView table, QStringView name) const override;
    Value parameter(QStringView name) const override;
    Value formula(QStringView name) const override;
    int pageNumber() const override { return m_page; }
    int totalPageCount() const override { return m_total; }
    void problem(const QString& formulaText, const QString& description) const override;

private:
    const ReportData& m_data;
    QHash<QString, int> m_rows;
    int m_page = 1;
    int m_total = 1;
    mutable int m_depth = 0; // formulas that refer to formulas
    mutable QStringList m_problems;
    mutable QSet<QString> m_seen;
};
