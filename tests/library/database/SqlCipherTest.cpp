// The file back end's encryption: a file made with a password is unreadable without it; one key derivation
// per log-in (the pictures keyed from the open crib's derived key, files keyed with the password itself
// still opening and re-keyed once); a page cache that fits the file.
#include "CambioClaveArchivo.h"
#include "Database.h"
#include "ErrorCapture.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"
#include "clsSrvImagenes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds connection info for a file. An empty password asks for a plain, unencrypted file.
ConnectionInfo fileAt(const QString& path, const QString& password)
{
    ConnectionInfo info;
    info.dataSource = path;
    info.password = password;
    return info;
}

// Runs a query against Secreto after opening, so a key that opens the file but cannot read its
// pages still fails. Returns the ServiceError message number, or 0 when both steps succeed.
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
    // Neither the marker text nor SQLite's plain header appears in the raw bytes, so the contents
    // on disk are encrypted.
    EXPECT_FALSE(bytes.contains("MARCA-EN-CLARO-12345"));
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));

    // No password and a wrong password both give 2001, the same as a foreign file.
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
    // With an empty password the standard SQLite header is present. Offering a password to that
    // plain file is also refused with 2001.
    EXPECT_TRUE(raw.read(15).startsWith("SQLite format 3"));
    EXPECT_EQ(openError(fileAt(path, QStringLiteral("sobra"))), 2001);
}

TEST(SqlCipher, DamagedOrForeignFileIsRefusedClearly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foreign.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' are neither a plain header nor decryptable, so the file is refused both
    // with and without a password.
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
    // A file of zero bytes gives its own message, 2958, and its size stays 0, so nothing was
    // written into it.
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

    // cambia returns the path of the backup it makes. The crib, its pictures file, the backup and
    // the backup's pictures all end up under the new password.
    const QString backup =
        CambioClaveArchivo::cambia(crib, QString(), nueva, dir.filePath(QStringLiteral("respaldos")));
    // For each of the four files: no plain marker in its bytes, no opening without a password, and
    // no read permission for group or others.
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
    // No working file named with .nueva-clave is left behind after a successful change.
    EXPECT_FALSE(QFileInfo::exists(crib + QStringLiteral(".nueva-clave")));

    // And again, from that password to another; the crib still opens as the program opens it.
    EXPECT_NO_THROW(CambioClaveArchivo::cambia(crib, nueva, QStringLiteral("otra clave 2"),
                                               dir.filePath(QStringLiteral("respaldos"))));
    EXPECT_EQ(markOf(crib, QStringLiteral("otra clave 2")), QStringLiteral("CRIB-EN-CLARO"));
    // Once changed again, the earlier password is refused.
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
        // After each refusal the crib still opens with its old password and shows its mark.
        // Neither the .nueva-clave file nor the backups folder exists, so the refusal came before
        // any copy was made.
        EXPECT_EQ(markOf(crib, QStringLiteral("actual-123")), QStringLiteral("MARCA"));
        EXPECT_FALSE(QFileInfo::exists(crib + QStringLiteral(".nueva-clave")));
        EXPECT_FALSE(QFileInfo::exists(backups));
    }
}

TEST(SqlCipher, MissingFolderIsAClearError)
{
    // A folder that does not exist gives 2005, which is kept apart from the 2001 of a wrong
    // password.
    EXPECT_EQ(openError(fileAt(QStringLiteral("/no/such/folder/crib.db"), QString())), 2005);
}

// ---- One key derivation per log-in, and the page cache

const QString Password = QStringLiteral("clave del almacén 1");

// Returns an empty array when the file cannot be opened, so contains() on it gives false.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addPicture(Database& images, const QString& description)
{
    images.execute(
        QStringLiteral("INSERT INTO CatImagenes (DESCRIPCION, CLASIFICACION, IMAGEN) VALUES (?, 1, ?)"),
        {description, QByteArray("png")});
}

// Gives the descriptions in ID_IMAGEN order, joined by commas, so a whole picture list compares in
// one expectation.
QString pictureNames(Database& images)
{
    QStringList names;
    images.forEach(QStringLiteral("SELECT DESCRIPCION FROM CatImagenes ORDER BY ID_IMAGEN"), {},
                   {{QStringLiteral("DESCRIPCION"), ColumnType::Text, 0}},
                   [&](const Value* v) { names << v[0].toString(); });
    return names.join(u',');
}

// Each test gets its own temporary folder. The pictures path is derived from the crib path, and
// openPictures passes the open main connection so the pictures key is taken from it.
class CribKey : public ::testing::Test
{
protected:
    QString crib() const { return dir.filePath(QStringLiteral("almacen.tcdb")); }
    QString pictures() const { return clsSrvImagenes::RutaBaseImagenes(crib()); }
    std::unique_ptr<Database> openPictures(const SqliteDatabase& main, const QString& password = Password)
    {
        return clsSrvImagenes::AbreBaseImagenes(fileAt(crib(), password), &main);
    }
    QTemporaryDir dir;
};

