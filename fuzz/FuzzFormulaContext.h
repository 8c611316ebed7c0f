#pragma once
// FuzzFormulaContext: what the formula fuzz targets evaluate against — one row of the "dao" table with
// a value of every kind (NULL and the ends of the ranges included), parameters, other formulas (one of
// them failed) and page numbers. Problems are counted, never printed.

#include "ReportFormula.h"

class FuzzFormulaContext : public FormulaContext
{
public:
    std::optional<Value> field(QStringView table, QStringView name) const override;
    Value parameter(QStringView name) const override;
    Value formula(QStringView name) const override;
    int pageNumber() const override { return 3; }
    int totalPageCount() const override { return 12; }
    void problem(const QString& formulaText, const QString& description) const override;

    mutable int problems = 0;
};

// Evaluates `formula` as value and as text; evaluation must never throw (an escape is a finding).
void evaluateBoth(const ReportFormula& formula, const FuzzFormulaContext& context);
