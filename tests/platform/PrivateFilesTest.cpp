// Working folders and files that hold the crib's data or SQL text are their owner's alone: folders 0700,
// files 0600, tightened when an older version left them open; mailed reports are removed after a week.
#include "PrivateFiles.h"
#include "AppFolders.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;

bool ownerOnly(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & Others) == 0 &&
           (info.permissions() & QFileDevice::ReadOwner);
}

TEST(PrivateFiles, FoldersAndFilesAreTheOwnersAloneNewOrOld)
{
    TestFolders t;
    const QString folder = t.path(QStringLiteral("uno/dos"));
    ASSERT_TRUE(PrivateFiles::makeFolder(folder));
    EXPECT_TRUE(ownerOnly(folder));

    // A log written before, open to everyone, is tightened when it is next appended to.
    const QString old = QDir(folder).filePath(QStringLiteral("viejo.log"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    QFile log(old);
    ASSERT_TRUE(PrivateFiles::openAppend(log));
    log.close();
    EXPECT_TRUE(ownerOnly(old));

    // A new log in a folder that does not exist yet: both are made private.
    QFile fresh(t.path(QStringLiteral("tres/nuevo.log")));
    ASSERT_TRUE(PrivateFiles::openAppend(fresh));
    fresh.close();
    EXPECT_TRUE(ownerOnly(fresh.fileName()));
    EXPECT_TRUE(ownerOnly(t.path(QStringLiteral("tres"))));

    const QString settings = t.path(QStringLiteral("config/toolcrib.ini"));
    EXPECT_EQ(PrivateFiles::prepared(settings), settings);
    EXPECT_TRUE(ownerOnly(settings));
}

TEST(PrivateFiles, EveryWorkingFolderOfOursIsPrivate)
{
    TestFolders t;
    const AppFolders folders = AppFolders::under(t.path(QStringLiteral("raiz")));
    QDir().mkpath(folders.data);
    QFile::setPermissions(folders.data, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    EXPECT_TRUE(folders.ensureExist().isEmpty());
    for (const QString& folder : folders.all())
        EXPECT_TRUE(ownerOnly(folder)) << folder.toStdString();
}

TEST(PrivateFiles, FilesOlderThanTheLimitAreRemoved)
{
    TestFolders t;
    const QString folder = t.path(QStringLiteral("correo"));
    PrivateFiles::makeFolder(folder);
    const QDateTime now = QDateTime::currentDateTime();
    struct Case
    {
        const char* name;
        int ageDays;
        bool kept;
    };
    const Case cases[] = {
        {"hoy.pdf", 0, true}, {"seis.pdf", 6, true}, {"ocho.pdf", 8, false}, {"mes.pdf", 30, false}};
    for (const Case& c : cases) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.flush(); // written before the time is set, or closing would write it now
        ASSERT_TRUE(f.setFileTime(now.addDays(-c.ageDays), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(PrivateFiles::removeOlderThan(folder, 7, now), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(c.name))), c.kept) << c.name;
}

} // namespace