TEST_F(CribKey, ThePicturesOpenWithTheOpenCribsKeyAndNeverWithThePasswordAlone)
{
    {
        auto main = SqliteDatabase::open(crib(), Password);
        addPicture(*openPictures(*main), QStringLiteral("taladro"));
    }
    auto main = SqliteDatabase::open(crib(), Password, true);
    // The key comes from the open crib: the password text is not derived again.
    EXPECT_EQ(pictureNames(*openPictures(*main, QStringLiteral("no se usa"))), QStringLiteral("taladro"));
    // Its own key, not the password's: neither the password nor the crib's key opens it as a file.
    EXPECT_EQ(errorNumber([&] { SqliteDatabase::open(pictures(), Password, true); }), 2001);
    // The picture's description does not appear in the raw bytes of the pictures file.
    EXPECT_FALSE(bytesOf(pictures()).contains("taladro"));
    // Without an open crib, the password still reaches it through the crib's salt.
    EXPECT_EQ(pictureNames(*clsSrvImagenes::AbreBaseImagenes(fileAt(crib(), Password))),
              QStringLiteral("taladro"));
    // Takes the file's bytes before a wrong-password attempt. That attempt fails with 2145 rather
    // than 2001, and the bytes must stay identical afterwards.
    const QByteArray before = bytesOf(pictures());
    EXPECT_EQ(errorNumber([&] { clsSrvImagenes::AbreBaseImagenes(fileAt(crib(), QStringLiteral("otra"))); }),
              2145);
    EXPECT_EQ(bytesOf(pictures()), before);
    // The crib itself refuses the same wrong password with 2001.
    EXPECT_EQ(errorNumber([&] { SqliteDatabase::open(crib(), QStringLiteral("otra"), true); }), 2001);
}

TEST_F(CribKey, PicturesKeyedWithThePasswordOpenOnceThatWayAndAreReKeyed)
{
    {
        auto main = SqliteDatabase::open(crib(), Password);
        // A pictures file of an earlier version: keyed with the password like any file.
        auto old = SqliteDatabase::open(pictures(), Password);
        SchemaMigrator::upgrade(*old, QStringLiteral("images"));
        addPicture(*old, QStringLiteral("pinza"));
    }
    auto main = SqliteDatabase::open(crib(), Password, true);
    {
        auto images = openPictures(*main);
        EXPECT_EQ(pictureNames(*images), QStringLiteral("pinza"));
        addPicture(*images, QStringLiteral("llave"));
    }
    EXPECT_EQ(errorNumber([&] { SqliteDatabase::open(pictures(), Password, true); }), 2001);
    EXPECT_EQ(pictureNames(*openPictures(*main)), QStringLiteral("pinza,llave"));
}

TEST_F(CribKey, APasswordChangeKeepsThePicturesAndRefusesTheOldPassword)
{
    {
        auto main = SqliteDatabase::open(crib(), Password);
        main->executeRaw(QStringLiteral("CREATE TABLE Marca (TEXTO TEXT)"));
        addPicture(*openPictures(*main), QStringLiteral("martillo"));
    }
    const QString nueva = QStringLiteral("otra clave 22");
    // Changes the password from Password to nueva. The crib then refuses Password, and the
    // pictures stay readable under the new key.
    CambioClaveArchivo::cambia(crib(), Password, nueva, dir.filePath(QStringLiteral("respaldos")));

    EXPECT_EQ(errorNumber([&] { SqliteDatabase::open(crib(), Password, true); }), 2001);
    auto main = SqliteDatabase::open(crib(), nueva, true);
    EXPECT_EQ(pictureNames(*openPictures(*main, nueva)), QStringLiteral("martillo"));
    // Once more, now that the pictures carry their own key again.
    main.reset();
    // The connection is reset first, then the password is changed back, proving a second change
    // works once the pictures carry their own key.
    CambioClaveArchivo::cambia(crib(), nueva, Password, dir.filePath(QStringLiteral("respaldos")));
    main = SqliteDatabase::open(crib(), Password, true);
    EXPECT_EQ(pictureNames(*openPictures(*main)), QStringLiteral("martillo"));
}

// Checks the cache size at reopen. Case 1 expects SQLite's default of 2000 KiB. Case 2 expects a 6
// MB file to get a cache between 6 and 8 MiB.
TEST(CribCache, ThePageCacheGrowsWithTheFileUpTo64MB)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        int megabytes;
        qint64 lowestKiB, highestKiB;
    } cases[] = {
        {"small file: SQLite's default", 0, 2000, 2000},
        {"6 MB file: the file and a quarter", 6, 6 * 1024, 8 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name's first five characters keep the two files apart: "small.db" and "6 MB .db".
        const QString path = dir.filePath(QString::fromLatin1(c.name).left(5) + QStringLiteral(".db"));
        {
            auto db = SqliteDatabase::open(path, QString());
            db->executeRaw(QStringLiteral("CREATE TABLE Relleno (DATOS BLOB)"));
            if (c.megabytes > 0)
                db->execute(QStringLiteral("INSERT INTO Relleno VALUES (zeroblob(?))"), {c.megabytes << 20});
            // TRUNCATE checkpoints the write-ahead log into the main file, so its size on reopen
            // includes the blob.
            db->executeRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        auto db = SqliteDatabase::open(path, QString(), true);
        // A negative cache_size is a size in KiB, so it is negated: SQLite's default, -2000, gives
        // 2000.
        const qint64 kib =
            -db->scalar(QStringLiteral("PRAGMA cache_size"), {}, ColumnType::Integer).toInt64();
        EXPECT_GE(kib, c.lowestKiB);
        EXPECT_LE(kib, c.highestKiB);
    }
}

} // namespace
