// Backups: a new dated file every time, a copy that reads back (encrypted as the original on the file
// back end, restorable on the server), failures that leave nothing behind, and pg_dump called safely.
#include "clsSrvRespaldo.h"
#include "SchemaMigrator.h"
#include "SqliteDatabase.h"
#include "UsuariosFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The fixed time every backup here reads through DefineReloj, so stem() can know the file names in
// advance.
const QDateTime Stamp(QDate(2025, 1, 31), QTime(17, 45, 0));

// Gives empty bytes when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Plain files only, sorted by name; a folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class RespaldoTest : public UsuariosTest
{
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        if (IsSkipped()) return;
        usuarios->AgregaUsuario(QStringLiteral("Ana"), QStringLiteral("x"), true);
    }
    // A nested folder that does not exist yet, so the first backup must create it.
    QString carpeta() const { return folder() + QStringLiteral("/respaldos/2025"); }
    // Replaces the service's clock with the fixed stamp before returning it.
    clsSrvRespaldo servicio(const QString& destino)
    {
        clsSrvRespaldo respaldo(db(), connectionInfo(), destino);
        respaldo.DefineReloj([] { return Stamp; });
        return respaldo;
    }
    // The file name a backup of this test's database takes, before its number.
    QString stem() const
    {
        const ConnectionInfo& info = connectionInfo();
        // The file back end names the copy after the database file's base name; the server uses
        // catalog and schema, joined by '_'.
        return backend() == Backend::SQLite
                   ? QStringLiteral("crib_20250131_174500")
                   : info.catalog + u'_' + info.schema + QStringLiteral("_20250131_174500");
    }
    QString extension() const
    {
        return backend() == Backend::SQLite ? QStringLiteral(".db") : QStringLiteral(".dump");
    }

    // The user names a backup holds: read from the copy (file) or from pg_restore's table of contents.
    std::string contents(const QString& path)
    {
        if (backend() == Backend::SQLite) {
            // The copy is opened with the original's password, so an encrypted copy reads back
            // only with the same key.
            auto copy = SqliteDatabase::open(path, connectionInfo().password);
            clsSrvUsuarios service(*copy, clave);
            return dump(service.ObtenUsuarios(), {QStringLiteral("NOMBRE")});
        }
        const QString restore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
        // Returns a string that fails every comparison, rather than skipping, when pg_restore is
        // absent.
        if (restore.isEmpty()) return "pg_restore missing";
        QProcess process;
        // Data only, for the usuarios table, written to standard output; the wait has no time
        // limit.
        process.start(restore, {QStringLiteral("--data-only"), QStringLiteral("--table=usuarios"),
                                QStringLiteral("--file=-"), path});
        process.waitForFinished(-1);
        const QString script = QString::fromUtf8(process.readAllStandardOutput());
        // COPY … FROM stdin; then one tab-separated line per row.
        const QStringList lines = script.section(QStringLiteral("FROM stdin;\n"), 1)
                                      .section(QStringLiteral("\n\\."), 0, 0)
                                      .split(u'\n');
        // Takes the text between "FROM stdin;" and the closing "\." and reads the second
        // tab-separated field of each line as the name, so "1\tAna\t…" gives "Ana".
        QStringList names;
        for (const QString& line : lines)
            names << line.section(u'\t', 1, 1);
        return names.join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_P(RespaldoTest, EveryBackupIsANewDatedFileAndNoneIsOverwritten)
{
    clsSrvRespaldo respaldo = servicio(carpeta());
    const QString first = respaldo.Respalda();
    // The first backup gets the bare stem; the second gets "_2".
    EXPECT_EQ(QFileInfo(first).fileName(), stem() + extension());
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(carpeta()).absolutePath())
        << "the missing folder is made";
    const QByteArray firstBytes = readAll(first);

    usuarios->AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false);
    const QString second = respaldo.Respalda();
    EXPECT_EQ(QFileInfo(second).fileName(), stem() + QStringLiteral("_2") + extension());

    // A file someone left with the next name stays as it is.
    const QString planted = QDir(carpeta()).filePath(stem() + QStringLiteral("_3") + extension());
    QFile plant(planted);
    ASSERT_TRUE(plant.open(QIODevice::WriteOnly));
    plant.write("not a backup");
    plant.close();
    const QString third = respaldo.Respalda();
    // "_3" already exists, so the third backup skips it and takes "_4" without touching that file.
    EXPECT_EQ(QFileInfo(third).fileName(), stem() + QStringLiteral("_4") + extension());

    // Later backups leave the first copy's bytes unchanged.
    EXPECT_EQ(readAll(first), firstBytes);
    EXPECT_EQ(readAll(planted), QByteArray("not a backup"));
    // A backup holds the users' password hashes: no other local account may read it.
    constexpr auto Others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Each copy must have no read or write bits for group or others.
    for (const QString& copy : {first, second, third})
        EXPECT_FALSE(QFileInfo(copy).permissions() & Others) << copy.toStdString();
    EXPECT_EQ(contents(first), "Ana");
    EXPECT_EQ(contents(third), "Ana | Beto");
}

