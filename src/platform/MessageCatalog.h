#pragma once
// MessageCatalog (`clsMensajes`): every text a user sees, addressed by number.
//
// Loaded from tab-separated files, one per subsystem, compiled in under ":/catalog/" (library.tsv,
// common.tsv, catalogs.tsv …) and read in name order as one catalog. One entry a line:
//     kind <TAB> module <TAB> section <TAB> number <TAB> text
// kind M is a message of the message box, addressed by module and number (its section column is 0);
// kind T is a text, addressed by module, section and number. In a text, "\n" is a line break, "\t" a tab
// and "\\" a backslash. Blank lines and lines starting with '#' are ignored. Module 14 holds the
// application's texts, module 2 the detail messages.
//
// Lookups are pure and const: the catalog never changes after loading. A number that is missing gives
// a visible stand-in text ("[Mensaje 14.10.999 no encontrado]") instead of failing, so a screen still
// shows something and a test can see it (isMissingText). Loading never throws: malformed and duplicate
// lines are skipped and listed in problems(); a number defined in two files is a duplicate like any
// other, named with both places. Lookup cost: one hash probe.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class MessageCatalog
{
public:
    static constexpr int ApplicationModule = 14;
    static constexpr int DetailModule = 2;

    struct Entry
    {
        QChar kind; // 'M' or 'T'
        int module = 0;
        int section = 0;
        int number = 0;
        QString text;   // with escapes already turned into their characters
        int line = 0;   // line in the source, from 1
        QString source; // the file it came from
    };

    MessageCatalog() = default;

    // The catalog compiled into the program: every file of the resource folder ":/catalog", parsed at the
    // first call of the process; later calls return a copy sharing the same data (no parse, no deep copy).
    static MessageCatalog builtIn();
    // Parses catalog text. `source` names it in problems().
    static MessageCatalog parse(const QString& text, const QString& source = QStringLiteral("catálogo"));
    // Parses several catalog texts, as (source name, text), as one catalog.
    static MessageCatalog parse(const QList<std::pair<QString, QString>>& sources);
    // Reads a catalog file; a file that cannot be read gives an empty catalog with one problem.
    static MessageCatalog fromFile(const QString& path);

    // A message of the message box (kind M) by module and number.
    std::optional<QString> findMessage(int module, int number) const;
    // A text (kind T) by module, section and number.
    std::optional<QString> findText(int module, int section, int number) const;

    // As above, or the stand-in text when missing.
    QString message(int module, int number) const;
    QString text(int module, int section, int number) const;

    // The product's name: the title of every message box and of the main window.
    static QString applicationTitle() { return QStringLiteral("Control de Herramientas"); }

    // The stand-in texts of a missing number, and how to recognise one inside a longer text.
    static QString missingMessage(int module, int number);
    static QString missingText(int module, int section, int number);
    static bool isMissingText(const QString& text);

    const QList<Entry>& entries() const { return m_entries; }
    // Malformed or duplicate lines met while loading, one description each ("common.tsv:12: …").
    const QStringList& problems() const { return m_problems; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    static quint64 keyOf(QChar kind, int module, int section, int number);
    void addText(const QString& text, const QString& source);

    QList<Entry> m_entries;
    QHash<quint64, qsizetype> m_index; // key -> position in m_entries
    QStringList m_problems;
};

using clsMensajes = MessageCatalog;
