// The rows a new crib starts with: units, classifications, movement concepts by type (exit concept 7
// is the write-off of unusable returns), the administrators group, and no user at all.
#include "SchemaFixture.h"

#include "RecordSet.h"

namespace {

// Adds nothing to SchemaTest; each seed test reads the freshly migrated schema.
class SchemaSeedTest : public SchemaTest
{
};

TEST_P(SchemaSeedTest, NewCribHasUnitsAndClassifications)
{
    const QStringList units =
        texts(QStringLiteral("SELECT DESCRIPCION FROM CatUnidades ORDER BY ID_UNIDADES"));
    // contains checks only that each unit is present, so extra seeded units or a different order
    // still pass.
    for (const char* unit : {"Pieza", "Juego", "Metro", "Caja"})
        EXPECT_TRUE(units.contains(QString::fromUtf8(unit)))
            << unit << " missing from " << units.join(u',').toStdString();
    EXPECT_TRUE(texts(QStringLiteral("SELECT DESCRIPCION FROM CatClasificaciones"))
                    .contains(QStringLiteral("General")));
}

TEST_P(SchemaSeedTest, ExitConceptSevenIsTheWriteOffOfUnusableReturns)
{
    RecordSet writeOff = db().query(
        QStringLiteral("SELECT TIPO, DESCRIPCION FROM CatConceptosMovim WHERE ID_CONCEPTO = 7"), {},
        {Column{QStringLiteral("TIPO"), ColumnType::Integer, 0},
         Column{QStringLiteral("DESCRIPCION"), ColumnType::Text, 0}});
    // ASSERT stops the test before the values are read when concept 7 is absent or appears more
    // than once.
    ASSERT_EQ(writeOff.recordCount(), 1);
    // Type 2 is an exit; the concept test below lists exits with TIPO = 2.
    EXPECT_EQ(writeOff.value(u"TIPO").toInt64(), 2);
    EXPECT_EQ(writeOff.value(u"DESCRIPCION").toString(),
              QString::fromUtf8("Baja por devolución en mal estado"));
}

TEST_P(SchemaSeedTest, ConceptsAreTypedAndNumberedWithinTheirType)
{
    const QStringList entries =
        texts(QStringLiteral("SELECT DESCRIPCION FROM CatConceptosMovim WHERE TIPO = 1"));
    const QStringList exits =
        texts(QStringLiteral("SELECT DESCRIPCION FROM CatConceptosMovim WHERE TIPO = 2"));
    EXPECT_TRUE(entries.contains(QStringLiteral("Compra")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Inventario inicial")));
    EXPECT_TRUE(exits.contains(QStringLiteral("Consumo")));
    EXPECT_TRUE(exits.contains(QStringLiteral("Baja")));
    // A concept is shown as "SECUENCIA.- DESCRIPCION": two concepts of one type never share a number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT TIPO, SECUENCIA FROM CatConceptosMovim "
                                   "GROUP BY TIPO, SECUENCIA HAVING count(*) > 1) d")),
              0);
}

TEST_P(SchemaSeedTest, NoUserSoTheCribStartsWithoutLogIn)
{
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Usuarios")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Permisos")), 0);
    // ADMINISTRADOR = -1 is the true value of the 0 / -1 booleans, so exactly one group is the
    // administrators group.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GruposUsuarios WHERE ADMINISTRADOR = -1")), 1);
}

// Seeds with explicit keys must leave the identity past them, or the first row a user adds collides.
struct NextKeyCase
{
    const char* name;
    // Leaves the key column to the database.
    const char* insert;
    const char* idColumn;
    // A query giving the highest key among the seeded rows.
    const char* maxSeeded;
};

constexpr NextKeyCase NextKeyCases[] = {
    {"concept",
     "INSERT INTO CatConceptosMovim (TIPO, SECUENCIA, DESCRIPCION) VALUES (2, 99, 'Préstamo externo')",
     "ID_CONCEPTO", "SELECT MAX(ID_CONCEPTO) FROM CatConceptosMovim"},
    {"user group", "INSERT INTO GruposUsuarios (DESCRIPCION) VALUES ('Almacén')", "ID_GRUPO_USUARIO",
     "SELECT MAX(ID_GRUPO_USUARIO) FROM GruposUsuarios"},
    {"unit", "INSERT INTO CatUnidades (DESCRIPCION) VALUES ('Galón')", "ID_UNIDADES",
     "SELECT MAX(ID_UNIDADES) FROM CatUnidades"},
    {"classification", "INSERT INTO CatClasificaciones (DESCRIPCION) VALUES ('Soldadura')",
     "ID_CLASIFICACIONES", "SELECT MAX(ID_CLASIFICACIONES) FROM CatClasificaciones"},
};

TEST_P(SchemaSeedTest, FirstRowAddedAfterTheSeedsGetsAFreeKey)
{
    for (const NextKeyCase& c : NextKeyCases) {
        SCOPED_TRACE(c.name);
        // The seeded maximum is read before the insert. Each case uses its own table, so the rows
        // left by earlier cases do not change it.
        const qint64 seededMax = count(QString::fromUtf8(c.maxSeeded));
        qint64 key = 0;
        ASSERT_NO_THROW(key = db().insert(QString::fromUtf8(c.insert), {}, QString::fromLatin1(c.idColumn)));
        // Strictly greater: a key equal to the seeded maximum would mean the identity was never
        // moved past the seeds.
        EXPECT_GT(key, seededMax);
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(SchemaSeedTest);

} // namespace