// A second connection adds Beto inside a transaction still open during the backup; the copy must
// hold only Ana.
TEST_P(RespaldoTest, ABackupWhileAnotherWorkstationSavesHoldsOnlyWhatWasCommitted)
{
    auto other = openAgain();
    Transaction pending(*other);
    clsSrvUsuarios(*other, clave).AgregaUsuario(QStringLiteral("Beto"), QStringLiteral("x"), false);
    const QString copy = servicio(carpeta()).Respalda();
    EXPECT_EQ(contents(copy), "Ana");
}

TEST_P(RespaldoTest, AFolderThatCannotBeMadeFailsClearly)
{
    // A plain file where the folder should be makes the folder impossible to create: message 2185,
    // as for an empty destination.
    const QString blocker = folder() + QStringLiteral("/ocupado");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(errorNumber([&] { servicio(blocker + QStringLiteral("/respaldos")).Respalda(); }), 2185);
    EXPECT_EQ(errorNumber([&] { servicio(QString()).Respalda(); }), 2185);
}

TEST_P(RespaldoTest, AnEncryptedFileGivesACopyClosedWithTheSameKey)
{
    // Opens a separate file database whose password holds quotes, blanks and non-ASCII letters,
    // migrated into schema "main".
    if (backend() != Backend::SQLite) GTEST_SKIP() << "file databases only: the server keeps its own access";
    const QString password = QStringLiteral("clave 'Ñandú' 1");
    ConnectionInfo info;
    info.dataSource = folder() + QStringLiteral("/cifrada.db");
    info.password = password;
    auto encrypted = SqliteDatabase::open(info.dataSource, password);
    SchemaMigrator::upgrade(*encrypted, QStringLiteral("main"));
    clsSrvUsuarios(*encrypted, clave).AgregaUsuario(QStringLiteral("Ñandú"), QStringLiteral("x"), true);

    clsSrvRespaldo respaldo(*encrypted, info, carpeta());
    const QString copy = respaldo.Respalda();
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("cifrada_")));
    // The copy must not begin with the plain SQLite header, so it is encrypted too.
    EXPECT_FALSE(readAll(copy).startsWith("SQLite format 3")) << "the copy must not be plain";

    // An empty password and one that differs only by a letter's case both fail to open the copy
    // with 2001.
    for (const QString& wrong : {QString(), QStringLiteral("clave 'ñandú' 1")})
        EXPECT_EQ(errorNumber([&] { SqliteDatabase::open(copy, wrong); }), 2001) << wrong.toStdString();
    auto reopened = SqliteDatabase::open(copy, password);
    EXPECT_EQ(dump(clsSrvUsuarios(*reopened, clave).ObtenUsuarios(), {QStringLiteral("NOMBRE")}), "Ñandú");
}

TOOLCRIB_INSTANTIATE_BACKENDS(RespaldoTest);

