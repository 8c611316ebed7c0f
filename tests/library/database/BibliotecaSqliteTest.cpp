// SQLCipher and libcrypto are loaded by the first file crib opened, never at start: a start paints the
// main window before any file is opened, and a workstation without them gets message 2553 or 2554 (which
// package to install) at the open, which works once the package is there. The file back end itself
// working through the loaded library is what the whole back-end suite shows on SQLite.
//
// The cases look at the process's libraries, so they run in the order written when the executable runs
// whole (ctest runs each in a process of its own).
#include "BibliotecaSqlite.h"
#include "BibliotecaCripto.h"
#include "Database.h"
#include "ErrorCapture.h"
#include "LoadedLibraries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ConnectionInfo fileCrib(const QTemporaryDir& dir, const QString& password)
{
    ConnectionInfo info;
    info.dataSource = dir.filePath(QStringLiteral("crib.db"));
    info.password = password;
    return info;
}

TEST(BibliotecaSqlite, TheProgramStartsWithoutThem)
{
    EXPECT_FALSE(libraryInProcess(BibliotecaSqlite::Archivo)) << "something linked SQLCipher";
    EXPECT_FALSE(libraryInProcess(BibliotecaCripto::Archivo)) << "something linked libcrypto";
}

TEST(BibliotecaSqlite, AMissingLibraryOrFunctionIsItsMessageNamingTheFile)
{
    {
        SCOPED_TRACE("SQLCipher");
        expectRefusesMissingLibrary([](const QByteArray& file) { BibliotecaSqlite lib(file); }, 2553);
    }
    SCOPED_TRACE("libcrypto");
    expectRefusesMissingLibrary([](const QByteArray& file) { BibliotecaCripto lib(file); }, 2554);
}

TEST(BibliotecaSqlite, OpeningAFileWithoutThemIsTheirMessageAndTheNextOpenTriesAgain)
{
    if (BibliotecaSqlite::estaCargada() || BibliotecaCripto::estaCargada())
        GTEST_SKIP() << "an earlier case of this process loaded them";
    QTemporaryDir dir;
    const ConnectionInfo encrypted = fileCrib(dir, QStringLiteral("Almacen-2024"));

    // Neither there: the key derivation is the first need of an encrypted file.
    BibliotecaSqlite::usaArchivoParaPruebas(MissingLibraryFile);
    BibliotecaCripto::usaArchivoParaPruebas(MissingLibraryFile);
    EXPECT_EQ(errorNumber([&] { Database::open(encrypted); }), 2554);
    EXPECT_FALSE(QFile::exists(encrypted.dataSource)) << "no empty file left to be refused later";

    BibliotecaCripto::usaArchivoParaPruebas(BibliotecaCripto::Archivo);
    EXPECT_EQ(errorNumber([&] { Database::open(encrypted); }), 2553);
    EXPECT_FALSE(QFile::exists(encrypted.dataSource)) << "nothing is made without the library";

    BibliotecaSqlite::usaArchivoParaPruebas(BibliotecaSqlite::Archivo);
    {
        auto db = Database::open(encrypted);
        db->executeRaw(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {Value(qint64(7))});
    }
    auto db = Database::open(encrypted);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT N FROM T"), {}, ColumnType::Integer), Value(qint64(7)));
    EXPECT_TRUE(libraryInProcess(BibliotecaSqlite::Archivo));
}

} // namespace
