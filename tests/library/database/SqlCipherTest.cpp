// The file back end's encryption: a file made with a password is unreadable without it.
#include "Database.h"
#include "ServiceError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ConnectionInfo fileAt(const QString& path, const QString& password)
{
    ConnectionInfo info;
    info.dataSource = path;
    info.password = password;
    return info;
}

int openError(const ConnectionInfo& info)
{
    try {
        Database::open(info)->scalar(QStringLiteral("SELECT COUNT(*) FROM Secreto"), {}, ColumnType::Integer);
        return 0;
    } catch (const ServiceError& e) {
        return e.messageNumber();
    }
}

TEST(SqlCipher, FileOpensOnlyWithItsPassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crib.db"));
    {
        auto db = Database::open(fileAt(path, QStringLiteral("correcta")));
        db->executeRaw(QStringLiteral("CREATE TABLE Secreto (TEXTO TEXT)"));
        db->execute(QStringLiteral("INSERT INTO Secreto VALUES (?)"),
                    {QStringLiteral("MARCA-EN-CLARO-12345")});
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("MARCA-EN-CLARO-12345"));
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));

    EXPECT_EQ(openError(fileAt(path, QString())), 2001);
    EXPECT_EQ(openError(fileAt(path, QStringLiteral("incorrecta"))), 2001);
    auto db = Database::open(fileAt(path, QStringLiteral("correcta")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TEXTO FROM Secreto"), {}, ColumnType::Text),
              Value(QStringLiteral("MARCA-EN-CLARO-12345")));
}

TEST(SqlCipher, EmptyPasswordGivesAPlainFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.db"));
    Database::open(fileAt(path, QString()))->executeRaw(QStringLiteral("CREATE TABLE Secreto (TEXTO TEXT)"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.read(15).startsWith("SQLite format 3"));
    EXPECT_EQ(openError(fileAt(path, QStringLiteral("sobra"))), 2001);
}

TEST(SqlCipher, DamagedOrForeignFileIsRefusedClearly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foreign.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    EXPECT_EQ(openError(fileAt(path, QString())), 2001);
    EXPECT_EQ(openError(fileAt(path, QStringLiteral("clave"))), 2001);
}

TEST(SqlCipher, MissingFolderIsAClearError)
{
    EXPECT_EQ(openError(fileAt(QStringLiteral("/no/such/folder/crib.db"), QString())), 2005);
}

} // namespace
