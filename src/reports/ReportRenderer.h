#pragma once
// ReportRenderer: lays a report out in pages and paints it with QPainter on a paged device (a
// QPdfWriter, a QPrinter, the printer of a preview).
//
// Two passes: the first measures every band with the device's font metrics and cuts the report into
// pages, recording what each page draws; the second paints the pages. Texts that depend on the page
// (the page footer's "Página N de M") are evaluated in the second pass, when the page count is known.
// Every page carries the company header (logo from table "LogoTipo", parameters NombreCompañia and
// Departamento, the ISO key, the title) and the footer; the header fields print on the first page only;
// column captions repeat on every page a table continues on. A row never splits across pages.
//
// Cost: linear in rows × columns; a wrapped cell costs one text measurement. Problems met (formulas
// that fail) are collected in problems(); rendering itself never throws for bad data.

#include "ReportData.h"
#include "ReportLayout.h"

#include <QStringList>

class QPagedPaintDevice;

class ReportRenderer
{
public:
    ReportRenderer(const ReportLayout& layout, const ReportData& data);

    // Applies the layout's page set-up to `device` (call before painting starts).
    void setUpPage(QPagedPaintDevice& device) const;
    // Paints the whole report; returns the number of pages, or 0 when the device could not be painted on.
    int render(QPagedPaintDevice& device);

    int pageCount() const { return m_pageCount; }
    const QStringList& problems() const { return m_problems; }

private:
    const ReportLayout& m_layout;
    const ReportData& m_data;
    int m_pageCount = 0;
    QStringList m_problems;
};
