/*
 * Creates folders and files that only the owner may read and write, and removes old files; each
 * step answers false on failure instead of stopping. openAppend makes the missing parent folder
 * through makeFolder before opening, and prepared builds on openAppend to leave an empty private
 * file behind a path.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Owner read and write (0600); FolderMode adds owner execute (0700) so the owner can enter the
// folder.
constexpr QFileDevice::Permissions FileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions FolderMode = FileMode | QFileDevice::ExeOwner;

} // namespace

namespace PrivateFiles {

bool makeFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so an existing folder is tightened too.
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, FolderMode);
}

bool restrict(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return false;
    return QFile::setPermissions(path, info.isDir() ? FolderMode : FileMode);
}

bool openAppend(QFile& file)
{
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    if (!QFileInfo(folder).isDir()) makeFolder(folder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, FileMode)) return false;
    file.setPermissions(FileMode); // one written before, by an older version, is tightened too
    return true;
}

QString prepared(const QString& path)
{
    QFile file(path);
    if (openAppend(file)) file.close();
    return path;
}

int removeOlderThan(const QString& folder, int days, const QDateTime& now)
{
    int removed = 0;
    // With days = 30, files last modified more than 30 days before `now` go; a remove that fails
    // is not counted.
    const QDateTime limit = now.addDays(-days);
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (f.lastModified() < limit && QFile::remove(f.absoluteFilePath())) ++removed;
    }
    return removed;
}

} // namespace PrivateFiles
