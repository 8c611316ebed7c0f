/*
 * Lays a report out page by page in device units and hands each finished page, as a list of
 * drawing operations, to a callback that paints it. Paginator measures the page header and footer
 * once, then walks the header fields, each table, the remarks and the signatures, moving a
 * vertical cursor and starting a new page whenever a band would run into the footer. Only the
 * pages asked for keep their operations; the others are just measured. ReportRenderer runs it once
 * with no page recorded to count the pages, then again to paint every page or a single one. Both
 * runs share a cache of wrapped-text heights, and each run uses its own ReportContext for formulas
 * and problems.
 */
#include "ReportRenderer.h"

#include "ReportCellFormat.h"
#include "ReportPage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace ReportFont;
using namespace Qt::StringLiterals;

// Cuts the report into pages, one page at a time: each page, once laid out, goes to the sink and is
// dropped. Only the pages the caller asks for are recorded; the others are only measured (no texts made,
// no pictures decoded), which is what counting the pages costs. Every measure is in device units.
class Paginator
{
public:
    // Which pages to record: all, none (counting), or one (the others measured; stops after it).
    static constexpr int AllPages = -1;
    // NoPage never matches a page number, since numbering starts at 1, so nothing is recorded and
    // the run never stops early.
    static constexpr int NoPage = 0;
    using Sink = std::function<void(int number, const ReportPage& page)>;

    // Every measure comes from `device` at construction. `heights` belongs to the caller and
    // outlives the paginator, so what one run measures serves the next run.
    Paginator(const ReportLayout& layout, const ReportData& data, QPaintDevice& device,
              ReportContext& context, QHash<QString, double>& heights)
        : m_layout(layout), m_data(data), m_context(context), m_heights(heights)
    {
        // Device units per millimetre: at 300 logical dpi this is 300 / 25.4 ≈ 11.81, and every
        // later millimetre value is scaled by it.
        m_mm = device.logicalDpiY() / 25.4;
        m_width = device.width();
        m_height = device.height();
        const QString family = QStringLiteral("DejaVu Sans");
        const double base = layout.fontSize;
        // Point sizes per font slot, all derived from the layout's base size: with a base of 9 the
        // third slot gets 14 and the fourth 12.
        const double sizes[FontCount] = {base, base, base + 5, base + 3, base - 1, base - 0.5};
        for (int i = 0; i < FontCount; ++i) {
            m_fonts[i] = QFont(family);
            m_fonts[i].setPointSizeF(sizes[i]);
            m_fonts[i].setBold(i == Bold || i == Title || i == Company || i == Caption);
            m_metrics.emplace_back(m_fonts[i], &device);
            // Caches each plain character's advance per font, so surelyFits can add up widths
            // without asking the font metrics once per character.
            for (char16_t c = FirstPlain; c < EndPlain; ++c)
                m_advance[i][c - FirstPlain] = m_metrics.back().horizontalAdvance(QChar(c));
            // One line's height is measured the way wrappedHeight measures wrapped text, with a
            // wrapping bounding rectangle, so both kinds of height are on the same scale.
            m_oneLine[i] =
                m_metrics.back().boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::TextWordWrap, u"Ag"_s).height();
        }
        m_line = m_metrics[Body].height();
        m_pad = 0.6 * m_mm;
        m_hpad = 1.2 * m_mm; // keeps a right-aligned column off a left-aligned neighbour
    }

    const QFont* fonts() const { return m_fonts; }
    double mm() const { return m_mm; }

    // Lays the report out, handing `record` pages to `sink`; returns the pages laid out (all of them
    // unless it stopped after the one page asked for).
    int run(int record, const Sink& sink)
    {
        // The page to record and the sink must be set before the first newPage, because newPage
        // uses them to decide whether page 1 is recorded.
        m_record = record;
        m_sink = &sink;
        // The header and footer must be measured before the first page, because newPage places the
        // cursor below the header and bodyBottom subtracts the footer.
        measureHeader();
        newPage();
        fieldsBlock();
        for (const ReportTable& table : m_layout.tables) {
            // Once the requested page is finished nothing more is laid out, so a preview of page 3
            // costs three pages of layout.
            if (m_stopped) break;
            tableBlock(table);
        }
        // The last page is flushed here, because finishPage otherwise runs only when a following
        // page starts.
        if (!m_stopped) {
            remarksBlock();
            signaturesBlock();
            finishPage();
        }
        // After a stop this is the requested page's number; otherwise it is the total page count.
        return m_number;
    }

