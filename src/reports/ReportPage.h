#pragma once
// ReportPage: what one laid-out page draws — texts, lines, shaded bands, pictures — recorded by the
// renderer's first pass and painted by its second. A text may carry a formula instead of its text, for
// what depends on the page number and count; it is evaluated when the page is painted.

#include "ReportData.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

class QFont;
class QPainter;

// The renderer's fonts, by role.
namespace ReportFont {
enum
{
    Body,
    Bold,
    Title,
    Company,
    Small,
    Caption,
    FontCount
};
} // namespace ReportFont

struct ReportOp
{
    enum Kind
    {
        Text,
        Line,
        Fill,
        Picture
    } kind = Text;
    QRectF rect; // device units; a line runs from the top-left to the bottom-right corner
    int font = ReportFont::Body;
    int flags = 0; // Qt alignment and text flags; a fill's grey level
    QString text;
    const ReportFormula* formula = nullptr; // evaluated when painting (page-dependent)
    QImage image;
};

using ReportPage = std::vector<ReportOp>;

// Word wrapping breaks only between words; a run of more than 30 characters without a blank (a pasted
// code, a long address) gets zero-width break points so it wraps inside its box instead of running off
// the page.
QString breakableText(const QString& text);

// Paints one page with `fonts` (indexed by ReportFont); page-dependent texts read `context`.
void paintReportPage(QPainter& painter, const ReportPage& page, const QFont* fonts,
                     const ReportContext& context, double mm);
