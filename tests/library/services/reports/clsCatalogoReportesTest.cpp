// The report catalogue service on both back ends: definitions in their order, catalogue statements run
// read-only with their own columns, the user's filter, the pick list, the reports a module offers.
#include "clsCatalogoReportes.h"
#include "BackendTest.h"
#include "ErrorCapture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the migrated schema plus a table of its own, Medidas, holding three rows:
// 1 Caja, 2 Juego and 3 Metro.
class CatalogoReportesTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Returns before any schema work when the base fixture has marked this back end skipped.
        if (IsSkipped()) return;
        migrate();
        // A table of the test's own, so the seed rows of the catalogues do not matter.
        db().executeRaw(
            QStringLiteral("CREATE TABLE Medidas (ID_UNIDADES INTEGER, DESCRIPCION VARCHAR(50))"));
        // The ids are given explicitly and pre-incremented, so the three units get ids 1, 2 and 3
        // in insertion order.
        qint64 id = 0;
        for (const char* unit : {"Caja", "Juego", "Metro"})
            db().execute(QStringLiteral("INSERT INTO Medidas (ID_UNIDADES, DESCRIPCION) VALUES (?, ?)"),
                         {++id, QString::fromUtf8(unit)});
    }

    // Row count of Medidas. The write tests use it to show that a refused statement left the three
    // seed rows untouched, and that the extra insert afterwards raises the count to four.
    qint64 units()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Medidas"), {}, ColumnType::Integer).toInt64();
    }

    // Inserts one CatReportes row for kind `tipo` at position `orden`. The report name, the
    // description and the pick columns are fixed. SUBREPORTE is the table name plus "Sub", so
    // "Primera" dumps as "Primera PrimeraSub". An empty `seleccion` is stored as NULL rather than
    // as text.
    void addDefinition(int tipo, int orden, const QString& tabla, const QString& sentencia,
                       const QString& seleccion = {})
    {
        db().execute(
            QStringLiteral(
                "INSERT INTO CatReportes (TIPOREPORTE, ORDEN, NOMBREREPORTE, DESCRIPCION, SEL_TABLA, "
                "SEL_COLUMNA_VALOR, SEL_COLUMNA_DESCRIP1, SEL_COLUMNA_WITH1, TABLAREPORTE, "
                "SENTENCIA_SQL, SUBREPORTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {qint64(tipo), qint64(orden), QStringLiteral("Unidades.rpt"), QStringLiteral("Unidades en uso"),
             seleccion.isEmpty() ? Value() : Value(seleccion), Value(QStringLiteral("ID_UNIDADES")),
             Value(QStringLiteral("DESCRIPCION")), qint64(120), tabla, sentencia,
             tabla + QStringLiteral("Sub")});
    }
};

// The two kind-30 rows are inserted with ORDEN 2 first, yet they must come back as Primera then
// Segunda. The kind-31 row must not appear. An unknown kind gives an empty set, not an error.
TEST_P(CatalogoReportesTest, DefinitionRowsComeInTheirOrderAndOnlyForTheKind)
{
    addDefinition(30, 2, QStringLiteral("Segunda"), QStringLiteral("SELECT 2 AS N"));
    addDefinition(30, 1, QStringLiteral("Primera"), QStringLiteral("SELECT 1 AS N"));
    addDefinition(31, 1, QStringLiteral("Otra"), QStringLiteral("SELECT 3 AS N"));
    clsCatalogoReportes catalogo(db());
    EXPECT_EQ(dump(catalogo.ObtenDefinicionReporte(30),
                   {QStringLiteral("TABLAREPORTE"), QStringLiteral("SUBREPORTE")}),
              "Primera PrimeraSub | Segunda SegundaSub");
    EXPECT_EQ(catalogo.ObtenDefinicionReporte(99).recordCount(), 0);
}

