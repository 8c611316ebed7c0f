// What the custody list, the returns screen and the custody queries read back, on one small story:
// Ana holds 3 of T1 and units A, B of S (custody 1); Luis holds 1 of T1 (custody 2, notes, limit date);
// return 1 brought back one T1 and unit A from Ana; return 2 (from Luis) was cancelled.
#include "CustodyFixture.h"

namespace {

class CustodyQueriesTest : public CustodyTest
{
protected:
    // Builds the story from the heading. Custody 1 is Ana's and custody 2 is Luis's. The
    // observation and the cancelled return are added after the saves, so the lists see every
    // status.
    void SetUp() override
    {
        CustodyTest::SetUp();
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        herramienta(QStringLiteral("S"), true);
        empleado(QStringLiteral("Ana"));
        empleado(QStringLiteral("Luis"));
        entrada(QStringLiteral("T1"), 5);
        entrada(QStringLiteral("S"), 3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        resguardo(QStringLiteral("Ana"),
                  {{QStringLiteral("T1"), Decimal4::fromInt(3), {}},
                   {QStringLiteral("S"), {}, {QStringLiteral("B"), QStringLiteral("A")}}});
        resguardo(QStringLiteral("Luis"), {{QStringLiteral("T1"), Decimal4::fromInt(1), {}}}, hoy,
                  hoy.addDays(7));
        // The observation is written by SQL straight into custody document 2 (TIPO 1, FOLIO 2).
        db().execute(QStringLiteral(
            "UPDATE ResguardosMaster SET OBSERVACION = 'Obra norte' WHERE TIPO = 1 AND FOLIO = 2"));
        // Regreso fields are document, key, serial, units and state. One T1 comes back in state 2
        // and unit A in state 5; neither is state 3, so no write-off is made.
        devolucion(QStringLiteral("Ana"), {{1, QStringLiteral("T1"), {}, 1, 2},
                                           {1, QStringLiteral("S"), QStringLiteral("A"), 1, 5}});
        devolucion(QStringLiteral("Luis"), {{2, QStringLiteral("T1"), {}, 1, 1}});
        // Cancelling return 2 takes its unit back out of Luis's returns: the pending test reads
        // his T1 balance as 1 again.
        srv().CancelaDevolucion(2);
    }
};

// Type 1 lists custody documents and type 2 lists returns; the cancelled return 2 is not listed,
// so the last case finds nothing. The expected results show 'luis' finding Luis and * acting as
// the LIKE wildcard.
TEST_P(CustodyQueriesTest, ListsShowStandingDocumentsOfEachKindAndObeyTheFilter)
{
    const QStringList campos = {"DOCUMENTO",           "EMPLEADO",     "ESTATUS",
                                "TIENE_OBSERVACIONES", "FECHA_LIMITE", "CORREO_ELECTRONICO"};
    const std::string limite = hoy.addDays(7).toString(Qt::ISODate).toStdString();
    struct Case
    {
        int tipo;
        const char* filtro;
        std::string esperado;
    };
    const Case cases[] = {
        {1, "", "1 Ana 2 false NULL ana@taller.mx | 2 Luis 1 true " + limite + " luis@taller.mx"},
        {2, "", "1 Ana 4 true NULL ana@taller.mx"},
        {1, "EMPLEADO = 'luis'", "2 Luis 1 true " + limite + " luis@taller.mx"},
        {1, "CatHerrEmpleados.NOMBRE LIKE 'A*' AND ESTATUS = 2", "1 Ana 2 false NULL ana@taller.mx"},
        {1, "TIENE_OBSERVACIONES = TRUE OR DOCUMENTO > 5", "2 Luis 1 true " + limite + " luis@taller.mx"},
        {1, "CORREO_ELECTRONICO LIKE 'ana*' OR DOCUMENTO = 2",
         "1 Ana 2 false NULL ana@taller.mx | 2 Luis 1 true " + limite + " luis@taller.mx"},
        {2, "Documento = 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filtro);
        EXPECT_EQ(dump(srv().ObtenListaResguardos(c.tipo, QString::fromLatin1(c.filtro)), campos),
                  c.esperado);
    }
    // An unknown type 3 must raise error 2250. A filter on a field the list lacks, or one with a
    // statement appended, must raise some error instead of running.
    EXPECT_EQ(errorNumber([&] { srv().ObtenListaResguardos(3, {}); }), 2250);
    EXPECT_NE(errorNumber([&] { srv().ObtenListaResguardos(1, QStringLiteral("PRECIO > 0")); }), 0);
    EXPECT_NE(
        errorNumber([&] { srv().ObtenListaResguardos(1, QStringLiteral("EMPLEADO = 'x' OR 1 = 1; DROP")); }),
        0);
}

TEST_P(CustodyQueriesTest, PendingShowsEachHeldUnitAndEachLineBalance)
{
    // Ana's T1 line: 3 in custody, 1 back, balance 2. Of the S units only B is still held because
    // A came back, so S shows balance 1 out of the 2 in custody.
    EXPECT_EQ(dump(srv().ObtenPendientesEmpleado(idEmpleado(QStringLiteral("Ana"))),
                   {"DOCUMENTO", "CLAVE_HERRAMIENTA", "CANTIDAD", "BALANCE", "CANTIDAD_RESGUARDO", "ID_SERIE",
                    "SERIE_DESC"}),
              "1 T1 2 2 3 NULL NULL | 1 S 1 1 2 " + std::to_string(idSerie(QStringLiteral("B"))) + " B");
    EXPECT_EQ(dump(srv().ObtenPendientesEmpleado(idEmpleado(QStringLiteral("Luis"))),
                   {"DOCUMENTO", "CLAVE_HERRAMIENTA", "BALANCE", "OBSERVACION", "TIENE_OBSERVACIONES"}),
              "2 T1 1 Obra norte true");
}

TEST_P(CustodyQueriesTest, DocumentLinesReadBackPerLineAndPerUnit)
{
    const QStringList campos = {"DOCUMENTO",          "PARTIDA",           "CLAVE_HERRAMIENTA", "SERIE",
                                "CANTIDAD_RESGUARDO", "CANTIDAD_DEVUELTA", "BALANCE",           "ESTATUS"};
    // T1 reads back as one row for its line, and S as one row per unit. ESTATUS follows the state
    // each return was made in: 2 for T1, 5 for A, and 0 for B, which was never returned.
    EXPECT_EQ(dump(srv().ObtenDetalleDocumento(1, 1), campos),
              "1 1 T1 NULL 3 1 2 2 | 1 2 S A 1 1 0 5 | 1 2 S B 1 0 1 0");
    EXPECT_EQ(dump(srv().ObtenDetalleDocumento(2, 1), campos), "2 1 T1 NULL 1 0 1 0");
    // A return's lines: the custody document each came from, what came back and in which state.
    EXPECT_EQ(dump(srv().ObtenDetalleDocumentoDev(1, 2),
                   {"DOCUMENTO", "PARTIDA", "CLAVE_HERRAMIENTA", "SERIE_DESCRIP", "CANTIDAD_DEVOLUCION",
                    "CANTIDAD_DEVUELTA", "ESTATUS"}),
              "1 1 T1 NULL 1 1 2 | 1 2 S A 1 1 5");
    // Document 2 of type 2 (the cancelled return) and custody number 9, never issued, both read
    // back as no rows.
    EXPECT_EQ(dump(srv().ObtenDetalleDocumento(2, 2)), "");
    EXPECT_EQ(dump(srv().ObtenDetalleDocumento(9, 1)), "");
}

// T1 is still held under both custody documents, S only under Ana's. Returning B, the last held
// unit of S, drops its count to 0 and empties its list.
TEST_P(CustodyQueriesTest, CustodyOfAToolCountsOnlyWhatIsStillHeld)
{
    const qint64 t1 = idHerramienta(QStringLiteral("T1")), s = idHerramienta(QStringLiteral("S"));
    EXPECT_EQ(
        dump(srv().ObtenResguardosHerramienta(t1), {"DOCUMENTO", "EMPLEADO", "CANTIDAD", "FECHA_LIMITE"}),
        "1 Ana 2 NULL | 2 Luis 1 " + hoy.addDays(7).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(srv().CuentaResguardosHerramienta(t1), 2);
    EXPECT_EQ(srv().CuentaResguardosHerramienta(s), 1);
    devolucion(QStringLiteral("Ana"), {{1, QStringLiteral("S"), QStringLiteral("B"), 1, 1}});
    EXPECT_EQ(srv().CuentaResguardosHerramienta(s), 0);
    EXPECT_EQ(dump(srv().ObtenResguardosHerramienta(s)), "");
}

TEST_P(CustodyQueriesTest, NotesAndTheEarliestDateOfANewDocument)
{
    EXPECT_EQ(srv().ObtenObservacionResguardo(2), QStringLiteral("Obra norte"));
    EXPECT_EQ(srv().ObtenObservacionDevolucion(1), QStringLiteral("Regresa del turno"));
    // Custody 1 has no observation, and that reads back as an empty string.
    EXPECT_EQ(srv().ObtenObservacionResguardo(1), QString());
    // The answer follows the documents' dates, not the argument: asked with a date 30 days ahead
    // it gives today. Once custody 2 is moved three days forward, it gives that date.
    EXPECT_EQ(srv().ObtenFechaUltimoDocumento(hoy.addDays(30)), hoy);
    db().execute(QStringLiteral("UPDATE ResguardosMaster SET FECHA = ? WHERE TIPO = 1 AND FOLIO = 2"),
                 {hoy.addDays(3)});
    EXPECT_EQ(srv().ObtenFechaUltimoDocumento(hoy), hoy.addDays(3));
}

TEST_P(CustodyQueriesTest, EmptySetsCarryTheFieldsTheScreensFill)
{
    EXPECT_EQ(srv().ObtenMasterResguardo().recordCount(), 0);
    const RecordSet devolucion = srv().ObtenMasterDevolucion();
    // The custody template is empty, but the return master already holds one row of defaults,
    // which masterDevolucion then fills.
    EXPECT_EQ(dump(devolucion, {"TIPO", "ID_CONCEPTO", "MONTO", "ESTATUS"}), "2 -1 0 4");
    for (const char* campo :
         {"Documento", "Fecha", "Empleado", "Referencia", "Estatus", "FECHA_LIMITE", "OBSERVACION"})
        EXPECT_GE(devolucion.fieldIndex(QString::fromLatin1(campo)), 0) << campo;
    for (const char* campo : {"PARTIDA", "Descripcion", "Cantidad", "Existencias", "SUBTOTAL", "SERIE"})
        EXPECT_GE(srv().ObtenDetalleResguardo().fieldIndex(QString::fromLatin1(campo)), 0) << campo;
    for (const char* campo :
         {"ID_SERIE", "ID_HERRAMIENTA", "PARTIDA", "SERIE_DESC", "Ubicacion", "Seleccion"})
        EXPECT_GE(srv().ObtenSeriesResguardo().fieldIndex(QString::fromLatin1(campo)), 0) << campo;
    for (const char* campo : {"Documento", "ID_DETALLERESG", "Cantidad", "ID_Imagen", "SERIE_DESCRIP",
                              "ESTADO_DEVOLUCION", "DEVOLVER", "TIENE_OBSERVACIONES", "NOMBRE_EMPLEADO"})
        EXPECT_GE(srv().ObtenDetalleDevolucion().fieldIndex(QString::fromLatin1(campo)), 0) << campo;
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyQueriesTest);

} // namespace