private:
    // --- pages ---
    double bodyBottom() const { return m_height - m_footerHeight; }

    void finishPage()
    {
        // The sink gets a reference and must use the page within the call, because the page is
        // cleared right after.
        if (m_recording) (*m_sink)(m_number, m_page);
        m_page.clear();
        // Only a positive page number can match, so AllPages and NoPage never stop the run.
        if (m_record == m_number) m_stopped = true;
    }

    void newPage()
    {
        // The previous page is flushed before the number moves on, so the sink receives it under
        // its own number.
        if (m_number > 0) finishPage();
        ++m_number;
        // This is decided before the header and footer are drawn, so their operations are kept
        // only on recorded pages.
        m_recording = m_record == AllPages || m_record == m_number;
        drawPageHeader();
        drawPageFooter();
        m_y = m_headerHeight;
        // A table that continues onto the new page gets its captions again at the top.
        if (m_table) captions(*m_table);
    }

    void ensure(double height)
    {
        // Breaks only when the page already holds something below the header and the repeated
        // captions, with +1 absorbing rounding. On an empty page ensure never breaks, so a band
        // taller than the body is laid out there instead of pushing from page to page.
        if (m_y + height > bodyBottom() && m_y > m_headerHeight + (m_table ? m_captionHeight : 0) + 1)
            newPage();
    }

    void add(ReportOp op)
    {
        // Operations on pages that are not recorded are dropped, so measuring keeps no drawing
        // data.
        if (m_recording) m_page.push_back(std::move(op));
    }

    // Latin letters and signs, which the report font draws itself: a text of them whose letters' widths
    // add up to clearly less than its box (kerning moves a letter by far less than the margin left)
    // surely fits on one line, and needs no measuring.
    static constexpr char16_t FirstPlain = 0x20;
    static constexpr char16_t EndPlain = 0x250;

    // Adds the cached advances against 95% of the box. For a 100-unit box the limit is 95; a
    // character outside the plain range, or a running sum above 95, gives false. An empty text
    // surely fits.
    bool surelyFits(int font, double width, const QString& value) const
    {
        const double limit = width * 0.95;
        double sum = 0;
        for (const QChar c : value) {
            if (c.unicode() < FirstPlain || c.unicode() >= EndPlain) return false;
            sum += m_advance[font][c.unicode() - FirstPlain];
            if (sum > limit) return false;
        }
        return true;
    }

    // A text that could be wider than its box is cut with an ellipsis; one that surely fits is kept as it
    // is.
    void text(const QRectF& rect, int font, int flags, const QString& value)
    {
        // On a measured page no text is built, which keeps counting cheap.
        if (!m_recording) return;
        ReportOp op;
        op.rect = rect;
        op.font = font;
        op.flags = flags;
        // Wrapped text is passed through breakableText and left to the painter to wrap inside the
        // rectangle. Single-line text is elided only when the quick width check cannot rule out
        // overflow.
        if (flags & Qt::TextWordWrap)
            op.text = breakableText(value);
        else if (surelyFits(font, rect.width(), value))
            op.text = value;
        else
            op.text = m_metrics[font].elidedText(value, Qt::ElideRight, rect.width());
        add(std::move(op));
    }

    void line(double x1, double y, double x2)
    {
        if (!m_recording) return;
        ReportOp op;
        op.kind = ReportOp::Line;
        op.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
        add(std::move(op));
    }

    void fill(const QRectF& rect, int shade)
    {
        if (!m_recording) return;
        ReportOp op;
        op.kind = ReportOp::Fill;
        op.rect = rect;
        op.flags = shade;
        add(std::move(op));
    }

    double wrappedHeight(int font, double width, const QString& value) const
    {
        // An empty value still takes one line, so an empty wrapped cell keeps the normal row
        // height.
        if (value.isEmpty()) return m_metrics[font].height();
        if (surelyFits(font, width, value)) return m_oneLine[font];
        // Texts repeat (a description on many rows, a row measured for counting and again for drawing).
        const QString key = value + QChar(u'\0') + QString::number(font) + u'|' + QString::number(width);
        auto known = m_heights.constFind(key);
        if (known != m_heights.constEnd()) return *known;
        const double height =
            m_metrics[font]
                .boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, breakableText(value))
                .height();
        // Once the cache holds MaxKnownHeights entries, heights are still measured but no longer
        // stored, so the cache's memory stays bounded.
        if (m_heights.size() < MaxKnownHeights) m_heights.insert(key, height);
        return height;
    }

    QString eval(const ReportFormula& f) const { return f.evaluateText(m_context); }

    // --- page header and footer ---
    void measureHeader()
    {
        // The logo is the first record's IMAGEN field in table LogoTipo. If the table, the column
        // or a record is missing, or the bytes do not decode, m_logo stays null and no room is
        // reserved for it.
        if (const RecordSet* logo = m_data.table(QStringLiteral("LogoTipo"))) {
            const int column = logo->fieldIndex(u"IMAGEN");
            if (column >= 0 && logo->recordCount() > 0)
                m_logo = QImage::fromData(logo->valueAt(0, column).toBytes());
        }
        m_company = reportText(m_data.parameters.value(QStringLiteral("nombrecompañia")));
        m_department = reportText(m_data.parameters.value(QStringLiteral("departamento")));
        // The company name takes the middle of the header and a second line when it needs one.
        m_sideWidth = qMax(m_logo.isNull() ? 0.0 : 34 * m_mm, m_data.isoKey.isEmpty() ? 0.0 : 36 * m_mm);
        // Capped at two Company lines plus one unit of slack, so a long name cannot make the
        // header grow without limit.
        m_companyHeight = qMin(wrappedHeight(Company, m_width - 2 * m_sideWidth, m_company),
                               2 * m_metrics[Company].height() + 1);
        const double top =
            qMax(m_companyHeight + m_metrics[Body].height(), m_logo.isNull() ? 0.0 : 16 * m_mm);
        m_titleTop = top + 2 * m_mm;
        // The header ends 4 mm below the title; the separating rule is drawn 2 mm above that end.
        m_headerHeight = m_titleTop + m_metrics[Title].height() + 4 * m_mm;
        // The footer takes one small line plus 3 mm, and bodyBottom keeps content out of it.
        m_footerHeight = m_metrics[Small].height() + 3 * m_mm;
    }

    void drawPageHeader()
    {
        if (!m_logo.isNull()) {
            ReportOp op;
            op.kind = ReportOp::Picture;
            op.image = m_logo;
            // The logo's box is a fixed 34 × 16 mm at the top left, the same room measureHeader
            // reserved for it.
            op.rect = QRectF(0, 0, 34 * m_mm, 16 * m_mm);
            add(std::move(op));
        }
        const double middle = m_width - 2 * m_sideWidth;
        text(QRectF(m_sideWidth, 0, middle, m_companyHeight), Company,
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_company);
        text(QRectF(m_sideWidth, m_companyHeight, middle, m_line), Body, Qt::AlignHCenter | Qt::AlignTop,
             m_department);
        if (!m_data.isoKey.isEmpty())
            text(QRectF(m_width - 36 * m_mm, 0, 36 * m_mm, m_metrics[Small].height() * 2), Small,
                 Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, m_data.isoKey);
        text(QRectF(0, m_titleTop, m_width, m_metrics[Title].height()), Title,
             Qt::AlignHCenter | Qt::AlignTop, m_layout.title);
        line(0, m_headerHeight - 2 * m_mm, m_width);
    }

    void drawPageFooter()
    {
        const double top = m_height - m_metrics[Small].height();
        line(0, top - 1.5 * m_mm, m_width);
        const struct
        {
            const ReportFormula* f;
            int align;
        } parts[] = {{&m_layout.footerLeft, Qt::AlignLeft},
                     {&m_layout.footerCenter, Qt::AlignHCenter},
                     {&m_layout.footerRight, Qt::AlignRight}};
        // The three parts share the full-width rectangle and differ only in alignment; empty
        // formulas are skipped.
        for (const auto& part : parts) {
            if (part.f->isEmpty()) continue;
            ReportOp op;
            op.rect = QRectF(0, top, m_width, m_metrics[Small].height());
            op.font = Small;
            op.flags = part.align | Qt::AlignVCenter;
            // The operation keeps the formula itself rather than its text. The sink sets the page
            // number and page count on the context before it paints.
            op.formula = part.f;
            add(std::move(op));
        }
    }

    // --- bands ---
    void fieldsBlock()
    {
        if (m_layout.fields.isEmpty()) return;
        const double half = m_width / 2;
        // All captions share one width. It is at least 20 mm and wide enough for the widest bold
        // caption with its colon plus 2 mm, but never more than a quarter of the page.
        double captionWidth = 20 * m_mm;
        for (const ReportLabeled& f : m_layout.fields)
            captionWidth = qMax(captionWidth, m_metrics[Bold].horizontalAdvance(f.caption + u':') + 2 * m_mm);
        captionWidth = qMin(captionWidth, half / 2);
        // Fields go two to a row, each in one half of the page; an odd last field fills only the
        // left half.
        for (qsizetype i = 0; i < m_layout.fields.size(); i += 2) {
            double rowHeight = 0;
            QString values[2];
            for (int k = 0; k < 2 && i + k < m_layout.fields.size(); ++k) {
                values[k] = eval(m_layout.fields[i + k].value);
                // The row is as tall as the taller of its two wrapped values, so both halves start
                // and end together.
                rowHeight = qMax(rowHeight, wrappedHeight(Body, half - captionWidth - 2 * m_mm, values[k]));
            }
            ensure(rowHeight + m_pad);
            for (int k = 0; k < 2 && i + k < m_layout.fields.size(); ++k) {
                const double x = k * half;
                text(QRectF(x, m_y, captionWidth, m_line), Bold, Qt::AlignLeft | Qt::AlignTop,
                     m_layout.fields[i + k].caption + u':');
                text(QRectF(x + captionWidth, m_y, half - captionWidth - 2 * m_mm, rowHeight), Body,
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, values[k]);
            }
            m_y += rowHeight + m_pad;
        }
        m_y += 2 * m_mm;
    }

    void captions(const ReportTable& table)
    {
        // The shaded band spans the full width at the height that columnsOf measured, so the
        // captions on every page line up with the first.
        fill(QRectF(0, m_y, m_width, m_captionHeight), 225);
        for (int c = 0; c < table.columns.size(); ++c)
            text(QRectF(m_x[c] + m_hpad, m_y, m_w[c] - 2 * m_hpad, m_captionHeight), Caption,
                 int(table.columns[c].align) | Qt::AlignVCenter | Qt::TextWordWrap, table.columns[c].caption);
        m_y += m_captionHeight;
    }

    void columnsOf(const ReportTable& table)
    {
        double total = 0;
        for (const ReportColumn& c : table.columns)
            total += c.width;
        m_x.clear();
        m_w.clear();
        double x = 0;
        for (const ReportColumn& c : table.columns) {
            m_x.push_back(x);
            // Widths are shares of the page: layout widths of 1, 2 and 1 on an 800-unit page give
            // 200, 400 and 200. When every width is zero, every column gets zero width.
            m_w.push_back(total > 0 ? m_width * c.width / total : 0);
            x += m_w.back();
        }
        // A caption too long for its column takes a second line rather than losing its end.
        m_captionHeight = m_metrics[Caption].height();
        for (int c = 0; c < table.columns.size(); ++c)
            m_captionHeight =
                qMax(m_captionHeight, wrappedHeight(Caption, m_w[c] - 2 * m_hpad, table.columns[c].caption));
        m_captionHeight += 2 * m_pad;
    }

    void totalsRow(const ReportTable& table, const QString& label, const std::vector<Decimal4>& sums,
                   bool grand)
    {
        const double h = m_line + 2 * m_pad;
        ensure(h);
        line(0, m_y, m_width);
        // The label goes only in the first column, and only when that column is not summed. It
        // spans that column and the unsummed columns after it, up to the first sum.
        int labelColumn = 0;
        for (int c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].sum) {
                text(QRectF(m_x[c] + m_hpad, m_y + m_pad, m_w[c] - 2 * m_hpad, m_line), Bold,
                     table.columns[c].align | Qt::AlignVCenter,
                     ReportCellFormat::format(Value(sums[size_t(c)]), table.columns[c].format));
            } else if (c == labelColumn && !label.isEmpty()) {
                double width = 0;
                for (int k = c; k < table.columns.size() && !table.columns[k].sum; ++k)
                    width += m_w[k];
                text(QRectF(m_x[c] + m_hpad, m_y + m_pad, width - 2 * m_hpad, m_line), Bold,
                     Qt::AlignLeft | Qt::AlignVCenter, label);
            }
        }
        // A grand total leaves an extra pad below itself.
        m_y += h + (grand ? m_pad : 0);
    }

    void tableBlock(const ReportTable& table)
    {
        // A table missing from the data is treated as empty, so its title, captions and empty text
        // still print.
        static const RecordSet empty;
        const RecordSet* set = m_data.table(table.name);
        if (!set) set = &empty;
        columnsOf(table);
        const int rows = set->recordCount();
        const double rowMin = m_line + 2 * m_pad;
        if (!table.title.isEmpty()) {
            // Keeps the title, the captions and at least one row together, so a title is not left
            // alone at the foot of a page.
            ensure(m_metrics[Bold].height() + m_captionHeight + rowMin + 2 * m_mm);
            m_y += m_mm;
            text(QRectF(0, m_y, m_width, m_metrics[Bold].height()), Bold, Qt::AlignLeft | Qt::AlignTop,
                 table.title);
            m_y += m_metrics[Bold].height() + m_mm;
        } else {
            ensure(m_captionHeight + rowMin);
        }
        captions(table);
        // Set only after the first captions are drawn, so from here on every new page repeats
        // them.
        m_table = &table;

        const size_t n = size_t(table.columns.size());
        std::vector<Decimal4> groupSums(n), totals(n), running(n);
        std::vector<Value> values(n);
        std::vector<QString> texts(n);
        QString currentGroup;
        bool inGroup = false;
        const bool grouped = !table.group.isEmpty();
        std::vector<bool> asDate(n);
        for (size_t c = 0; c < n; ++c)
            asDate[c] = m_data.dateFields.contains(table.columns[int(c)].value.singleField().toLower());

        for (int r = 0; r < rows && !m_stopped; ++r) {
            m_context.setRow(table.name, r);
            if (grouped) {
                const QString key = eval(table.group);
                // A changed key first closes the previous group with its subtotal, then resets the
                // group sums and prints the new heading. The first row opens a group without any
                // subtotal.
                if (!inGroup || key != currentGroup) {
                    if (inGroup && table.hasSums()) totalsRow(table, QString(), groupSums, false);
                    std::fill(groupSums.begin(), groupSums.end(), Decimal4());
                    const QString heading = table.groupHeading.isEmpty() ? key : eval(table.groupHeading);
                    const double h = m_metrics[Bold].height() + 2 * m_pad;
                    // The heading is kept together with room for one row, so it does not end a
                    // page alone.
                    ensure(h + rowMin);
                    text(QRectF(m_pad, m_y + m_pad, m_width - 2 * m_pad, m_metrics[Bold].height()), Bold,
                         Qt::AlignLeft | Qt::AlignVCenter, heading);
                    m_y += h;
                    currentGroup = key;
                    inGroup = true;
                }
            }
            // A page only measured needs the values that change a height or a sum; the others are read
            // when the row turns out to start the page that is recorded.
            const auto measures = [](const ReportColumn& column) {
                return column.sum || column.running || column.wrap || column.format == ReportFormat::Image;
            };
            // Read before ensure: if ensure then starts the recorded page, the values skipped
            // below are filled in by the second loop.
            const bool measuredOnly = !m_recording;
            double height = rowMin;
            for (size_t c = 0; c < n; ++c) {
                const ReportColumn& column = table.columns[int(c)];
                if (measuredOnly && !measures(column)) continue;
                values[c] = column.value.evaluate(m_context);
                const Decimal4 number = ReportCellFormat::numberOf(values[c]);
                if (column.sum) {
                    groupSums[c] += number;
                    totals[c] += number;
                }
                if (column.running) {
                    // A running column shows the cumulative sum of its numbers down the table, not
                    // the row's own value.
                    running[c] += number;
                    values[c] = Value(running[c]);
                }
                if (column.format == ReportFormat::Image) {
                    texts[c].clear();
                    // A picture cell makes the row at least 16 mm plus padding tall, whether or
                    // not its bytes later decode.
                    if (!values[c].toBytes().isEmpty()) height = qMax(height, 16 * m_mm + 2 * m_pad);
                    continue;
                }
                // On a measured page only wrapped texts are formatted, because only they can
                // change the row's height.
                if (!m_recording && !column.wrap) continue;
                texts[c] = ReportCellFormat::format(values[c], column.format, asDate[c]);
                if (column.wrap)
                    height = qMax(height, wrappedHeight(Body, m_w[c] - 2 * m_hpad, texts[c]) + 2 * m_pad);
            }
            ensure(height);
            // Runs only when the row was measured but ensure has just opened the recorded page. It
            // fills in the skipped values and the unwrapped texts before drawing.
            for (size_t c = 0; c < n && measuredOnly && m_recording; ++c) {
                const ReportColumn& column = table.columns[int(c)];
                if (column.format == ReportFormat::Image) continue;
                if (!measures(column)) values[c] = column.value.evaluate(m_context);
                if (!column.wrap) texts[c] = ReportCellFormat::format(values[c], column.format, asDate[c]);
            }
            // Every second row is shaded, counting from the table's first row, not from the top of
            // the page.
            if (r % 2 == 1) fill(QRectF(0, m_y, m_width, height), 244);
            for (size_t c = 0; c < n && m_recording; ++c) {
                const ReportColumn& column = table.columns[int(c)];
                // Each cell is inset by the horizontal pad on both sides and by the vertical pad
                // at top and bottom, within the row's height.
                const QRectF cell(m_x[c] + m_hpad, m_y + m_pad, m_w[c] - 2 * m_hpad, height - 2 * m_pad);
                if (column.format == ReportFormat::Image) {
                    ReportOp op;
                    op.kind = ReportOp::Picture;
                    op.image = QImage::fromData(values[c].toBytes());
                    op.rect = cell;
                    op.flags = int(column.align);
                    // A picture whose bytes do not decode leaves its cell empty.
                    if (!op.image.isNull()) add(std::move(op));
                    continue;
                }
                text(cell, Body, column.align | Qt::AlignTop | (column.wrap ? Qt::TextWordWrap : 0),
                     texts[c]);
            }
            m_y += height;
        }
        // A table with no rows prints one line instead: its emptyText, or the default text.
        if (rows == 0) {
            ensure(rowMin);
            text(QRectF(m_pad, m_y + m_pad, m_width - 2 * m_pad, m_line), Body,
                 Qt::AlignLeft | Qt::AlignVCenter,
                 table.emptyText.isEmpty() ? QStringLiteral("Sin registros.") : table.emptyText);
            m_y += rowMin;
        }
        if (grouped && inGroup && table.hasSums()) totalsRow(table, QString(), groupSums, false);
        // The grand total appears only when some column is summed and there were rows; otherwise a
        // rule closes the table.
        if (table.hasSums() && rows > 0)
            totalsRow(table, table.totalLabel.isEmpty() ? QStringLiteral("Total") : table.totalLabel, totals,
                      true);
        else
            line(0, m_y, m_width);
        if (table.count) {
            ensure(rowMin);
            text(QRectF(m_pad, m_y + m_pad, m_width - 2 * m_pad, m_line), Small,
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Registros: %1").arg(rows));
            m_y += rowMin;
        }
        // Cleared before the trailing space, so pages begun by later bands do not repeat this
        // table's captions.
        m_table = nullptr;
        m_y += 3 * m_mm;
    }

    void remarksBlock()
    {
        for (const ReportLabeled& remark : m_layout.remarks) {
            // A remark whose text is blank after trimming is skipped entirely, caption included.
            const QString value = eval(remark.value).trimmed();
            if (value.isEmpty()) continue;
            // The caption and the body are kept on one page as a unit.
            const double h = m_metrics[Bold].height() + wrappedHeight(Body, m_width, value) + 2 * m_mm;
            ensure(h);
            text(QRectF(0, m_y, m_width, m_metrics[Bold].height()), Bold, Qt::AlignLeft | Qt::AlignTop,
                 remark.caption + u':');
            m_y += m_metrics[Bold].height();
            const double body = wrappedHeight(Body, m_width, value);
            text(QRectF(0, m_y, m_width, body), Body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
            m_y += body + 2 * m_mm;
        }
    }

    void signaturesBlock()
    {
        const qsizetype n = m_layout.signatures.size();
        if (n == 0) return;
        // The block reserves 22 mm plus two lines; the signing rule sits 18 mm below its top.
        const double block = 22 * m_mm + m_line * 2;
        ensure(block);
        const double lineY = m_y + 18 * m_mm;
        // Each signature gets an equal slot. Its rule is the slot less 10 mm, at most 70 mm, and
        // centred: three signatures on 180 mm give 60 mm slots with 50 mm rules starting 5 mm into
        // each.
        const double slot = m_width / double(n);
        const double lineWidth = qMin(slot - 10 * m_mm, 70 * m_mm);
        for (qsizetype i = 0; i < n; ++i) {
            const double x = slot * double(i) + (slot - lineWidth) / 2;
            // The evaluated value sits just above the rule and the caption just below it.
            text(QRectF(x, lineY - m_line - m_pad, lineWidth, m_line), Body,
                 Qt::AlignHCenter | Qt::AlignBottom, eval(m_layout.signatures[i].value));
            line(x, lineY, x + lineWidth);
            text(QRectF(x, lineY + m_pad, lineWidth, m_line), Bold, Qt::AlignHCenter | Qt::AlignTop,
                 m_layout.signatures[i].caption);
        }
        m_y += block;
    }

    const ReportLayout& m_layout;
    const ReportData& m_data;
    ReportContext& m_context;
    QFont m_fonts[FontCount];
    std::vector<QFontMetricsF> m_metrics;
    double m_mm = 1;
    double m_width = 0;
    double m_height = 0;
    double m_line = 0;
    double m_pad = 0;
    double m_hpad = 0;
    double m_y = 0;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    double m_titleTop = 0;
    double m_sideWidth = 0; // the logo's and the ISO key's room at either side of the company name
    double m_companyHeight = 0;
    double m_captionHeight = 0;
    QImage m_logo;
    QString m_company;
    QString m_department;
    const ReportTable* m_table = nullptr; // the table whose captions repeat on a new page
    // The left edge of each column of the current table, by column index, filled by columnsOf with
    // m_w.
    std::vector<double> m_x;
    std::vector<double> m_w;
    static constexpr qsizetype MaxKnownHeights = 20000;
    double m_advance[FontCount][EndPlain - FirstPlain] = {}; // each font's plain letters' widths
    QHash<QString, double>& m_heights;                       // heights of wrapped texts measured
    double m_oneLine[FontCount] = {};                        // the height of one line of text
    ReportPage m_page;                                       // the page being laid out
    int m_number = 0;                                        // its number, from 1
    int m_record = AllPages;                                 // which pages go to the sink
    bool m_recording = true;                                 // whether this page does
    bool m_stopped = false;                                  // the one page asked for is done
    const Sink* m_sink = nullptr;
};

} // namespace

