/*
 * Turns the line-based report text into a ReportLayout and lists the formulas that layout holds.
 * ReportLayout::parse hands the text to a one-shot LayoutParser, which reads the lines in order.
 * The version line must come first, a bracketed line switches the current section, and every other
 * line is a key = value entry that the section routes into the layout being filled. Values made of
 * several parts are cut by splitParts. Any problem stops the parse by throwing ServiceError 2502
 * with the source name, the current line number and a Spanish message.
 */
#include "ReportLayout.h"

#include "ServiceError.h"

#include <QRegularExpression>

// Returns true as soon as one column has the sum option; a table with no columns gives false.
bool ReportTable::hasSums() const
{
    for (const ReportColumn& c : columns)
        if (c.sum) return true;
    return false;
}

namespace {

// Splits "a | b | c" at the bars that stand outside quotes and braces.
QStringList splitParts(const QString& text)
{
    // One pass with two states: the quote character that opened the current quoted run (null
    // outside quotes) and a brace depth. Quotes and braces stay in the part; only the splitting
    // bars are dropped. Example: a | 'x|y' | {b|c} gives three parts: a, 'x|y' and {b|c}. Text
    // without a bar gives a single part.
    QStringList parts;
    QString current;
    QChar quote;
    int braces = 0;
    for (const QChar c : text) {
        // Inside quotes only the same quote character ends the run, so braces, bars and the other
        // quote kind are plain text there.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'{') {
            ++braces;
        } else if (c == u'}') {
            // A stray closing brace is clamped at zero; a negative depth would make every later
            // bar count as inside braces.
            braces = qMax(0, braces - 1);
        } else if (c == u'|' && braces == 0) {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part has no bar after it, so it is added after the loop; a trailing bar leaves an
    // empty last part.
    parts.append(current.trimmed());
    return parts;
}

// Holds the state of one parse: the source name and current line for messages, the current
// section, and the layout being filled. Each call of ReportLayout::parse builds one and uses it
// once.
class LayoutParser
{
public:
    LayoutParser(const QString& source) : m_source(source) {}

    ReportLayout run(const QString& text)
    {
        // Splits only on '\n'; the '\r' left by CRLF files is then removed by trimmed().
        const QStringList lines = text.split(u'\n');
        bool sawVersion = false;
        for (int i = 0; i < lines.size(); ++i) {
            // Counts from 1 and includes skipped blank and comment lines, so a message points at
            // the line as an editor shows it.
            m_line = i + 1;
            const QString line = lines[i].trimmed();
            // Only whole lines that start with '#' are comments; a '#' later in a line stays part
            // of the value.
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            // Blank and comment lines may come before the version line, but the first other line
            // must be the version line.
            if (!sawVersion) {
                // The pattern is anchored at both ends and allows any blanks before the number.
                // "toolcrib-report 1" passes, "toolcrib-report 1 beta" fails as a bad first line,
                // and "toolcrib-report 2" fails as an unknown version.
                static const QRegularExpression magic(QStringLiteral("^toolcrib-report\\s+(\\d+)$"));
                const auto m = magic.match(line);
                if (!m.hasMatch())
                    fail(QStringLiteral("la primera línea debe ser «toolcrib-report %1»")
                             .arg(ReportLayout::FormatVersion));
                if (m.captured(1).toInt() != ReportLayout::FormatVersion)
                    fail(QStringLiteral("versión %1 del formato no reconocida").arg(m.captured(1)));
                sawVersion = true;
                continue;
            }
            // A section line is recognised by its first character alone; section() then checks for
            // the closing bracket.
            if (line.startsWith(u'[')) {
                section(line);
                continue;
            }
            // The key ends at the first '=', so a value may itself contain '='. eq <= 0 rejects
            // both a line without '=' and one that starts with it. Keys are lowercased, but values
            // keep their case.
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0) fail(QStringLiteral("se esperaba «clave = valor»"));
            entry(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
        }
        // A text holding only blanks and comments never sets sawVersion, and it is reported with
        // m_line at its last line.
        if (!sawVersion) fail(QStringLiteral("el archivo está vacío"));
        return m_layout;
    }

private:
    // [[noreturn]] lets a value-returning path end in fail(), as yesNo and unknown do.
    [[noreturn]] void fail(const QString& why) const
    {
        throw ServiceError(2502, {m_source, QString::number(m_line), why});
    }

    void section(const QString& line)
    {
        if (!line.endsWith(u']')) fail(QStringLiteral("falta «]»"));
        // Strips the brackets and splits on blanks, so "[ table  items ]" gives the words table
        // and items. The section word is compared lowercased, while the table name keeps its case.
        const QStringList words = line.mid(1, line.size() - 2).simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) fail(QStringLiteral("sección sin nombre"));
        m_section = words[0].toLower();
        static const QStringList known = {QStringLiteral("page"),       QStringLiteral("header"),
                                          QStringLiteral("table"),      QStringLiteral("remarks"),
                                          QStringLiteral("signatures"), QStringLiteral("footer")};
        if (!known.contains(m_section)) fail(QStringLiteral("sección desconocida [%1]").arg(words[0]));
        // Each [table NAME] line adds a new ReportTable at the end of the list. The same name
        // written twice gives two tables.
        if (m_section == u"table") {
            if (words.size() != 2) fail(QStringLiteral("escriba [table NOMBRE]"));
            ReportTable table;
            table.name = words[1];
            m_layout.tables.append(table);
        } else if (words.size() != 1) {
            fail(QStringLiteral("la sección [%1] no lleva nombre").arg(words[0]));
        }
    }

    double number(const QString& text, double low, double high)
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !(v >= low && v <= high)) // NaN ("nan" reads as a number) fails both comparisons
            fail(QStringLiteral("«%1» no es un número entre %2 y %3").arg(text).arg(low).arg(high));
        return v;
    }

    bool yesNo(const QString& text)
    {
        // Case is ignored, so "Yes" and "TRUE" pass; any other word, such as "1", fails.
        const QString t = text.toLower();
        if (t == u"yes" || t == u"true") return true;
        if (t == u"no" || t == u"false") return false;
        fail(QStringLiteral("se esperaba yes o no"));
    }

    ReportLabeled labeled(const QString& value)
    {
        // Needs exactly two parts, so a caption that contains a bar must quote it. Nothing here
        // checks what ReportFormula::parse returns.
        const QStringList parts = splitParts(value);
        if (parts.size() != 2) fail(QStringLiteral("se esperaba «texto | fórmula»"));
        return {parts[0], ReportFormula::parse(parts[1])};
    }

    void entry(const QString& key, const QString& value)
    {
        // Entries before any section line are rejected. m_section then stays the same until the
        // next section line.
        if (m_section.isEmpty()) fail(QStringLiteral("falta una sección antes de «%1»").arg(key));
        if (m_section == u"page") return page(key, value);
        if (m_section == u"header") {
            // In [header] a repeated title overwrites the earlier one, while each field line
            // appends, so fields keep the file's order.
            if (key == u"title")
                m_layout.title = value;
            else if (key == u"field")
                m_layout.fields.append(labeled(value));
            else
                unknown(key);
            return;
        }
        if (m_section == u"table") return table(key, value);
        if (m_section == u"remarks") {
            // unknown() throws, so only the key text reaches the append.
            if (key != u"text") unknown(key);
            m_layout.remarks.append(labeled(value));
            return;
        }
        if (m_section == u"signatures") {
            if (key != u"signature") unknown(key);
            m_layout.signatures.append(labeled(value));
            return;
        }
        // footer
        if (key == u"left")
            m_layout.footerLeft = ReportFormula::parse(value);
        else if (key == u"center")
            m_layout.footerCenter = ReportFormula::parse(value);
        else if (key == u"right")
            m_layout.footerRight = ReportFormula::parse(value);
        else
            unknown(key);
    }

    [[noreturn]] void unknown(const QString& key) const
    {
        // The message shows the key lowercased, as entry() received it, together with the current
        // section.
        fail(QStringLiteral("clave «%1» desconocida en [%2]").arg(key, m_section));
    }

    void page(const QString& key, const QString& value)
    {
        // Only the copy used for keyword tests is lowercased; the messages repeat the value as
        // written.
        const QString v = value.toLower();
        if (key == u"size") {
            if (v == u"letter")
                m_layout.pageSize = QPageSize::Letter;
            else if (v == u"a4")
                m_layout.pageSize = QPageSize::A4;
            else if (v == u"legal")
                m_layout.pageSize = QPageSize::Legal;
            else
                fail(QStringLiteral("tamaño de hoja «%1» desconocido").arg(value));
        } else if (key == u"orientation") {
            if (v == u"portrait")
                m_layout.orientation = QPageLayout::Portrait;
            else if (v == u"landscape")
                m_layout.orientation = QPageLayout::Landscape;
            else
                fail(QStringLiteral("orientación «%1» desconocida").arg(value));
        } else if (key == u"margins") {
            // simplified() collapses runs of blanks, so "10  12 10 12" still gives four parts. The
            // order left, top, right, bottom matches QMarginsF's constructor, and each margin is 0
            // to 60 mm.
            const QStringList m = value.simplified().split(u' ');
            if (m.size() != 4)
                fail(QStringLiteral("escriba cuatro márgenes en mm: izquierdo superior derecho inferior"));
            m_layout.margins =
                QMarginsF(number(m[0], 0, 60), number(m[1], 0, 60), number(m[2], 0, 60), number(m[3], 0, 60));
        } else if (key == u"font-size") {
            // Font size must be from 5 to 16 points.
            m_layout.fontSize = number(value, 5, 16);
        } else {
            unknown(key);
        }
    }

    void table(const QString& key, const QString& value)
    {
        // A table section always added a table in section(), so last() is the table named by the
        // most recent section line.
        ReportTable& t = m_layout.tables.last();
        if (key == u"title")
            t.title = value;
        else if (key == u"query")
            t.query = value;
        else if (key == u"group")
            t.group = ReportFormula::parse(value);
        else if (key == u"group-heading")
            t.groupHeading = ReportFormula::parse(value);
        else if (key == u"total-label")
            t.totalLabel = value;
        else if (key == u"count")
            t.count = yesNo(value);
        else if (key == u"empty")
            t.emptyText = value;
        else if (key == u"column")
            t.columns.append(column(value));
        else
            unknown(key);
    }

    // The parts are read by position: formula, caption, width, then an optional alignment and
    // format, and from the sixth part on any number of options. Example: "qty | Cantidad | 8 |
    // right | quantity | sum" gives a right-aligned quantity column of width 8 that is summed.
    ReportColumn column(const QString& value)
    {
        const QStringList parts = splitParts(value);
        // When the alignment or format part is left out, ReportColumn's defaults of left and text
        // stay.
        if (parts.size() < 3) fail(QStringLiteral("una columna lleva al menos «fórmula | título | ancho»"));
        ReportColumn c;
        c.value = ReportFormula::parse(parts[0]);
        c.caption = parts[1];
        c.width = number(parts[2], 1, 1000);
        if (parts.size() > 3) {
            const QString a = parts[3].toLower();
            if (a == u"left")
                c.align = Qt::AlignLeft;
            else if (a == u"center")
                c.align = Qt::AlignHCenter;
            else if (a == u"right")
                c.align = Qt::AlignRight;
            else
                fail(QStringLiteral("alineación «%1» desconocida").arg(parts[3]));
        }
        if (parts.size() > 4) {
            // Each format name appears once in the list, so find_if finds at most one match
            // whatever the order.
            static const QList<std::pair<QString, ReportFormat>> formats = {
                {QStringLiteral("text"), ReportFormat::Text},
                {QStringLiteral("date"), ReportFormat::Date},
                {QStringLiteral("currency"), ReportFormat::Currency},
                {QStringLiteral("quantity"), ReportFormat::Quantity},
                {QStringLiteral("integer"), ReportFormat::Integer},
                {QStringLiteral("check"), ReportFormat::Check},
                {QStringLiteral("image"), ReportFormat::Image}};
            const QString f = parts[4].toLower();
            auto it =
                std::find_if(formats.begin(), formats.end(), [&](const auto& p) { return p.first == f; });
            if (it == formats.end()) fail(QStringLiteral("formato «%1» desconocido").arg(parts[4]));
            c.format = it->second;
        }
        // Repeating an option only sets the same flag again.
        for (qsizetype i = 5; i < parts.size(); ++i) {
            const QString o = parts[i].toLower();
            if (o == u"sum")
                c.sum = true;
            else if (o == u"running")
                c.running = true;
            else if (o == u"wrap")
                c.wrap = true;
            else
                fail(QStringLiteral("opción de columna «%1» desconocida").arg(parts[i]));
        }
        return c;
    }

    QString m_source;
    int m_line = 0;
    QString m_section;
    // Starts from ReportLayout's defaults, so any [page] key left out keeps its default.
    ReportLayout m_layout;
};

} // namespace

// A fresh parser for each call, so no section or line state carries over between files.
ReportLayout ReportLayout::parse(const QString& text, const QString& source)
{
    return LayoutParser(source).run(text);
}

// The pointers point into this layout's lists, so they are valid only while the layout lives and
// its lists are not changed. The order is header fields, then for each table its group, group
// heading and columns, then remarks, signatures and the three footer formulas. Every table adds
// its group and group heading even when the file left those keys out.
QList<const ReportFormula*> ReportLayout::formulas() const
{
    QList<const ReportFormula*> all;
    for (const ReportLabeled& f : fields)
        all.append(&f.value);
    for (const ReportTable& t : tables) {
        all.append(&t.group);
        all.append(&t.groupHeading);
        for (const ReportColumn& c : t.columns)
            all.append(&c.value);
    }
    for (const ReportLabeled& r : remarks)
        all.append(&r.value);
    for (const ReportLabeled& s : signatures)
        all.append(&s.value);
    all.append(&footerLeft);
    all.append(&footerCenter);
    all.append(&footerRight);
    return all;
}
