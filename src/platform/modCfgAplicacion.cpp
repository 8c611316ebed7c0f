#include "modCfgAplicacion.h"

#include "SettingText.h"

#include "PrivateFiles.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <array>

namespace {

// Message numbers of the settings store's own errors.
constexpr int MsgSettingsNotWritten = 2053;
constexpr int MsgSettingsUnreadable = 2054;
constexpr int MsgSettingsSetAside = 2982;

struct GridEditColor
{
    const char* key;
    quint32 builtIn;
};

constexpr std::array<GridEditColor, modCfgAplicacion::GridEditColorCount> GridEditColors = {{
    {"GridEditDeadBackColor", 0},
    {"GridEditForeColorCaptura", 0x0000FFFF},
    {"GridEditForeColorNormal", 0x00FFFFFF},
    {"GridEditForeColorPartida", 0x00FFFFFF},
    {"GridEditForeColorCabeza", 0x8000000E},
    {"GridEditBackColorCabeza", 0x8000000C},
    {"GridEditHightLigthRowBackColor", 0x80000005},
    {"GridEditHightLigthRowForeColor", 0x80000008},
    {"GridEditForeColorTextoModificado", 0x00FFFF00},
}};

// One step of an address. QSettings reads '/' and '\' as group separators, so a link key or a name
// holding one must not open a group of its own.
QString component(const QString& name)
{
    QString s = name;
    s.replace(u'/', u'_').replace(u'\\', u'_');
    return s;
}

} // namespace

modCfgAplicacion::modCfgAplicacion(const QString& filePath, SettingsRoots roots, ErrorSink sink)
    // The file exists, the user's alone, before the first write: a rewrite keeps its permissions.
    : m_settings(std::make_unique<QSettings>(filePath.isEmpty() ? filePath : PrivateFiles::prepared(filePath),
                                             QSettings::IniFormat)),
      m_roots(std::move(roots)), m_sink(std::move(sink))
{
    if (m_settings->status() == QSettings::FormatError && !filePath.isEmpty()) {
        // A file that cannot be parsed would refuse every write (a box at every exit): it is set aside,
        // kept for whoever wants to look at it, and the settings start anew.
        const QString aside =
            filePath + QDateTime::currentDateTime().toString(QStringLiteral("'.ilegible-'yyyyMMdd-HHmmss"));
        m_settings.reset();
        const bool moved = QFile::rename(filePath, aside);
        m_settings = std::make_unique<QSettings>(PrivateFiles::prepared(filePath), QSettings::IniFormat);
        if (moved && m_settings->status() == QSettings::NoError) {
            try {
                if (m_sink)
                    m_sink(ServiceError(MsgSettingsSetAside, {aside}), QStringLiteral("modCfgAplicacion"));
            } catch (...) {
                // As report(): the sink is the error reporter, with nowhere further to go.
            }
            return;
        }
    }
    if (m_settings->status() != QSettings::NoError)
        report(MsgSettingsUnreadable, QStringLiteral("modCfgAplicacion"));
}

modCfgAplicacion::~modCfgAplicacion() = default;

QString modCfgAplicacion::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("toolcrib.ini"));
}

QString modCfgAplicacion::filePath() const
{
    return m_settings->fileName();
}

QString modCfgAplicacion::sectionName(int section)
{
    switch (section) {
    case 1:
        return QStringLiteral("CatHerramientas");
    case 2:
        return QStringLiteral("CatHerrEmpleados");
    case 3:
        return QStringLiteral("CatHerrAuxiliares");
    case 4:
        return QStringLiteral("ConfiguracionApl");
    case 6:
        return QStringLiteral("OpcCfgUsuarios");
    case 8:
        return QStringLiteral("MovimientoHerramienta");
    case 9:
        return QStringLiteral("ResguardoHerramienta");
    case 13:
        return QStringLiteral("HerrHistoria");
    case 15:
        return QStringLiteral("HerrExistencias");
    default:
        return {};
    }
}

QString modCfgAplicacion::address(int section, const QString& key, int form) const
{
    const QString name = component(key.toLower());
    if (form == ScreenForm) {
        // An unknown section has an empty name; QSettings folds the empty step away.
        return m_roots.screens + u'/' + component(m_linkKey) + u'/' + sectionName(section) + u'/' + name;
    }
    return m_roots.application + u'/' + name;
}

QString modCfgAplicacion::read(int section, const QString& key, const QString& defaultValue, int form) const
{
    const QVariant stored = m_settings->value(address(section, key, form));
    // A hand-edited value with an unquoted comma comes back as a list; it is still one text.
    const QString text =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u", ") : stored.toString();
    return text.isEmpty() ? defaultValue : text;
}

void modCfgAplicacion::write(int section, const QString& key, const QString& value, int form)
{
    write(section, {{key, value}}, form);
}

void modCfgAplicacion::write(int section, const QList<std::pair<QString, QString>>& values, int form)
{
    for (const auto& [key, value] : values)
        m_settings->setValue(address(section, key, form), value.isNull() ? QStringLiteral("") : value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        report(MsgSettingsNotWritten, QStringLiteral("modCfgAplicacion.write"));
}

void modCfgAplicacion::remove(int section, const QString& key, int form)
{
    m_settings->remove(address(section, key, form));
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        report(MsgSettingsNotWritten, QStringLiteral("modCfgAplicacion.remove"));
}

QString modCfgAplicacion::gridEditColorKey(int number)
{
    if (number < 1 || number > GridEditColorCount) return {};
    return QString::fromLatin1(GridEditColors[static_cast<std::size_t>(number - 1)].key);
}

quint32 modCfgAplicacion::gridEditColorDefault(int number)
{
    if (number < 1 || number > GridEditColorCount) return 0;
    return GridEditColors[static_cast<std::size_t>(number - 1)].builtIn;
}

quint32 modCfgAplicacion::gridEditColor(int number) const
{
    const QString key = gridEditColorKey(number);
    if (key.isEmpty()) return 0;
    const quint32 builtIn = gridEditColorDefault(number);
    return SettingText::toUInt32(read(0, key, SettingText::fromUInt32(builtIn)), builtIn);
}

quint32 modCfgAplicacion::gridEditColor(int number, const QString& value)
{
    if (value == u"VO") return gridEditColorDefault(number);
    const QString key = gridEditColorKey(number);
    if (!key.isEmpty()) write(0, key, value);
    return 0;
}

void modCfgAplicacion::report(int messageNumber, const QString& source) const
{
    if (!m_sink) return;
    try {
        m_sink(ServiceError(messageNumber, {m_settings->fileName()}), source);
    } catch (...) {
        // The sink is the error reporter; a failure inside it has nowhere further to go.
    }
}
