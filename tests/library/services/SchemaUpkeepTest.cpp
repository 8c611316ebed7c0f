// Upkeep at connect: link key, links table and location column, on an old-format and a current database.
#include "SchemaUpkeep.h"
#include "BackendTest.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"

namespace {

// Starts from an empty database on each back end. Each test builds the shape it needs, either
// old-format or fully migrated.
class SchemaUpkeepTest : public BackendTest
{
protected:
    // What a database made by an older release looks like: settings and tools, no links table, no location.
    void makeOldFormat()
    {
        // The placeholder becomes this back end's identity column type, so ID_HERRAMIENTA fills
        // itself on insert.
        const QString id = SchemaMigrator::typeFor(u"{ID}", backend());
        db().executeRaw(QStringLiteral(
            "CREATE TABLE Configuracion (SECCION VARCHAR(50) NOT NULL, CLAVE VARCHAR(100) NOT NULL, "
            "VALOR TEXT, PRIMARY KEY (SECCION, CLAVE))"));
        // Tools table without LOCALIZACION, the column AgregaCampoLocalizacion must add.
        db().executeRaw(
            QStringLiteral(
                "CREATE TABLE CatHerramientas (ID_HERRAMIENTA %1, CLAVE_HERRAMIENTA VARCHAR(20) NOT NULL)")
                .arg(id));
        // One row, so the column is added to a table that already holds data.
        db().execute(QStringLiteral("INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA) VALUES ('T-001')"));
    }
    // Reads CreaCampoAddCatHerr, or "0" when it is absent. Refresca runs first so a value written
    // since config was built is seen.
    QString flag(clsSrvConfiguracion& config)
    {
        config.Refresca();
        return config.Lee(SeccionConfig::General, QStringLiteral("CreaCampoAddCatHerr"), QStringLiteral("0"));
    }
    // Counts the keys newKey has made. The second connect must leave it at 1.
    int keysMade = 0;
    // Each call gives a new key: {CLAVE-1}, then {CLAVE-2}.
    std::function<QString()> newKey = [this] { return QStringLiteral("{CLAVE-%1}").arg(++keysMade); };
};

TEST_P(SchemaUpkeepTest, FirstConnectToAnOldDatabaseAddsEverythingOnce)
{
    makeOldFormat();
    clsSrvConfiguracion config(db());
    // No key is stored yet, so the first one made is stored and returned.
    EXPECT_EQ(SchemaUpkeep::AseguraClaveDeLiga(config, newKey), QStringLiteral("{CLAVE-1}"));
    // True here, when the table is created. The second connect expects false.
    EXPECT_TRUE(SchemaUpkeep::AseguraConexionesExternas(config));
    EXPECT_TRUE(SchemaUpkeep::AgregaCampoLocalizacion(config, db()));
    EXPECT_TRUE(db().columnExists(QStringLiteral("CatHerramientas"), QStringLiteral("LOCALIZACION")));
    // The flag reads "-1" once the column is in place.
    EXPECT_EQ(flag(config), QStringLiteral("-1"));

    // The links table works as created: identity key, defaults, NOT NULL columns.
    const qint64 id = db().insert(
        QStringLiteral(
            "INSERT INTO ConexionesExternas (CN_DESCRIPCION, CN_ESTANDARDB, CONSUME, CALCULAABAST, FECHA) "
            "VALUES (?, 0, 0, 0, ?)"),
        {QStringLiteral("Otra base"), QDate(2026, 12, 13)}, QStringLiteral("ID_LIGAS"));
    // The identity column handed out a key.
    EXPECT_GT(id, 0);
    // CN_PROVEEDORID was not supplied, so it must hold 0 by default.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CN_PROVEEDORID FROM ConexionesExternas WHERE ID_LIGAS = ?"),
                          {id}, ColumnType::Integer),
              Value(qint64(0)));
    // Leaving out CN_ESTANDARDB, CONSUME, CALCULAABAST and FECHA must be refused, so at least one
    // of them is NOT NULL without a default.
    EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO ConexionesExternas (CN_DESCRIPCION) VALUES ('x')")),
                 ServiceError);
    for (const char* column : {"CN_DESCRIPCION", "CN_PROVEEDORID", "CN_ARCHIVODB", "CN_CATALOGOINICIAL",
                               "CN_MODELO", "CN_USUARIOID", "CN_PASSWORDADMIN", "CN_ESTANDARDB", "CONSUME",
                               "CALCULAABAST", "APLICACION", "CLAVE_UNICA_DB", "ALMACEN", "FECHA"})
        EXPECT_TRUE(db().columnExists(QStringLiteral("ConexionesExternas"), QString::fromLatin1(column)))
            << column;

    // A second connect changes nothing.
    auto againDb = openAgain();
    clsSrvConfiguracion again(*againDb);
    // Returns the key stored by the first connect. newKey is not called, as keysMade shows below.
    EXPECT_EQ(SchemaUpkeep::AseguraClaveDeLiga(again, newKey), QStringLiteral("{CLAVE-1}"));
    EXPECT_FALSE(SchemaUpkeep::AseguraConexionesExternas(again));
    EXPECT_FALSE(SchemaUpkeep::AgregaCampoLocalizacion(again, *againDb));
    EXPECT_EQ(keysMade, 1);
}

