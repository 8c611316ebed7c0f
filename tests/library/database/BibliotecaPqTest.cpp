// The PostgreSQL client library is loaded by the first server connection and by nothing else: a file crib
// never loads it, and a workstation without it gets message 2550 (which package to install) at the
// server connection, which tries again once the library is there. The server back end itself working
// through the loaded library is what the whole back-end suite shows on PostgreSQL.
//
// The cases look at the process's library, so they run in the order written when the executable runs
// whole (ctest runs each in a process of its own).
#include "BibliotecaPq.h"
#include "Database.h"
#include "ErrorCapture.h"
#include "LoadedLibraries.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A server that refuses at once: nothing listens on port 1.
ConnectionInfo closedServer()
{
    ConnectionInfo info;
    info.kind = 1;
    info.dataSource = QStringLiteral("127.0.0.1:1");
    info.catalog = QStringLiteral("herramientas");
    info.user = QStringLiteral("almacen");
    return info;
}

TEST(BibliotecaPq, AFileCribNeverLoadsIt)
{
    QTemporaryDir dir;
    ConnectionInfo info;
    info.dataSource = dir.filePath(QStringLiteral("crib.db"));
    auto db = Database::open(info);
    db->executeRaw(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {Value(qint64(1))});
    EXPECT_FALSE(BibliotecaPq::estaCargada());
    EXPECT_FALSE(libraryInProcess("libpq.so.5")) << "something linked libpq into the program";
}

TEST(BibliotecaPq, AMissingLibraryOrFunctionIsMessage2550NamingTheFile)
{
    expectRefusesMissingLibrary([](const QByteArray& file) { BibliotecaPq pq(file); }, 2550);
}

TEST(BibliotecaPq, AServerConnectionWithoutTheLibraryIs2550AndTriesAgainOnTheNext)
{
    if (BibliotecaPq::estaCargada()) GTEST_SKIP() << "an earlier case of this process loaded it";
    BibliotecaPq::usaArchivoParaPruebas(MissingLibraryFile);
    EXPECT_EQ(errorNumber([] { Database::open(closedServer()); }), 2550);
    EXPECT_EQ(errorNumber([] { Database::open(closedServer()); }), 2550);
    EXPECT_FALSE(BibliotecaPq::estaCargada());

    // The package installed: the next connection loads it and reaches the server (here: refused).
    BibliotecaPq::usaArchivoParaPruebas(QByteArrayLiteral("libpq.so.5"));
    EXPECT_EQ(errorNumber([] { Database::open(closedServer()); }), 2002);
    EXPECT_TRUE(BibliotecaPq::estaCargada());
    EXPECT_TRUE(libraryInProcess("libpq.so.5"));
}

} // namespace
