/*
 * Builds the program's folder paths from one data folder and creates them on disk on request.
 * withDataFolder derives the reports, templates, link-reference and connections folders from the
 * data folder. standard() and under() then add config, cache and temp. ensureExist() walks all()
 * in order, creates each missing folder and passes every folder it keeps to
 * PrivateFiles::restrict.
 */
#include "AppFolders.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString join(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}
} // namespace

AppFolders AppFolders::withDataFolder(const QString& data)
{
    AppFolders f;
    f.data = data;
    f.reports = join(data, QStringLiteral("reportes"));
    f.templates = join(data, QStringLiteral("plantillas"));
    f.linkReference = join(data, QStringLiteral("ligas"));
    f.connections = join(data, QStringLiteral("conexiones"));
    return f;
}

AppFolders AppFolders::standard()
{
    // Temp here is the system's own temporary folder, which ensureExist() recognises and leaves
    // untouched.
    AppFolders f = withDataFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    f.config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    f.cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    f.temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return f;
}

AppFolders AppFolders::under(const QString& root)
{
    AppFolders f = withDataFolder(join(root, QStringLiteral("data")));
    f.config = join(root, QStringLiteral("config"));
    f.cache = join(root, QStringLiteral("cache"));
    f.temp = join(root, QStringLiteral("temp"));
    return f;
}

QStringList AppFolders::all() const
{
    return {data, reports, templates, linkReference, connections, config, cache, temp};
}

QStringList AppFolders::ensureExist() const
{
    QStringList failed;
    const QString systemTemp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    for (const QString& folder : all()) {
        if (folder.isEmpty()) continue;
        // Skips the system temporary folder, so it is neither created nor restricted. isDir() is
        // checked first because canonicalFilePath() is empty for a path that does not exist.
        if (QFileInfo(folder).isDir() && QFileInfo(folder).canonicalFilePath() == systemTemp) continue;
        // mkpath also creates missing parents. A folder that fails is reported and not restricted;
        // an existing folder is restricted again on every call.
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
            failed << folder;
            continue;
        }
        PrivateFiles::restrict(folder);
    }
    return failed;
}

QString AppFolders::errorLogPath() const
{
    return join(data, QStringLiteral("errores.log"));
}

QString AppFolders::settingsFilePath() const
{
    return join(config, QStringLiteral("toolcrib.ini"));
}

QString AppFolders::rightsCachePath() const
{
    return join(cache, QStringLiteral("permisos.cache"));
}

QString AppFolders::linkReferenceFile() const
{
    return join(linkReference, QStringLiteral("BaseQZ90.ref"));
}
