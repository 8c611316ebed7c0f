// The tables and fields the screens and services rely on exist on both back ends, the two migration
// sets can share one server catalog, and running the migrations again changes nothing.
#include "SchemaFixture.h"

#include "SchemaMigrator.h"

namespace {

// Takes its database and helpers (db, migrate, count, texts, openAgain) from SchemaTest. The tests
// below expect that database to hold the main set and not the image set.
class SchemaTablesTest : public SchemaTest
{
};

// One table and column pair to look up. Both are Latin-1 literals, so the arrays stay constexpr;
// they become QStrings only when checked.
struct Field
{
    // Table name exactly as the migrations spell it.
    const char* table;
    // Column name, in capitals like the stored fields.
    const char* field;
};

// Every stored field named by the screens and services, table by table.
constexpr Field MainFields[] = {
    {"Configuracion", "SECCION"},
    {"Configuracion", "CLAVE"},
    {"Configuracion", "VALOR"},
    {"ConfiguracionLogo", "ID_LOGO"},
    {"ConfiguracionLogo", "IMAGEN"},
    {"ConfiguracionLogo", "FORMATO"},

    {"ConexionesExternas", "ID_LIGAS"},
    {"ConexionesExternas", "CN_DESCRIPCION"},
    {"ConexionesExternas", "CN_PROVEEDORID"},
    {"ConexionesExternas", "CN_ARCHIVODB"},
    {"ConexionesExternas", "CN_CATALOGOINICIAL"},
    {"ConexionesExternas", "CN_MODELO"},
    {"ConexionesExternas", "CN_USUARIOID"},
    {"ConexionesExternas", "CN_PASSWORDADMIN"},
    {"ConexionesExternas", "CN_ESTANDARDB"},
    {"ConexionesExternas", "CONSUME"},
    {"ConexionesExternas", "CALCULAABAST"},
    {"ConexionesExternas", "APLICACION"},
    {"ConexionesExternas", "CLAVE_UNICA_DB"},
    {"ConexionesExternas", "ALMACEN"},
    {"ConexionesExternas", "FECHA"},

    {"CatUnidades", "ID_UNIDADES"},
    {"CatUnidades", "DESCRIPCION"},
    {"CatClasificaciones", "ID_CLASIFICACIONES"},
    {"CatClasificaciones", "DESCRIPCION"},
    {"CatClasificaciones", "TIPO"},
    {"CatPaquetes", "ID_PAQUETE"},
    {"CatPaquetes", "DESCRIPCION"},
    {"PaquetesHerramientas", "ID_PAQUETE"},
    {"PaquetesHerramientas", "ID_HERRAMIENTA"},
    {"PaquetesHerramientas", "CANTIDAD"},

    {"CatHerramientas", "ID_HERRAMIENTA"},
    {"CatHerramientas", "CLAVE_HERRAMIENTA"},
    {"CatHerramientas", "CLAVE_FABRICANTE"},
    {"CatHerramientas", "DESCRIPCION"},
    {"CatHerramientas", "ID_UNIDAD"},
    {"CatHerramientas", "ID_CLASIFICACION"},
    {"CatHerramientas", "ESPECIFICACIONES"},
    {"CatHerramientas", "ID_IMAGEN"},
    {"CatHerramientas", "SERIE"},
    {"CatHerramientas", "LOCALIZACION"},
    {"CatHerramientas", "PRECIO"},
    {"CatHerramientas", "EXISTENCIAS_ALMACEN"},
    {"CatHerramientas", "EXISTENCIAS_RESGUARDO"},

    {"CatHerrEmpleados", "ID_EMPLEADO"},
    {"CatHerrEmpleados", "NOMBRE"},
    {"CatHerrEmpleados", "PUESTO"},
    {"CatHerrEmpleados", "DEPARTAMENTO"},
    {"CatHerrEmpleados", "TELEFONO_DIRECTO"},
    {"CatHerrEmpleados", "EXTENCION"},
    {"CatHerrEmpleados", "CORREO_ELECTRONICO"},
    {"CatHerrEmpleados", "ID_IMAGEN"},

    {"GruposUsuarios", "ID_GRUPO_USUARIO"},
    {"GruposUsuarios", "ADMINISTRADOR"},
    {"Usuarios", "ID_USUARIO"},
    {"Usuarios", "NOMBRE"},
    {"Usuarios", "CLAVE_HASH"},
    {"Usuarios", "ADMINISTRADOR"},
    {"Usuarios", "ID_GRUPO_USUARIO"},
    {"Permisos", "ID_USUARIO"},
    {"Permisos", "ID_GRUPO_USUARIO"},
    {"Permisos", "ID_GRUPO"},
    {"Permisos", "ID_MODULO"},
    {"Permisos", "EJECUCION"},
    {"Permisos", "ALTAS"},
    {"Permisos", "MODIFICACION"},
    {"Permisos", "BAJAS"},
    {"Permisos", "REPORTES"},

    {"CatConceptosMovim", "ID_CONCEPTO"},
    {"CatConceptosMovim", "TIPO"},
    {"CatConceptosMovim", "SECUENCIA"},
    {"CatConceptosMovim", "DESCRIPCION"},
    {"MovimientosMaster", "ID_MASTERMOVIMIENTO"},
    {"MovimientosMaster", "TIPO"},
    {"MovimientosMaster", "ID_CONCEPTO"},
    {"MovimientosMaster", "ID_USUARIO"},
    {"MovimientosMaster", "REFERENCIA"},
    {"MovimientosMaster", "FECHA"},
    {"MovimientosMaster", "OBSERVACION"},
    {"MovimientosMaster", "MONTO"},
    {"MovimientosDetalle", "ID_DETALLEMOV"},
    {"MovimientosDetalle", "ID_MASTERMOVIMIENTO"},
    {"MovimientosDetalle", "PARTIDA"},
    {"MovimientosDetalle", "ID_HERRAMIENTA"},
    {"MovimientosDetalle", "CANTIDAD"},
    {"MovimientosDetalle", "COSTO"},
    {"MovimientosDetalle", "SUBTOTAL"},
    {"MovimientosSeries", "ID_DETALLEMOV"},
    {"MovimientosSeries", "ID_SERIE"},
    {"SeriesHerramienta", "ID_SERIE"},
    {"SeriesHerramienta", "ID_HERRAMIENTA"},
    {"SeriesHerramienta", "SERIE_DESC"},
    {"SeriesHerramienta", "UBICACION"},
    {"SeriesHerramienta", "ID_EMPLEADO"},

    {"ResguardosMaster", "DOCUMENTO"},
    {"ResguardosMaster", "TIPO"},
    {"ResguardosMaster", "FECHA"},
    {"ResguardosMaster", "ID_EMPLEADO"},
    {"ResguardosMaster", "REFERENCIA"},
    {"ResguardosMaster", "FECHA_LIMITE"},
    {"ResguardosMaster", "ID_USUARIO"},
    {"ResguardosMaster", "MONTO"},
    {"ResguardosMaster", "OBSERVACION"},
    {"ResguardosMaster", "ESTATUS"},
    {"ResguardosDetalle", "ID_DETALLERESG"},
    {"ResguardosDetalle", "DOCUMENTO"},
    {"ResguardosDetalle", "PARTIDA"},
    {"ResguardosDetalle", "ID_HERRAMIENTA"},
    {"ResguardosDetalle", "CANTIDAD_RESGUARDO"},
    {"ResguardosDetalle", "CANTIDAD_DEVUELTA"},
    {"ResguardosSeries", "ID_DETALLERESG"},
    {"ResguardosSeries", "ID_SERIE"},
    {"DevolucionesDetalle", "DOCUMENTO"},
    {"DevolucionesDetalle", "PARTIDA"},
    {"DevolucionesDetalle", "ID_DETALLERESG"},
    {"DevolucionesDetalle", "ID_HERRAMIENTA"},
    {"DevolucionesDetalle", "CANTIDAD"},
    {"DevolucionesDetalle", "ID_SERIE"},
    {"DevolucionesDetalle", "ESTADO_DEVOLUCION"},
    {"DevolucionesDetalle", "OBSERVACION"},
    {"ExistenciasEmpleado", "ID_EMPLEADO"},
    {"ExistenciasEmpleado", "ID_HERRAMIENTA"},
    {"ExistenciasEmpleado", "BALANCE"},

    {"CatReportes", "TIPOREPORTE"},
    {"CatReportes", "NOMBREREPORTE"},
    {"CatReportes", "DESCRIPCION"},
    {"CatReportes", "SEL_TABLA"},
    {"CatReportes", "SEL_TABLA_DETALLE"},
    {"CatReportes", "SEL_COLUMNA_VALOR"},
    {"CatReportes", "SEL_COLUMNA_TIPO"},
    {"CatReportes", "SEL_COLUMNA_DESCRIP1"},
    {"CatReportes", "SEL_COLUMNA_DESCRIP2"},
    {"CatReportes", "SEL_COLUMNA_DESCRIP3"},
    {"CatReportes", "SEL_COLUMNA_WITH1"},
    {"CatReportes", "SEL_COLUMNA_WITH2"},
    {"CatReportes", "SEL_COLUMNA_WITH3"},
    {"CatReportes", "TABLAREPORTE"},
    {"CatReportes", "SENTENCIA_SQL"},
    {"CatReportes", "SENTENCIA_SQL_WHERE"},
    {"CatReportes", "SENTENCIA_SQL_SORT"},
    {"CatReportes", "SUBREPORTE"},
};

// Fields of the image set. They are checked only after that set is migrated. MainFields leaves
// them out because the main set alone must not create CatImagenes.
constexpr Field ImageFields[] = {
    {"CatImagenes", "ID_IMAGEN"},
    {"CatImagenes", "DESCRIPCION"},
    {"CatImagenes", "CLASIFICACION"},
    {"CatImagenes", "IMAGEN"},
};

// Returns every pair the database does not report, as "Table.FIELD" in array order, so an empty
// list means all exist. N comes from the array reference, so any Field array works without a size
// argument.
template <size_t N> QStringList missingFields(Database& db, const Field (&fields)[N])
{
    // Stays empty when every field is found, which is what the callers compare against.
    QStringList missing;
    // Each lookup goes through Database::columnExists, the same reader whose negative answers the
    // next test checks.
    for (const Field& f : fields)
        if (!db.columnExists(QString::fromLatin1(f.table), QString::fromLatin1(f.field)))
            missing << QStringLiteral("%1.%2").arg(QLatin1String(f.table), QLatin1String(f.field));
    // For example, a missing CatHerramientas.LOCALIZACION would come back as the one entry
    // "CatHerramientas.LOCALIZACION".
    return missing;
}

// Runs once per back end, through the instantiation at the end of the file.
TEST_P(SchemaTablesTest, EveryNamedFieldOfTheMainSetExists)
{
    // Compares against an empty list rather than a count, so a failure prints the names of the
    // missing fields.
    EXPECT_EQ(missingFields(db(), MainFields), QStringList());
    // The reader itself must be able to say no, or the list above proves nothing.
    EXPECT_FALSE(db().columnExists(QStringLiteral("CatHerramientas"), QStringLiteral("NO_EXISTE")));
    // The image table must be absent here, which shows the fixture applied the main set alone. The
    // next test adds the image set beside it.
    EXPECT_FALSE(db().tableExists(QStringLiteral("CatImagenes")));
}

TEST_P(SchemaTablesTest, ImageSetSharesTheCatalogWithoutTouchingTheMainSet)
{
    // On a server both sets live in one catalog: the image set must apply beside the main one.
    migrate(QStringLiteral("images"));
    // The main set is left in place, so this also shows the two sets coexist without a name clash.
    EXPECT_EQ(missingFields(db(), ImageFields), QStringList());
    // The version read from this database for "images" must equal the newest one for that set. A
    // set that stopped part way fails here even if its four fields exist.
    EXPECT_EQ(SchemaMigrator::currentVersion(db(), QStringLiteral("images")),
              SchemaMigrator::latestVersion(QStringLiteral("images")));
}

// Records row counts of four catalog tables and the concept descriptions, reruns the main
// migrations on two connections, and requires the same data afterwards.
TEST_P(SchemaTablesTest, MigratingAgainChangesNothing)
{
    // Packs four counts into one number, each in its own two-digit band. For example, 3 units, 2
    // classifications, 5 concepts and 1 group give 3*1000000 + 2*10000 + 5*100 + 1 = 3020501. The
    // bands stay apart only while each lower count is below 100.
    const QString snapshot = QStringLiteral(
        "SELECT (SELECT count(*) FROM CatUnidades) * 1000000 + (SELECT count(*) FROM CatClasificaciones) * "
        "10000"
        " + (SELECT count(*) FROM CatConceptosMovim) * 100 + (SELECT count(*) FROM GruposUsuarios)");
    // Taken before any rerun, on the fixture's own connection.
    const qint64 before = count(snapshot);
    // Ordered by ID_CONCEPTO so the lists compare position by position. A rerun that rewrote a
    // description shows here even when every count is unchanged.
    const QStringList conceptsBefore =
        texts(QStringLiteral("SELECT DESCRIPCION FROM CatConceptosMovim ORDER BY ID_CONCEPTO"));

    // upgrade returns how many scripts it applied. The database is already fully migrated, so 0 is
    // expected.
    EXPECT_EQ(SchemaMigrator::upgrade(db(), QStringLiteral("main")), 0);
    // A second connection (another workstation, a reconnect) finds nothing to do either.
    EXPECT_EQ(SchemaMigrator::upgrade(*openAgain(), QStringLiteral("main")), 0);

    // Checked after both upgrades, so neither connection may have added or removed rows.
    EXPECT_EQ(count(snapshot), before);
    // Same query and order as before, so any change of text or sequence fails.
    EXPECT_EQ(texts(QStringLiteral("SELECT DESCRIPCION FROM CatConceptosMovim ORDER BY ID_CONCEPTO")),
              conceptsBefore);
}

// Uses BackendTest rather than SchemaTest, so the database starts without the main set and the
// test migrates only what it needs.
class ImageSetTest : public BackendTest
{
};

// Runs once per back end.
TEST_P(ImageSetTest, AloneItHoldsNoMainTable)
{
    // A file crib keeps its pictures in a separate file: that file gets the image set only.
    migrate(QStringLiteral("images"));
    // The image set on its own must create its table.
    EXPECT_TRUE(db().tableExists(QStringLiteral("CatImagenes")));
    // Two main tables are checked, a catalog and the settings table. Neither may appear when only
    // the images set is migrated.
    EXPECT_FALSE(db().tableExists(QStringLiteral("CatHerramientas")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("Configuracion")));
}

// Runs every TEST_P of the fixture once for each back end the macro provides.
TOOLCRIB_INSTANTIATE_BACKENDS(SchemaTablesTest);
// Same for the image-only fixture.
TOOLCRIB_INSTANTIATE_BACKENDS(ImageSetTest);

} // namespace
