/*
 * Makes long runs of text without blanks wrappable, and replays a recorded page's operations onto
 * a painter. paintReportPage goes through the ops in order and remembers the pen and font it last
 * set, so consecutive texts or lines skip repeated state changes. Fills and pictures leave that
 * tracking alone, because they do not use the pen or font.
 */
#include "ReportPage.h"

#include <QPainter>

QString breakableText(const QString& text)
{
    constexpr int Run = 30;
    QString out;
    out.reserve(text.size());
    int run = 0;
    for (const QChar c : text) {
        // The counter measures the length of the current run without a blank. A break goes in
        // before the 31st character and the count restarts at 1, so a 65-character word gets
        // breaks after its 30th and 60th characters.
        run = c.isSpace() ? 0 : run + 1;
        if (run > Run) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

void paintReportPage(QPainter& painter, const ReportPage& page, const QFont* fonts,
                     const ReportContext& context, double mm)
{
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * mm);
    // The painter's pen and font change only when they must: every change is a state change for the
    // paint engine (a PDF writes it out), and most texts of a page share one font.
    enum class Pen
    {
        Unknown,
        Line,
        Text
    } current = Pen::Unknown;
    int currentFont = -1;
    for (const ReportOp& op : page) {
        switch (op.kind) {
        case ReportOp::Line:
            if (current != Pen::Line) painter.setPen(pen);
            current = Pen::Line;
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case ReportOp::Fill:
            // A fill uses the same value for red, green and blue, so flags 230 paint a light grey.
            painter.fillRect(op.rect, QColor(op.flags, op.flags, op.flags));
            break;
        case ReportOp::Picture: {
            // The image is fitted into the rect keeping its aspect ratio and always sits at the
            // rect's top. Only the horizontal alignment moves it across the spare width: a rect
            // 100 wide with an image scaled to 60 gives room 40, so centred means x 20 and right
            // means x 40.
            const QSizeF size = QSizeF(op.image.size()).scaled(op.rect.size(), Qt::KeepAspectRatio);
            const double room = op.rect.width() - size.width();
            const double x = (op.flags & Qt::AlignHCenter) ? room / 2
                             : (op.flags & Qt::AlignRight) ? room
                                                           : 0;
            painter.drawImage(QRectF(op.rect.topLeft() + QPointF(x, 0), size), op.image);
            break;
        }
        case ReportOp::Text:
            if (current != Pen::Text) painter.setPen(Qt::black);
            current = Pen::Text;
            // op.font is used directly as an index into fonts.
            if (currentFont != op.font) painter.setFont(fonts[op.font]);
            currentFont = op.font;
            // A formula is evaluated now, with this page's context, instead of using the recorded
            // text.
            painter.drawText(op.rect, op.flags, op.formula ? op.formula->evaluateText(context) : op.text);
            break;
        }
    }
}