TEST_P(CatalogoReportesTest, StatementGivesItsOwnColumnsWithConditionOrderAndFilter)
{
    clsCatalogoReportes catalogo(db());
    // Runs with no condition and no filter. The order is given without the ORDER BY keyword. The
    // columns must be the statement's own, with ID_UNIDADES typed integer, and DESC order gives
    // Metro, Juego, Caja.
    const RecordSet all =
        catalogo.EjecutaConsultaReporte(QStringLiteral("SELECT ID_UNIDADES, DESCRIPCION FROM Medidas"), {},
                                        QStringLiteral("DESCRIPCION DESC"), {});
    ASSERT_EQ(all.columnCount(), 2);
    EXPECT_EQ(all.columns()[0].type, ColumnType::Integer);
    EXPECT_EQ(dump(all, {QStringLiteral("DESCRIPCION")}), "Metro | Juego | Caja");

    // A condition with its keyword, and a filter on the result's columns whose literal holds a quote.
    const RecordSet some = catalogo.EjecutaConsultaReporte(
        QStringLiteral("SELECT ID_UNIDADES, DESCRIPCION FROM Medidas;"),
        QStringLiteral("WHERE ID_UNIDADES > 0"), QStringLiteral("ORDER BY DESCRIPCION DESC"),
        QStringLiteral("(DESCRIPCION = 'Caja' OR DESCRIPCION = 'Metro' OR DESCRIPCION = 'O''Brien')"));
    // Here the statement ends in a semicolon and the order carries its keyword, and both are
    // accepted. Every id is above 0, so the condition keeps all rows. The filter keeps Caja and
    // Metro, and no row is O'Brien, so descending order gives "Metro | Caja".
    EXPECT_EQ(dump(some, {QStringLiteral("DESCRIPCION")}), "Metro | Caja");
}

// Catalogue statements run as written but can never change data: every one of these is refused or
// writes nothing, on both back ends.
TEST_P(CatalogoReportesTest, StatementsThatTryToWriteAreRefusedAndChangeNothing)
{
    // Plain writes, a write after a semicolon, a semicolon hidden in a block comment, a quote
    // inside a bracketed name, an escaped quote in an E'' string, and a data-modifying WITH.
    const char* const statements[] = {
        "DELETE FROM Medidas",
        "UPDATE Medidas SET DESCRIPCION = 'X'",
        "INSERT INTO Medidas (DESCRIPCION) VALUES ('X')",
        "DROP TABLE Medidas",
        "SELECT 1 AS A; DELETE FROM Medidas",
        "SELECT 1 AS A /* ; */ ; DELETE FROM Medidas",
        "SELECT 1 AS [A'B]; DELETE FROM Medidas",
        "SELECT E'\\'' AS A; DELETE FROM Medidas",
        "WITH d AS (DELETE FROM Medidas RETURNING *) SELECT * FROM d",
    };
    clsCatalogoReportes catalogo(db());
    // For every statement the service must raise 2510 and Medidas must still hold three rows.
    // SCOPED_TRACE names the statement in any failure.
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorNumber([&] { catalogo.EjecutaConsultaReporte(QString::fromUtf8(sql), {}, {}, {}); }),
                  2510);
        EXPECT_EQ(units(), 3);
    }
    // The connection is usable for writing again afterwards (query_only was switched back off).
    db().execute(QStringLiteral("INSERT INTO Medidas (DESCRIPCION) VALUES ('Par')"));
    // Four rows show that the plain insert landed after all the refusals.
    EXPECT_EQ(units(), 4);
}

// A statement whose write happens only while it runs (a function called by a SELECT) meets the
// read-only transaction itself.
TEST_P(CatalogoReportesTest, WriteInsideAFunctionIsRefusedByTheReadOnlyTransaction)
{
    // Only PostgreSQL can define a SQL function with a write in its body, so SQLite skips this
    // test.
    if (backend() != Backend::PostgreSQL) GTEST_SKIP() << "SQLite has no SQL functions that write";
    // The DELETE lives inside the function body, so the statement text handed to the service holds
    // only a SELECT.
    db().executeRaw(QStringLiteral("CREATE FUNCTION tc_borra() RETURNS bigint AS "
                                   "'DELETE FROM Medidas RETURNING 1' LANGUAGE sql"));
    clsCatalogoReportes catalogo(db());
    try {
        catalogo.EjecutaConsultaReporte(QStringLiteral("SELECT tc_borra() AS N"), {}, {}, {});
        // Reached only if the call did not throw.
        FAIL() << "the write was not refused";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2510);
        // The message arguments carry the database's reason, and it must mention read-only.
        EXPECT_TRUE(e.arguments().join(u' ').contains(QLatin1String("read-only")))
            << e.arguments().join(u' ').toStdString();
    }
    // The function's DELETE must not have removed any unit.
    EXPECT_EQ(units(), 3);
}

