#include "MessageCatalog.h"

#include <QDir>
#include <QFile>

// The catalog is compiled into this static library; referencing its initializer keeps the linker from
// dropping it. Must be called outside any namespace.
static void initCatalogResource()
{
    Q_INIT_RESOURCE(catalog);
}

namespace {

const QString MissingPrefix = QStringLiteral("[Mensaje ");
const QString MissingSuffix = QStringLiteral(" no encontrado]");

QString unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash at the very end has nothing after it and is copied as is.
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            out += c;
            out += next;
            break; // unknown escape: kept as written
        }
    }
    return out;
}

// Trims, then rejects non-integers and negatives: " 7 " gives 7, while "-1" and "x" give nothing.
std::optional<int> toNumber(QStringView text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

// The limits match the bit widths of keyOf, so a number accepted here is never cut by its masks.
bool inRange(int module, int section, int number)
{
    return module >= 0 && module <= 0xFFFF && section >= 0 && section <= 0xFFFF && number >= 0 &&
           number <= 0xFFFFFF;
}

} // namespace

// Layout: kind in bit 56 and up (1 for 'M', 2 for any other character), module in bits 40-55,
// section in bits 24-39, number in bits 0-23. Message 14.10 is (1<<56)|(14<<40)|10. The masks
// would fold 65550 into module 14, so every caller checks inRange first.
quint64 MessageCatalog::keyOf(QChar kind, int module, int section, int number)
{
    // 16 bits each for module and section, 24 for the number; checked on insertion.
    return (static_cast<quint64>(kind == u'M' ? 1 : 2) << 56) |
           (static_cast<quint64>(module & 0xFFFF) << 40) | (static_cast<quint64>(section & 0xFFFF) << 24) |
           static_cast<quint64>(number & 0xFFFFFF);
}

MessageCatalog MessageCatalog::parse(const QString& text, const QString& source)
{
    return parse({{source, text}});
}

MessageCatalog MessageCatalog::parse(const QList<std::pair<QString, QString>>& sources)
{
    MessageCatalog catalog;
    for (const auto& [source, text] : sources)
        catalog.addText(text, source);
    return catalog;
}

void MessageCatalog::addText(const QString& text, const QString& source)
{
    MessageCatalog& catalog = *this;
    int lineNumber = 0;
    // lineNumber counts blank and '#' lines too, so a problem names the real line of the file.
    // Chopping '\r' lets CRLF text parse like LF text.
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r')) line.chop(1);
        // '#' marks a comment only in the first column; "  # x" is parsed as an entry and fails
        // the field count.
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const auto problem = [&](const QString& what) {
            catalog.m_problems << QStringLiteral("%1:%2: %3").arg(source).arg(lineNumber).arg(what);
        };
        // The text field cannot hold a raw tab: one more tab makes 6 fields and the line is
        // rejected. An escaped "\t" is the way to write one.
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != 5) {
            problem(
                QStringLiteral("se esperaban 5 campos separados por tabuladores, hay %1").arg(fields.size()));
            continue;
        }
        // Kind and numbers are trimmed, but the text field is kept exactly, leading blanks
        // included.
        const QStringView kind = fields[0].trimmed();
        const auto module = toNumber(fields[1]);
        const auto section = toNumber(fields[2]);
        const auto number = toNumber(fields[3]);
        if (kind != u"M" && kind != u"T") {
            problem(QStringLiteral("clase desconocida «%1»").arg(kind));
            continue;
        }
        if (!module || !section || !number || !inRange(*module, *section, *number)) {
            problem(QStringLiteral("módulo, sección o número no válido"));
            continue;
        }
        if (kind == u"M" && *section != 0) {
            problem(QStringLiteral("un mensaje (M) lleva sección 0"));
            continue;
        }
        const quint64 key = keyOf(kind[0], *module, *section, *number);
        // The first definition wins. Since every source is added to one catalog, this also catches
        // a number repeated in another file and names where it first appeared.
        if (catalog.m_index.contains(key)) {
            const Entry& first = catalog.m_entries[catalog.m_index.value(key)];
            problem(QStringLiteral("%1 %2.%3.%4 repetido (primero en %5:%6)")
                        .arg(kind)
                        .arg(*module)
                        .arg(*section)
                        .arg(*number)
                        .arg(first.source)
                        .arg(first.line));
            continue;
        }
        // The entry's position is its index before the append.
        catalog.m_index.insert(key, catalog.m_entries.size());
        catalog.m_entries.append(
            Entry{kind[0], *module, *section, *number, unescape(fields[4]), lineNumber, source});
    }
}

MessageCatalog MessageCatalog::fromFile(const QString& path)
{
    QFile file(path);
    // The empty catalog carries one problem: the path and the device's error text.
    if (!file.open(QIODevice::ReadOnly)) {
        MessageCatalog empty;
        empty.m_problems << QStringLiteral("%1: %2").arg(path, file.errorString());
        return empty;
    }
    // Problems name only the part after the last '/', e.g. "common.tsv:12: …".
    return parse(QString::fromUtf8(file.readAll()), path.section(u'/', -1));
}

MessageCatalog MessageCatalog::builtIn()
{
    // Parsed once per process (thread-safe): every later call copies the shared, never-changing data.
    static const MessageCatalog parsed = [] {
        initCatalogResource();
        const QDir folder(QStringLiteral(":/catalog"));
        QList<std::pair<QString, QString>> sources;
        // Files are read in name order, so on a number defined twice the file whose name sorts
        // first keeps it.
        for (const QString& name : folder.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) sources.append({name, QString::fromUtf8(file.readAll())});
        }
        return parse(sources);
    }();
    return parsed;
}

std::optional<QString> MessageCatalog::findMessage(int module, int number) const
{
    // Out-of-range arguments return nothing here, before keyOf's masks could alias them to another
    // key.
    if (!inRange(module, 0, number)) return std::nullopt;
    const auto it = m_index.constFind(keyOf(u'M', module, 0, number));
    if (it == m_index.cend()) return std::nullopt;
    return m_entries[*it].text;
}

std::optional<QString> MessageCatalog::findText(int module, int section, int number) const
{
    if (!inRange(module, section, number)) return std::nullopt;
    const auto it = m_index.constFind(keyOf(u'T', module, section, number));
    if (it == m_index.cend()) return std::nullopt;
    return m_entries[*it].text;
}

QString MessageCatalog::message(int module, int number) const
{
    return findMessage(module, number).value_or(missingMessage(module, number));
}

QString MessageCatalog::text(int module, int section, int number) const
{
    return findText(module, section, number).value_or(missingText(module, section, number));
}

QString MessageCatalog::missingMessage(int module, int number)
{
    // A missing message 14.999 gives "[Mensaje 14.999 no encontrado]"; missingText adds the
    // section, as in "[Mensaje 14.10.999 no encontrado]".
    return MissingPrefix + QStringLiteral("%1.%2").arg(module).arg(number) + MissingSuffix;
}

QString MessageCatalog::missingText(int module, int section, int number)
{
    return MissingPrefix + QStringLiteral("%1.%2.%3").arg(module).arg(section).arg(number) + MissingSuffix;
}

bool MessageCatalog::isMissingText(const QString& text)
{
    // Only the first prefix counts, and the suffix must come after it. "Error: [Mensaje 2.5 no
    // encontrado]" is recognised, while the suffix alone is not.
    const qsizetype start = text.indexOf(MissingPrefix);
    return start >= 0 && text.indexOf(MissingSuffix, start) > start;
}
