/*
 * Gives a test a temporary, already created AppFolders layout with QStandardPaths in test mode,
 * plus helpers that read result files as UTF-8.
 */
#include "TestFolders.h"

#include <QFile>
#include <QStandardPaths>

TestFolders::TestFolders()
{
    QStandardPaths::setTestModeEnabled(true);
    m_folders = AppFolders::under(m_dir.path());
    if (m_dir.isValid()) m_folders.ensureExist();
}

QString TestFolders::readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList TestFolders::readLines(const QString& path)
{
    QStringList lines = readText(path).split(u'\n');
    // A trailing newline leaves one empty last element, which is dropped here. An empty or
    // unreadable file yields no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
