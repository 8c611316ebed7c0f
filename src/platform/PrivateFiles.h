#pragma once
// PrivateFiles: folders and files that only their owner may read — the working folders, the settings,
// the error log (which holds SQL text), the per-user logs and the mailed reports. Folders are made 0700
// and files 0600; one that exists already is tightened to the same. Plain functions over the file system;
// each answers false when it could not, and the caller goes on: a failure to tighten never stops the
// program.

#include <QDateTime>
#include <QString>

class QFile;

namespace PrivateFiles {

// Creates `folder` (missing parents too) and makes it the owner's alone.
bool makeFolder(const QString& folder);
// Makes an existing file or folder the owner's alone.
bool restrict(const QString& path);
// Opens `file` for appending text, creating it (and its folder) the owner's alone.
bool openAppend(QFile& file);
// Creates `path` empty when missing, in a private folder, and makes it the owner's alone; returns
// `path`, so that it can stand where the path is handed on.
QString prepared(const QString& path);
// Removes the files directly in `folder` last written more than `days` days before `now`; returns how
// many went.
int removeOlderThan(const QString& folder, int days, const QDateTime& now = QDateTime::currentDateTime());

} // namespace PrivateFiles
