// The file back end's encryption: a file made with a password is unreadable without it.
#include "CambioClaveArchivo.h"
#include "Database.h"
#include "ServiceError.h"
#include "clsSrvImagenes.h"

#include <QFile>
#include <QFileInfo>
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

TEST(SqlCipher, AFileOfNoBytesIsRefusedNotMadeANewCrib)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vacio.tcdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(openError(fileAt(path, QString())), 2958);
    EXPECT_EQ(openError(fileAt(path, QStringLiteral("clave"))), 2958);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // A path that does not exist is still where a new crib is made.
    EXPECT_NO_THROW(Database::open(fileAt(dir.filePath(QStringLiteral("nuevo.tcdb")), QString())));
}

// A small file database with one marked row, keyed with `password`.
void makeFile(const QString& path, const QString& password, const QString& mark)
{
    auto db = Database::open(fileAt(path, password));
    db->executeRaw(QStringLiteral("CREATE TABLE Secreto (TEXTO TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Secreto VALUES (?)"), {mark});
}

QString markOf(const QString& path, const QString& password)
{
    ConnectionInfo info = fileAt(path, password);
    info.mustExist = true;
    return Database::open(info)
        ->scalar(QStringLiteral("SELECT TEXTO FROM Secreto"), {}, ColumnType::Text)
        .toString();
}

TEST(SqlCipher, APlainCribAndItsPicturesGetAPasswordWithABackupFirst)
{
    QTemporaryDir dir;
    const QString crib = dir.filePath(QStringLiteral("crib.tcdb"));
    const QString pictures = clsSrvImagenes::RutaBaseImagenes(crib);
    makeFile(crib, QString(), QStringLiteral("CRIB-EN-CLARO"));
    makeFile(pictures, QString(), QStringLiteral("FOTOS-EN-CLARO"));
    const QString nueva = QStringLiteral("clave nueva 1");

    const QString backup =
        CambioClaveArchivo::cambia(crib, QString(), nueva, dir.filePath(QStringLiteral("respaldos")));
    for (const QString& path : {crib, pictures, backup, clsSrvImagenes::RutaBaseImagenes(backup)}) {
        SCOPED_TRACE(path.toStdString());
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_FALSE(raw.readAll().contains("EN-CLARO"));
        EXPECT_EQ(openError(fileAt(path, QString())), 2001);
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    }
    EXPECT_EQ(markOf(crib, nueva), QStringLiteral("CRIB-EN-CLARO"));
    EXPECT_EQ(markOf(pictures, nueva), QStringLiteral("FOTOS-EN-CLARO"));
    EXPECT_EQ(markOf(backup, nueva), QStringLiteral("CRIB-EN-CLARO"));
    EXPECT_FALSE(QFileInfo::exists(crib + QStringLiteral(".nueva-clave")));

    // And again, from that password to another; the crib still opens as the program opens it.
    EXPECT_NO_THROW(CambioClaveArchivo::cambia(crib, nueva, QStringLiteral("otra clave 2"),
                                               dir.filePath(QStringLiteral("respaldos"))));
    EXPECT_EQ(markOf(crib, QStringLiteral("otra clave 2")), QStringLiteral("CRIB-EN-CLARO"));
    EXPECT_EQ(openError(fileAt(crib, nueva)), 2001);
}

TEST(SqlCipher, ARefusedPasswordChangeLeavesTheCribAsItWas)
{
    QTemporaryDir dir;
    const QString crib = dir.filePath(QStringLiteral("crib.tcdb"));
    makeFile(crib, QStringLiteral("actual-123"), QStringLiteral("MARCA"));
    const QString backups = dir.filePath(QStringLiteral("respaldos"));
    const struct
    {
        const char* name;
        QString actual, nueva;
        int error;
    } cases[] = {
        {"shorter than the minimum", QStringLiteral("actual-123"), QStringLiteral("corta"), 2960},
        {"empty", QStringLiteral("actual-123"), QString(), 2960},
        {"wrong current password", QStringLiteral("otra-cosa"), QStringLiteral("nueva-clave"), 2001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CambioClaveArchivo::cambia(crib, c.actual, c.nueva, backups);
            ADD_FAILURE() << "accepted";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), c.error);
        }
        EXPECT_EQ(markOf(crib, QStringLiteral("actual-123")), QStringLiteral("MARCA"));
        EXPECT_FALSE(QFileInfo::exists(crib + QStringLiteral(".nueva-clave")));
        EXPECT_FALSE(QFileInfo::exists(backups));
    }
}

TEST(SqlCipher, MissingFolderIsAClearError)
{
    EXPECT_EQ(openError(fileAt(QStringLiteral("/no/such/folder/crib.db"), QString())), 2005);
}

} // namespace
