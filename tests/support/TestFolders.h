#pragma once
// TestFolders: a throw-away set of the program's working folders for one test.
//
// Everything lives below a fresh temporary root (removed with the object), laid out as
// AppFolders::under(root) and already created. The constructor also switches QStandardPaths to its test
// mode, so code that asks for the standard folders never touches the real user's files.

#include "AppFolders.h"

#include <QTemporaryDir>

class TestFolders
{
public:
    TestFolders();

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    const AppFolders& folders() const { return m_folders; }
    QString settingsFile() const { return m_folders.settingsFilePath(); }
    QString errorLog() const { return m_folders.errorLogPath(); }
    // A path below the root.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // The whole content of a file as UTF-8 text (empty when it cannot be read).
    static QString readText(const QString& path);
    // The lines of a file, without the final empty one.
    static QStringList readLines(const QString& path);

private:
    QTemporaryDir m_dir;
    AppFolders m_folders;
};
