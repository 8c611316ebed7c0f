#pragma once
// ReportRenderer: lays a report out in pages and paints it with QPainter on a paged device (a
// QPdfWriter, a QPrinter, the printer of a preview).
//
// Two passes: the first measures every band with the device's font metrics and counts the pages (it makes
// no texts and decodes no pictures); the second lays the pages out again one at a time, each painted as
// soon as it is laid out and then dropped, so memory stays flat however many pages there are. Texts that
// depend on the page (the page footer's "Página N de M") are evaluated when the page is painted, when the
// page count is known. A preview lays out only the page it shows (the pages before it measured only).
// Every page carries the company header (logo from table "LogoTipo", parameters NombreCompañia and
// Departamento, the ISO key, the title) and the footer; the header fields print on the first page only;
// column captions repeat on every page a table continues on. A row never splits across pages.
//
// Cost: linear in rows × columns; a wrapped cell costs one text measurement, a text that may not fit its
// cell one more. Problems met (formulas that fail) are collected in problems(); rendering itself never
// throws for bad data.

#include "ReportData.h"
#include "ReportLayout.h"

#include <QHash>
#include <QStringList>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

class ReportRenderer
{
public:
    ReportRenderer(const ReportLayout& layout, const ReportData& data);

    // Applies the layout's page set-up to `device` (call before painting starts).
    void setUpPage(QPagedPaintDevice& device) const;
    // Paints the whole report; returns the number of pages, or 0 when the device could not be painted on.
    int render(QPagedPaintDevice& device);
    // The number of pages the report takes on `device` (nothing painted).
    int countPages(QPaintDevice& device) const;
    // Paints page `number` (from 1) of `pageCount` alone with `painter`, laid out for `layoutDevice`
    // (whose page set-up and resolution give the measures; the painter scales them to its own device).
    void paintPage(int number, int pageCount, QPaintDevice& layoutDevice, QPainter& painter);

    int pageCount() const { return m_pageCount; }
    const QStringList& problems() const { return m_problems; }

private:
    const ReportLayout& m_layout;
    const ReportData& m_data;
    int m_pageCount = 0;
    QStringList m_problems;
    mutable QHash<QString, double> m_heights; // wrapped texts measured, shared by the passes
};
