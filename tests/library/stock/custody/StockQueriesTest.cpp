// Stock in general and by employee, valued at unit cost, and the history of employees and tools.
// T1 costs 10 (5 in store, 3 with Ana, 1 with Luis after a return), M holds half a piece at 0.0001
// (valued 0.00005, which rounds to 0.0001), S is serial-numbered at 100 (unit A with Ana, B in store).
#include "CustodyFixture.h"

#include "clsSrvExistencias.h"
#include "clsSrvHistoria.h"

namespace {

// Fixture whose crib mixes a plain tool, a fractional one and a serial-numbered one, spread
// between store, employees, a return and a cancelled document.
class StockQueriesTest : public CustodyTest
{
protected:
    void SetUp() override
    {
        CustodyTest::SetUp();
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        herramienta(QStringLiteral("M"));
        herramienta(QStringLiteral("S"), true);
        empleado(QStringLiteral("Luis"));
        empleado(QStringLiteral("Ana"));
        // Ten pieces of T1 at unit cost 10.
        entrada(QStringLiteral("T1"), 10, {}, QStringLiteral("10"));
        // Half a piece needs a text quantity, so this goes straight to stock().entrada.
        stock().entrada(idHerramienta(QStringLiteral("M")), QStringLiteral("0.5"), {},
                        QStringLiteral("0.0001"));
        entrada(QStringLiteral("S"), 2, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("100"));
        resguardo(QStringLiteral("Ana"), {{QStringLiteral("T1"), Decimal4::fromInt(3), {}},
                                          {QStringLiteral("S"), {}, {QStringLiteral("A")}}});
        // Luis's custody is document 2. One of his two pieces comes back in state 2, leaving him
        // one.
        resguardo(QStringLiteral("Luis"), {{QStringLiteral("T1"), Decimal4::fromInt(2), {}}});
        devolucion(QStringLiteral("Luis"), {{2, QStringLiteral("T1"), {}, 1, 2}});
        resguardo(QStringLiteral("Luis"), {{QStringLiteral("S"), {}, {QStringLiteral("B")}}});
        // Custody document 3 gave Luis unit B and is cancelled here, so B is back in the store and
        // drops out of history.
        srv().CancelaResguardo(3);
    }
};

TEST_P(StockQueriesTest, GeneralStockIsValuedAtUnitCostAndTotalled)
{
    clsSrvExistencias existencias(db());
    const QStringList campos = {"CLAVE_HERRAMIENTA",
                                "EXISTENCIAS_ALMACEN",
                                "EXISTENCIAS_RESGUARDO",
                                "EXISTENCIAS_TOTALES",
                                "PRECIO",
                                "MONTO",
                                "SERIE",
                                "UBICACION"};
    struct Case
    {
        const char* filtro;
        const char* filas;
        const char* total;
    };
    // With no filter, all three tools are listed. The total is 0.0001 + 200 + 100 = 300.0001.
    const Case cases[] = {
        {"", "M 0.5 0 0.5 0.0001 0.0001 false NULL | S 1 1 2 100 200 true NULL | T1 6 4 10 10 100 false NULL",
         "300.0001"},
        {"EXISTENCIAS_RESGUARDO > 0", "S 1 1 2 100 200 true NULL | T1 6 4 10 10 100 false NULL", "300"},
        {"MONTO < 150 AND CatHerramientas.DESCRIPCION LIKE '%T1'", "T1 6 4 10 10 100 false NULL", "100"},
        {"SERIE = TRUE", "S 1 1 2 100 200 true NULL", "200"},
        {"CLAVE_HERRAMIENTA = 'nada'", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filtro);
        const ResultadoExistencias r = existencias.ObtenExistencias(QString::fromLatin1(c.filtro));
        EXPECT_EQ(dump(r.existencias, campos), c.filas);
        EXPECT_EQ(r.montoTotal.toPlainString(), QString::fromLatin1(c.total));
    }
    // General stock has no location to filter on, so a filter on UBICACION makes the query fail.
    EXPECT_NE(errorNumber([&] { existencias.ObtenExistencias(QStringLiteral("UBICACION = 'Ana'")); }), 0);
}

TEST_P(StockQueriesTest, StockByEmployeeNamesTheEmployeeAndValuesWhatEachHolds)
{
    clsSrvExistencias existencias(db());
    const QStringList campos = {"UBICACION", "CLAVE_HERRAMIENTA", "BALANCE", "MONTO"};
    const ResultadoExistencias todo = existencias.ObtenExistenciasEmpleado({});
    // Ana holds 1 S at 100 and 3 T1 at 10 each, which is 30. Luis holds 1 T1, which is 10. The
    // total is 140.
    EXPECT_EQ(dump(todo.existencias, campos), "Ana S 1 100 | Ana T1 3 30 | Luis T1 1 10");
    EXPECT_EQ(todo.montoTotal.toPlainString(), QStringLiteral("140"));
    // The serial number screen is handed the employee as the location.
    EXPECT_EQ(dump(todo.existencias, {"ID_EMPLEADO"}),
              std::to_string(idEmpleado(QStringLiteral("Ana"))) + " | " +
                  std::to_string(idEmpleado(QStringLiteral("Ana"))) + " | " +
                  std::to_string(idEmpleado(QStringLiteral("Luis"))));
    // 'LUIS' matches Luis, so the comparison here ignores case. BALANCE > 2 adds Ana's T1 line and
    // leaves out her single S.
    const ResultadoExistencias luis =
        existencias.ObtenExistenciasEmpleado(QStringLiteral("UBICACION = 'LUIS' OR BALANCE > 2"));
    EXPECT_EQ(dump(luis.existencias, campos), "Ana T1 3 30 | Luis T1 1 10");
    EXPECT_EQ(luis.montoTotal.toPlainString(), QStringLiteral("40"));
}

TEST_P(StockQueriesTest, HistoryListsCustodyAndReturnLinesWithoutCancelledDocuments)
{
    clsSrvHistoria historia(db());
    const QStringList campos = {"DOCUMENTO", "TIPO",  "NOMBRE",  "CLAVE_HERRAMIENTA",
                                "CANTIDAD",  "SERIE", "ESTATUS", "ESTADO_DEVOLUCION"};
    // Luis's cancelled document 3 is missing. His custody line and his return line each carry
    // their own document number and kind.
    EXPECT_EQ(dump(historia.ObtenHistoriaEmpleado(idEmpleado(QStringLiteral("Luis"))), campos),
              "2 1 Luis T1 2 NULL 2 NULL | 1 2 Luis T1 1 NULL 4 2");
    EXPECT_EQ(dump(historia.ObtenHistoriaEmpleado(idEmpleado(QStringLiteral("Ana"))), campos),
              "1 1 Ana T1 3 NULL 1 NULL | 1 1 Ana S 1 A 1 NULL");
    EXPECT_EQ(dump(historia.ObtenHistoriaHerramienta(idHerramienta(QStringLiteral("T1"))), campos),
              "1 1 Ana T1 3 NULL 1 NULL | 2 1 Luis T1 2 NULL 2 NULL | 1 2 Luis T1 1 NULL 4 2");
    // Only unit A has a standing custody line, because B's document was cancelled.
    EXPECT_EQ(dump(historia.ObtenHistoriaHerramienta(idHerramienta(QStringLiteral("S"))),
                   {"DOCUMENTO", "NOMBRE", "SERIE"}),
              "1 Ana A");
    // M was only entered, never lent, so it has no history.
    EXPECT_EQ(dump(historia.ObtenHistoriaHerramienta(idHerramienta(QStringLiteral("M")))), "");
    // Each line says its quantity in the field of its kind.
    EXPECT_EQ(dump(historia.ObtenHistoriaEmpleado(idEmpleado(QStringLiteral("Luis"))),
                   {"CANTIDAD_RESGUARDO", "CANTIDAD_DEVOLUCION"}),
              "2 NULL | NULL 1");
}

TOOLCRIB_INSTANTIATE_BACKENDS(StockQueriesTest);

} // namespace
