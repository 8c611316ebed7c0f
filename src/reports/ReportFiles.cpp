/*
 * Resolves a report path to a file to read: first the path itself when it is a file, then the same
 * file name under ../share/toolcrib/reports relative to the executable's folder (only when an
 * application object exists), then the compiled-in ":/reports/" resource, and otherwise empty.
 */
#include "ReportFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Q_INIT_RESOURCE must stand outside any namespace; a static library's resources are not registered
// until it runs.
static void registerBuiltInReports()
{
    // A function-local static runs its initializer once, so the resource is registered once
    // however often this is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(reports);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ReportFiles {

QString locate(const QString& path)
{
    if (QFileInfo(path).isFile()) return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty()) return {};
    if (QCoreApplication::instance()) {
        const QString installed = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("../share/toolcrib/reports/") + name);
        if (QFileInfo(installed).isFile()) return QDir::cleanPath(installed);
    }
    registerBuiltInReports();
    const QString builtIn = QStringLiteral(":/reports/") + name;
    if (QFileInfo(builtIn).isFile()) return builtIn;
    return {};
}

QStringList builtInNames()
{
    registerBuiltInReports();
    return QDir(QStringLiteral(":/reports")).entryList(QDir::Files, QDir::Name);
}

} // namespace ReportFiles