TEST_P(CatalogoReportesTest, AFailingStatementSaysWhy)
{
    clsCatalogoReportes catalogo(db());
    try {
        catalogo.EjecutaConsultaReporte(QStringLiteral("SELECT NO_EXISTE FROM Medidas"), {}, {}, {});
        FAIL() << "no error";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2510);
        // The unknown column's name must appear in the reason. The comparison ignores case because
        // PostgreSQL folds unquoted identifiers to lower case.
        EXPECT_TRUE(e.arguments().join(u' ').contains(QLatin1String("no_existe"), Qt::CaseInsensitive));
    }
}

TEST_P(CatalogoReportesTest, PickListHasTheValueColumnFirstAndRefusesOddNames)
{
    clsCatalogoReportes catalogo(db());
    // The trailing empty items in "DESCRIPCION,," must not add columns. The result has exactly the
    // value column first and the description second.
    const RecordSet pick = catalogo.ObtenTablaSeleccion(
        QStringLiteral("Medidas"), QStringLiteral("ID_UNIDADES"), QStringLiteral("DESCRIPCION,,"));
    ASSERT_EQ(pick.columnCount(), 2);
    EXPECT_EQ(pick.columns()[0].name.toUpper(), QStringLiteral("ID_UNIDADES"));
    EXPECT_EQ(dump(pick, {QStringLiteral("DESCRIPCION")}), "Caja | Juego | Metro");
    // A name with a statement after it, a name with an alias, and a name starting with a digit are
    // each refused with 2511.
    for (const char* bad : {"Medidas; DROP TABLE Medidas", "Medidas m", "1x"})
        EXPECT_EQ(errorNumber([&] {
                      catalogo.ObtenTablaSeleccion(QString::fromUtf8(bad), QStringLiteral("ID_UNIDADES"), {});
                  }),
                  2511)
            << bad;
    // None of the refused names ran anything against Medidas.
    EXPECT_EQ(units(), 3);
}

// A kind is offered by the modules its rows name, once, with the title of its first row; a kind that
// names no module is offered by none.
TEST_P(CatalogoReportesTest, ReportsOfAModuleOneRowPerKind)
{
    // Kind 40 gets two rows and kinds 41 and 42 one row each. None of them has a module set yet.
    addDefinition(40, 1, QStringLiteral("A"), QStringLiteral("SELECT 1 AS N"));
    addDefinition(40, 2, QStringLiteral("B"), QStringLiteral("SELECT 1 AS N"));
    addDefinition(41, 1, QStringLiteral("C"), QStringLiteral("SELECT 1 AS N"));
    addDefinition(42, 1, QStringLiteral("D"), QStringLiteral("SELECT 1 AS N"));
    db().execute(QStringLiteral(
        "UPDATE CatReportes SET DESCRIPCION = 'Segundo renglón' WHERE TIPOREPORTE = 40 AND ORDEN = 2"));
    clsCatalogoReportes catalogo(db());
    // With no MODULO set on any row, module 1 offers nothing.
    EXPECT_EQ(catalogo.ObtenReportesModulo(1).recordCount(), 0);

    // Kind 40's first row goes to module 9 and its second row to module 1. Kind 41 goes to module
    // 1. Kind 42 stays without a module.
    db().execute(QStringLiteral("UPDATE CatReportes SET MODULO = 9 WHERE TIPOREPORTE = 40"));
    db().execute(QStringLiteral("UPDATE CatReportes SET MODULO = 1 WHERE TIPOREPORTE = 40 AND ORDEN = 2"));
    db().execute(QStringLiteral("UPDATE CatReportes SET MODULO = 1 WHERE TIPOREPORTE = 41"));
    // Module 1 reaches kind 40 only through its second row, yet it must show the first row's
    // title, "Unidades en uso", and not "Segundo renglón". Module 2 is named by no row and gets an
    // empty list.
    const struct
    {
        int modulo;
        const char* expected;
    } cases[] = {
        {9, "40 Unidades en uso"},
        {1, "40 Unidades en uso | 41 Unidades en uso"},
        {2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(catalogo.ObtenReportesModulo(c.modulo),
                       {QStringLiteral("TIPOREPORTE"), QStringLiteral("DESCRIPCION")}),
                  c.expected)
            << "module " << c.modulo;
}

// Runs every test above once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(CatalogoReportesTest);

} // namespace