ReportRenderer::ReportRenderer(const ReportLayout& layout, const ReportData& data)
    : m_layout(layout), m_data(data)
{
}

void ReportRenderer::setUpPage(QPagedPaintDevice& device) const
{
    // Page size, orientation and margins come from the layout, with the margins taken in
    // millimetres.
    device.setPageLayout(QPageLayout(QPageSize(m_layout.pageSize), m_layout.orientation, m_layout.margins,
                                     QPageLayout::Millimeter));
}

int ReportRenderer::countPages(QPaintDevice& device) const
{
    ReportContext context(m_data); // its problems show again when the pages are drawn
    // The height cache is shared, so what this count measures is reused by the painting run.
    Paginator paginator(m_layout, m_data, device, context, m_heights);
    // NoPage records nothing and the sink does nothing; only the returned page count matters.
    return paginator.run(Paginator::NoPage, [](int, const ReportPage&) {});
}

int ReportRenderer::render(QPagedPaintDevice& device)
{
    // The pages are counted first because the total is set on the context before each page is
    // painted.
    m_pageCount = countPages(device);
    ReportContext context(m_data);
    Paginator paginator(m_layout, m_data, device, context, m_heights);
    QPainter painter;
    // If painting cannot begin, nothing is drawn and 0 is returned, although m_pageCount already
    // holds the count.
    if (!painter.begin(&device)) return 0;
    paginator.run(Paginator::AllPages, [&](int number, const ReportPage& page) {
        // The device starts on its first page, so a new page is requested only from page 2 on.
        if (number > 1) device.newPage();
        context.setPage(number, m_pageCount);
        paintReportPage(painter, page, paginator.fonts(), context, paginator.mm());
    });
    painter.end();
    // Problems come from the painting run's context; the counting run's context is discarded.
    m_problems = context.problems();
    return m_pageCount;
}

void ReportRenderer::paintPage(int number, int pageCount, QPaintDevice& layoutDevice, QPainter& painter)
{
    m_pageCount = pageCount;
    ReportContext context(m_data);
    // Lays out pages 1 through `number`, measuring the earlier ones, because where a page starts
    // depends on everything before it.
    Paginator paginator(m_layout, m_data, layoutDevice, context, m_heights);
    paginator.run(number, [&](int, const ReportPage& page) {
        context.setPage(number, m_pageCount);
        paintReportPage(painter, page, paginator.fonts(), context, paginator.mm());
    });
    // Problems accumulate across calls without duplicates, as a preview paints its pages one at a
    // time.
    for (const QString& p : context.problems())
        if (!m_problems.contains(p)) m_problems.append(p);
}
