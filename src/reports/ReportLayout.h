#pragma once
// ReportLayout: what a report file says — page set-up, header, tables of rows with their columns,
// groups and totals, remarks, signature lines and page footer — parsed from our own text format.
//
// The format (version 1) is line-oriented so that a change reads well in a diff:
//
//   toolcrib-report 1                      first line: the format and its version
//   # a comment                            blank lines and '#' lines are skipped
//   [page]      size = letter | a4 | legal;  orientation = portrait | landscape;
//               margins = left top right bottom (mm);  font-size = points
//   [header]    title = text;  field = caption | formula   (shown under the title, first page only)
//   [table NAME]  one block of rows from the data table NAME ("dao" for the fixed reports):
//               title = text;  query = table name handed to the selection event (catalogue reports);
//               group = formula;  group-heading = formula;  total-label = text;  count = yes | no;
//               empty = text;  column = formula | caption | width [| align [| format [| option …]]]
//   [remarks]   text = caption | formula     (a paragraph, left out when the value is empty)
//   [signatures] signature = caption | formula   (a line to sign on, the formula's value above it)
//   [footer]    left = formula;  center = formula;  right = formula
//
// Column align: left, center, right. Format: text, date, currency, quantity, integer, check, image.
// Options: sum (summed per group and at the end), running (prints the running sum), wrap (wraps words
// instead of cutting the text). Widths are relative to each other. Values are formulas (ReportFormula):
// a formula that does not parse is kept and prints as the error mark; everything else that is wrong
// (unknown section or key, a bad number) makes parse() throw ServiceError 2502 with the line number.

#include "ReportFormula.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

enum class ReportFormat
{
    Text,
    Date,
    Currency,
    Quantity,
    Integer,
    Check,
    Image
};

struct ReportColumn
{
    ReportFormula value;
    QString caption;
    double width = 10;
    Qt::Alignment align = Qt::AlignLeft;
    ReportFormat format = ReportFormat::Text;
    bool sum = false;
    bool running = false;
    bool wrap = false;
};

struct ReportTable
{
    QString name; // the data table
    QString title;
    QString query; // catalogue reports: the table asked for through the selection event
    ReportFormula group;
    ReportFormula groupHeading;
    QString totalLabel;
    bool count = false;
    QString emptyText;
    QList<ReportColumn> columns;

    bool hasSums() const;
};

struct ReportLabeled
{
    QString caption;
    ReportFormula value;
};

struct ReportLayout
{
    static constexpr int FormatVersion = 1;

    QPageSize::PageSizeId pageSize = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12, 12, 12, 12}; // mm
    double fontSize = 8.5;

    QString title;
    QList<ReportLabeled> fields;
    QList<ReportTable> tables;
    QList<ReportLabeled> remarks;
    QList<ReportLabeled> signatures;
    ReportFormula footerLeft;
    ReportFormula footerCenter;
    ReportFormula footerRight;

    // Parses a report file's text; `source` names it in errors. Throws ServiceError 2502.
    static ReportLayout parse(const QString& text, const QString& source);

    // Every formula of the layout, for checking a file without printing it.
    QList<const ReportFormula*> formulas() const;
};