// pg_dump itself, replaced by stand-ins: these need no server.
class DumpProgramTest : public ::testing::Test
{
protected:
    // The SQLite file only gives the service a Database to hold; the connection details name a
    // server with host and port in the data source, and a password with quotes, blanks and a
    // double dash.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = SqliteDatabase::open(dir.filePath(QStringLiteral("unused.db")), QString());
        info.kind = 1;
        info.dataSource = QStringLiteral("servidor:5433");
        info.catalog = QStringLiteral("taller");
        info.user = QStringLiteral("almacen");
        info.password = QStringLiteral("s3creta 'x' --y");
    }
    QString carpeta() const { return dir.filePath(QStringLiteral("respaldos")); }
    // A stand-in that records its arguments and environment and writes a dump header to --file.
    QString recorder()
    {
        const QString path = dir.filePath(QStringLiteral("pg_dump_recorder.sh"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "out='%1'\n"
                                    "printf '%s\\n' \"$@\" > \"$out/args.txt\"\n"
                                    "printf '%s' \"$PGPASSWORD\" > \"$out/password.txt\"\n"
                                    "printf '%s' \"$PGDATABASE\" > \"$out/database.txt\"\n"
                                    "for a in \"$@\"; do case \"$a\" in --file=*) printf 'PGDMP' > "
                                    "\"${a#--file=}\";; esac; done\n")
                         .arg(dir.path())
                         .toUtf8());
        script.close();
        // Owner-only permissions, with execute, so the service can run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString recorded(const char* name)
    {
        return QString::fromUtf8(readAll(dir.filePath(QString::fromLatin1(name))));
    }

    QTemporaryDir dir;
    std::unique_ptr<SqliteDatabase> db;
    ConnectionInfo info;
};

// A name not on the path and a file that is not executable give 2189; "false" exits with failure
// and "true" writes no file, both giving 2190.
TEST_F(DumpProgramTest, MissingOrFailingProgramIsReportedAndLeavesNoFile)
{
    const struct
    {
        const char* label;
        QString program;
        int message;
    } cases[] = {
        {"not installed", QStringLiteral("pg_dump_que_no_existe"), 2189},
        {"not executable", dir.filePath(QStringLiteral("unused.db")), 2189},
        {"fails", QStringLiteral("false"), 2190},
        {"succeeds but writes nothing", QStringLiteral("true"), 2190},
    };
    for (const auto& c : cases) {
        // A new service for each case; after each failure the backup folder must hold no files.
        clsSrvRespaldo respaldo(*db, info, carpeta());
        respaldo.DefineProgramaDump(c.program);
        EXPECT_EQ(errorNumber([&] { respaldo.Respalda(); }), c.message) << c.label;
        EXPECT_EQ(filesIn(carpeta()), QStringList()) << c.label;
    }
}

TEST_F(DumpProgramTest, ThePasswordTravelsOnlyInTheProgramsEnvironment)
{
    // The catalog and the data source are made to look like connection options.
    info.catalog = QStringLiteral("dbname=otra host=ajeno");
    info.dataSource = QStringLiteral("-h ajeno:5433");
    clsSrvRespaldo respaldo(*db, info, carpeta());
    respaldo.DefineProgramaDump(recorder());
    const QString file = respaldo.Respalda();

    const QStringList args = recorded("args.txt").split(u'\n', Qt::SkipEmptyParts);
    // Exactly six arguments: the host is the text before the last ':', passed whole inside
    // --host=, and the database name appears in no argument.
    EXPECT_EQ(args, QStringList({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                 QStringLiteral("--file=") + file, QStringLiteral("--host=-h ajeno"),
                                 QStringLiteral("--port=5433"), QStringLiteral("--username=almacen")}));
    EXPECT_EQ(recorded("password.txt"), info.password);
    // The database name reaches the program only through PGDATABASE, unparsed, so its '=' and
    // blanks stay part of the name.
    EXPECT_EQ(recorded("database.txt"), info.catalog) << "a name with '=' stays a name";
    // The password was set only in the child's environment, never in the test process's own.
    EXPECT_NE(qEnvironmentVariable("PGPASSWORD"), info.password)
        << "the program's own environment keeps no password";
}

TEST_F(DumpProgramTest, ACatalogWithPathCharactersStaysInTheBackupFolder)
{
    // A catalog with "../" steps is used in the file name, yet the dump must land inside the
    // backup folder.
    info.catalog = QStringLiteral("../../fuera");
    clsSrvRespaldo respaldo(*db, info, carpeta());
    respaldo.DefineProgramaDump(recorder());
    const QString file = respaldo.Respalda();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(carpeta()).absolutePath());
    EXPECT_EQ(filesIn(carpeta()).size(), 1);
    // Nothing named "fuera" appears in the temporary folder's parent either.
    EXPECT_EQ(filesIn(dir.filePath(QStringLiteral(".."))).filter(QStringLiteral("fuera")), QStringList());
}

} // namespace
