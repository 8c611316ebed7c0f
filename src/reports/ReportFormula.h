#pragma once
// ReportFormula: one expression of the report language, parsed once and evaluated for every row.
//
// The language is the one the screens write their formula texts in, and the one report files use for
// every value they print:
//
//   expr     := IF expr THEN expr [ELSE expr] | or
//   or       := and { OR and }            and := not { AND not }        not := NOT not | compare
//   compare  := sum [ (= | <> | < | > | <= | >=) sum ]
//   sum      := product { (+ | - | &) product }    product := unary { (* | /) unary }
//   unary    := - unary | primary
//   primary  := number | 'text' | "text" | {table.FIELD} | {?parameter} | {@formula}
//             | PageNumber | TotalPageCount | CurrentDate | TRUE | FALSE
//             | name '(' expr { , expr } ')' | '(' expr ')'
//
// Keywords and function names ignore case. A quote inside a text literal is doubled. `+` joins texts
// when either side is a text (a number or date joins as its text) and adds numbers otherwise; `&`
// always joins. Numbers are exact (Decimal4). Functions: totext(value[, decimals]), trim, upper, lower,
// len. Comparisons of texts are exact; a comparison with NULL is false.
//
// parse() never throws: a text that does not parse gives a formula whose evaluate() answers the error
// mark, with error() saying why and where. Evaluation never throws either: a field the data lacks, a
// division by zero or a formula that refers to itself gives the error mark and calls the context's
// problem(). Costs: parse is linear in the text; evaluate walks a small tree with no allocation beyond
// the texts it builds.

#include "Value.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

// What a formula reads while it is evaluated: fields of the current rows, named values, page numbers.
class FormulaContext
{
public:
    virtual ~FormulaContext() = default;
    // {table.FIELD}: the value, or nullopt when the table or field does not exist.
    virtual std::optional<Value> field(QStringView table, QStringView name) const = 0;
    // {?name}: a parameter's value; NULL when it was never set.
    virtual Value parameter(QStringView name) const = 0;
    // {@name}: another formula's value; NULL when it was never set.
    virtual Value formula(QStringView name) const = 0;
    virtual int pageNumber() const { return 1; }
    virtual int totalPageCount() const { return 1; }
    // Told about every evaluation error (once per formula text is the caller's business).
    virtual void problem(const QString& formulaText, const QString& description) const = 0;
};

class ReportFormula
{
public:
    // What an unparsable or failing formula prints in its place.
    static QString errorMark() { return QStringLiteral("#ERROR"); }

    ReportFormula(); // the empty formula: NULL
    static ReportFormula parse(const QString& text);

    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; } // "posición 12: se esperaba THEN"
    const QString& text() const { return m_text; }
    bool isEmpty() const { return !m_nodes && isValid(); }
    // True when the value depends on the page (PageNumber, TotalPageCount) or on another formula.
    bool dependsOnPage() const { return m_pageDependent; }
    // The field when the whole formula is one {table.FIELD}: ("dao", "FECHA"); empty otherwise.
    QString singleField() const;

    Value evaluate(const FormulaContext& context) const;
    // evaluate() shown as text: dates dd/MM/yyyy, numbers in their shortest exact form, booleans
    // "Sí"/"No", NULL empty.
    QString evaluateText(const FormulaContext& context) const;

    struct Node;

private:
    friend class FormulaParser;
    QString m_text;
    QString m_error;
    bool m_pageDependent = false;
    std::shared_ptr<const std::vector<Node>> m_nodes; // node 0 is the root; null when empty or invalid
};

// A value as reports show it when no format is given.
QString reportText(const Value& value);
