#pragma once
// modCfgAplicacion: the workstation's settings store.
//
// Values are texts in one INI file (QSettings) in the user's config folder. Two forms of address:
//   application form (0): "<application root>/<key>"; the section number is ignored;
//   screen form (1):      "<screen root>/<link key>/<section name>/<key>", so each database (each link
//                         key) keeps its own screen settings.
// Value names are compared without regard to case: the store lower-cases them. A value stored empty
// cannot be told from a missing one: read() gives the default for both.
//
// Every operation traps its own errors: a failed read gives the default, a failed write or delete is
// handed to the error sink (when one is set) and otherwise ignored. Nothing here throws. Writes are
// flushed at once (one small file write, with its disk sync, per call); reads come from QSettings'
// in-memory copy.
// Not thread-safe; one instance per process, created by Main and handed to whoever needs it.

#include "ServiceError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QSettings;

// Where the two forms of address start inside the file.
struct SettingsRoots
{
    QString application = QStringLiteral("Aplicacion");
    QString screens = QStringLiteral("Pantallas");
};

class modCfgAplicacion
{
public:
    enum Form
    {
        ApplicationForm = 0,
        ScreenForm = 1
    };

    // Receives what an operation trapped: the error and the operation's name.
    using ErrorSink = std::function<void(const ServiceError& error, const QString& source)>;

    // `filePath`: the INI file (created on the first write, with its folder). A file that cannot be read
    // is reported to `sink` at once; reads then give their defaults.
    explicit modCfgAplicacion(const QString& filePath, SettingsRoots roots = {}, ErrorSink sink = {});
    ~modCfgAplicacion();
    modCfgAplicacion(const modCfgAplicacion&) = delete;
    modCfgAplicacion& operator=(const modCfgAplicacion&) = delete;

    // The standard file: "toolcrib.ini" in QStandardPaths::AppConfigLocation.
    static QString defaultFilePath();

    void setErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
    // The link key of the open database; the screen form is stored under it.
    void setLinkKey(const QString& linkKey) { m_linkKey = linkKey; }
    const QString& linkKey() const { return m_linkKey; }
    const SettingsRoots& roots() const { return m_roots; }
    QString filePath() const;

    // Read: the stored text, or `defaultValue` when the value is missing or empty.
    QString read(int section, const QString& key, const QString& defaultValue,
                 int form = ApplicationForm) const;
    // Write: a null text is written as an empty string.
    void write(int section, const QString& key, const QString& value, int form = ApplicationForm);
    // Several values of one section in one flush: what one action saves together (a filter's form and
    // condition, a sort's column and direction) costs one file write, not one each.
    void write(int section, const QList<std::pair<QString, QString>>& values, int form = ApplicationForm);
    // Delete one value; a missing value is not an error.
    void remove(int section, const QString& key, int form = ApplicationForm);

    // Section name of the screen form by number: 1 "CatHerramientas" … 15 "HerrExistencias"; any other
    // number gives an empty name.
    static QString sectionName(int section);

    // Grid editing colours 1 to 9 (`GridEditDeadBackColor` … `GridEditForeColorTextoModificado`).
    static constexpr int GridEditColorCount = 9;
    static QString gridEditColorKey(int number);     // empty outside 1..9
    static quint32 gridEditColorDefault(int number); // the built-in default; 0 outside 1..9
    // Without a value: the stored colour, or the built-in default when missing or unreadable.
    quint32 gridEditColor(int number) const;
    // With "VO": the built-in default, nothing read or written. With any other value: writes it, returns 0.
    quint32 gridEditColor(int number, const QString& value);

    // The full address of a value inside the file (for messages and tests).
    QString address(int section, const QString& key, int form) const;

private:
    void report(int messageNumber, const QString& source) const;

    std::unique_ptr<QSettings> m_settings;
    SettingsRoots m_roots;
    QString m_linkKey;
    ErrorSink m_sink;
};
