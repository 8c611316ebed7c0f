// Whole-crib backups and restores: a file crib's backup carries its pictures, a restore goes only into a
// new database (never the open one, never an existing file or a database with tables) and gives back the
// same data; what is not a backup of ours, or has another password, is refused before anything is made.
#include "RespaldoCrib.h"
#include "SqliteDatabase.h"
#include "TestImages.h"
#include "UsuariosFixture.h"
#include "clsSrvImagenes.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Each test starts with one user, Ana, so a restored crib can be recognised by its user list
// alone.
class RespaldoCribTest : public UsuariosTest
{
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        // A skipped back end has no database, so no user is added.
        if (IsSkipped()) return;
        usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), true);
    }
    // Backs up the open crib, with the given pictures database or none, into a "respaldos"
    // subfolder of the test folder, and returns the path Respalda reports.
    QString respalda(Database* imagenes)
    {
        RespaldoCrib respaldo(db(), imagenes, connectionInfo(), folder() + QStringLiteral("/respaldos"));
        return respaldo.Respalda();
    }
    // The message number of the ServiceError the action throws, as errorNumber reports it.
    static int mensaje(const std::function<void()>& accion) { return errorNumber(accion); }
};

TEST_P(RespaldoCribTest, AFileBackupCarriesThePicturesAndRestoresIntoANewFileOnly)
{
    if (backend() != Backend::SQLite) GTEST_SKIP() << "file cribs only";
    const ConnectionInfo abierta = connectionInfo();
    // The pictures live in their own database beside the crib; the backup is expected to carry
    // that file too, found next to the copy by RutaBaseImagenes.
    auto imagenes = clsSrvImagenes::AbreBaseImagenes(abierta);
    // AgregaImagen takes a file path, so an 8 by 8 PNG is written to disk first.
    const QString png = QDir(folder()).filePath(QStringLiteral("logo.png"));
    {
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(solidPng(QSize(8, 8)));
    }
    clsSrvImagenes(*imagenes).AgregaImagen(png, QStringLiteral("Logo"), 2);

    const QString copia = respalda(imagenes.get());
    ASSERT_TRUE(QFileInfo::exists(clsSrvImagenes::RutaBaseImagenes(copia)))
        << "the pictures are in the backup";

    QDir().mkpath(folder() + QStringLiteral("/nueva"));
    const QString nueva = folder() + QStringLiteral("/nueva/crib2.db");
    const QString ocupada = folder() + QStringLiteral("/nueva/ocupada.db");
    const QString ajeno = folder() + QStringLiteral("/nueva/notas.db");
    // Both files hold plain text: ocupada serves as an existing destination, notas as a source
    // that is not a backup.
    for (const QString& ruta : {ocupada, ajeno}) {
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no es un respaldo");
    }
    // Each case pairs a backup, a password and a destination with the message expected; a wrong
    // password, a foreign file and a missing file all give the same number, 2860.
    const struct
    {
        const char* label;
        QString respaldo, clave, destino;
        int message;
    } refused[] = {
        {"another password", copia, QStringLiteral("otra clave"), nueva, 2860},
        {"not a backup of ours", ajeno, abierta.password, nueva, 2860},
        {"a missing backup", copia + QStringLiteral(".x"), abierta.password, nueva, 2860},
        {"an existing file", copia, abierta.password, ocupada, 2861},
        {"the open crib", copia, abierta.password, abierta.dataSource, 2862},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(mensaje([&] { RespaldoCrib::RestauraArchivo(c.respaldo, c.clave, c.destino, abierta); }),
                  c.message)
            << c.label;
        // After every refusal the fresh destination must still be absent, so nothing is created
        // before the check fails.
        EXPECT_FALSE(QFileInfo::exists(nueva)) << c.label;
    }
    QFile file(ocupada);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("no es un respaldo")) << "an existing file is never written";

    // The real restore uses the right password and the fresh path; the restored crib is then
    // opened with the same connection, only its data source changed.
    RespaldoCrib::RestauraArchivo(copia, abierta.password, nueva, abierta);
    ConnectionInfo restaurada = abierta;
    restaurada.dataSource = nueva;
    auto db2 = Database::open(restaurada);
    EXPECT_EQ(dump(clsSrvUsuarios(*db2, clave).ObtenUsuarios(), {QStringLiteral("NOMBRE")}), "Ana");
    // The restored crib's pictures database must hold the one picture added above.
    auto imagenes2 = clsSrvImagenes::AbreBaseImagenes(restaurada);
    EXPECT_EQ(imagenes2->scalar(QStringLiteral("SELECT count(*) FROM CatImagenes"), {}, ColumnType::Integer)
                  .toInt64(),
              1);
}

TEST_P(RespaldoCribTest, AServerDumpRestoresIntoAnEmptyDatabaseOnly)
{
    if (backend() != Backend::PostgreSQL) GTEST_SKIP() << "server cribs only";
    // The restore runs pg_restore, so the test is skipped when it is not on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("pg_restore")).isEmpty())
        GTEST_SKIP() << "no pg_restore";
    const ConnectionInfo abierta = connectionInfo();
    const QString dump = respalda(nullptr);

    // Restoring over the open database is refused with 2862, even with the extra argument that
    // later makes a restore fail with 2864, so this check comes first.
    EXPECT_EQ(mensaje([&] { RespaldoCrib::RestauraServidor(dump, abierta, abierta); }), 2862);
    EXPECT_EQ(mensaje([&] {
                  RespaldoCrib::RestauraServidor(dump, abierta, abierta, QStringLiteral("no_hay_tal"));
              }),
              2862)
        << "the open database is refused first";

    // A new database of the test's own, when the test role may create one.
    ConnectionInfo nueva = abierta;
    // A unique name from the first 12 hex digits of a UUID keeps repeated runs apart; the schema
    // is cleared because the new database has none yet.
    nueva.catalog = QStringLiteral("tc_rest_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    nueva.schema.clear();
    try {
        db().executeRaw(QStringLiteral("CREATE DATABASE %1").arg(nueva.catalog));
    } catch (const ServiceError&) {
        GTEST_SKIP() << "the test role cannot create databases";
    }
    // Drops the new database when the test leaves this scope, even after failed expectations;
    // errors are swallowed because a destructor must not throw.
    struct Borra
    {
        Database& db;
        QString nombre;
        ~Borra()
        {
            try {
                db.executeRaw(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre));
            } catch (...) {
            }
        }
    } borra{db(), nueva.catalog};

    // The extra argument makes the restore into the empty database fail with 2864; the plain
    // restore that follows must succeed.
    EXPECT_EQ(
        mensaje([&] { RespaldoCrib::RestauraServidor(dump, nueva, abierta, QStringLiteral("no_hay_tal")); }),
        2864);
    RespaldoCrib::RestauraServidor(dump, nueva, abierta);
    {
        ConnectionInfo leer = nueva;
        leer.schema = abierta.schema; // the dump brings the crib's schema with it
        auto db2 = Database::open(leer);
        EXPECT_EQ(::dump(clsSrvUsuarios(*db2, clave).ObtenUsuarios(), {QStringLiteral("NOMBRE")}), "Ana");
    }
    // The database now has tables, so a second restore into it is refused with 2863.
    EXPECT_EQ(mensaje([&] { RespaldoCrib::RestauraServidor(dump, nueva, abierta); }), 2863)
        << "no longer empty";
}

TOOLCRIB_INSTANTIATE_BACKENDS(RespaldoCribTest);

} // namespace