TEST_P(SchemaUpkeepTest, CurrentDatabaseOnlyGetsItsKeyAndFlag)
{
    // The migrated database already has the links table and LOCALIZACION, but the flag starts
    // unset.
    migrate();
    clsSrvConfiguracion config(db());
    SchemaUpkeep::AseguraClaveDeLiga(config, newKey);
    EXPECT_FALSE(SchemaUpkeep::AseguraConexionesExternas(config));
    // The flag reads False but the column is there: no ALTER (it would fail at every start), just the flag.
    EXPECT_FALSE(SchemaUpkeep::AgregaCampoLocalizacion(config, db()));
    // Only the flag was written.
    EXPECT_EQ(flag(config), QStringLiteral("-1"));
}

TEST_P(SchemaUpkeepTest, FlagSetMeansNothingIsDone)
{
    makeOldFormat();
    clsSrvConfiguracion config(db());
    // With the flag already "-1", the column is never added, although it is missing.
    config.Escribe(SeccionConfig::General, QStringLiteral("CreaCampoAddCatHerr"), QStringLiteral("-1"));
    EXPECT_FALSE(SchemaUpkeep::AgregaCampoLocalizacion(config, db()));
    EXPECT_FALSE(db().columnExists(QStringLiteral("CatHerramientas"), QStringLiteral("LOCALIZACION")));
}

TEST_P(SchemaUpkeepTest, RefusedAlterWritesNoFlag)
{
    // A database without the tools table: the ALTER fails and the flag stays unwritten.
    db().executeRaw(QStringLiteral(
        "CREATE TABLE Configuracion (SECCION VARCHAR(50) NOT NULL, CLAVE VARCHAR(100) NOT NULL, "
        "VALOR TEXT, PRIMARY KEY (SECCION, CLAVE))"));
    clsSrvConfiguracion config(db());
    // Throws ServiceError, because there is no CatHerramientas to alter.
    EXPECT_THROW(SchemaUpkeep::AgregaCampoLocalizacion(config, db()), ServiceError);
    // Still the default value, so the flag is written only after the column is added.
    EXPECT_EQ(flag(config), QStringLiteral("0"));
}

TEST_P(SchemaUpkeepTest, EachDatabaseHasItsOwnLinkKey)
{
    migrate();
    clsSrvConfiguracion config(db());
    // Uses the real generator; two migrated databases must end with different, non-empty keys.
    const QString first = SchemaUpkeep::AseguraClaveDeLiga(config, SchemaUpkeep::NuevaClaveUnica);
    QTemporaryDir otherDir;
    ConnectionInfo other;
    // A second database file in a temporary directory, removed when otherDir goes out of scope.
    other.dataSource = otherDir.filePath(QStringLiteral("otra.db"));
    auto otherDb = Database::open(other);
    SchemaMigrator::upgrade(*otherDb, QStringLiteral("main"));
    clsSrvConfiguracion otherConfig(*otherDb);
    const QString second = SchemaUpkeep::AseguraClaveDeLiga(otherConfig, SchemaUpkeep::NuevaClaveUnica);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
}

TOOLCRIB_INSTANTIATE_BACKENDS(SchemaUpkeepTest);

} // namespace
