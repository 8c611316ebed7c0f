// What a custody or return save refuses, and that a refused save leaves nothing behind: no document, no
// line, no stock or unit moved, and no number used from its series.
#include "CustodyFixture.h"
#include "ErrorCapture.h"

namespace {

// Fixture for what a custody or return save refuses: every refusal goes through refused(), and the
// successful saves after it check that no number in the series was used.
class CustodyRulesTest : public CustodyTest
{
protected:
    // The crib every test here starts from has three pieces of T1 in store and units A to D of the
    // serial-numbered S. Luis already holds unit D through custody document 1, so a new custody
    // document takes number 2.
    void SetUp() override
    {
        CustodyTest::SetUp();
        // A skipped backend has no database, so none of the crib is built.
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        herramienta(QStringLiteral("S"), true);
        empleado(QStringLiteral("Ana"));
        empleado(QStringLiteral("Luis"));
        entrada(QStringLiteral("T1"), 3);
        entrada(QStringLiteral("S"), 4,
                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
        // The empty quantity with one ticked unit gives Luis one S, unit D. The rule cases use it
        // as a unit another employee holds.
        resguardo(QStringLiteral("Luis"), {{QStringLiteral("S"), {}, {QStringLiteral("D")}}});
    }

    // Runs `save`, expects `message`, and checks that nothing of it was left.
    void refused(const char* name, const std::function<void()>& save, int message)
    {
        SCOPED_TRACE(name);
        // The fingerprint of stock and units plus the document list is taken before the save, so
        // any row, move or number the refused save leaves behind shows as a difference.
        const std::string before = stock().huella() + documentos();
        EXPECT_EQ(errorNumber(save), message);
        EXPECT_EQ(stock().huella() + documentos(), before);
        // An empty result means the stock check found no difference between documents and stock.
        EXPECT_EQ(verifica(), "");
    }

    static Decimal4 n(int units) { return Decimal4::fromInt(units); }
};

TEST_P(CustodyRulesTest, ARefusedCustodyDocumentLeavesNothing)
{
    const QString ana = QStringLiteral("Ana"), T1 = QStringLiteral("T1"), S = QStringLiteral("S");
    struct Case
    {
        const char* name;
        std::function<void()> save;
        int message;
    };
    // Each case is run against the same crib, because a refused save must change nothing. The
    // order of the cases therefore does not matter.
    const Case cases[] = {
        {"no line but the blank one", [&] { resguardo(ana, {}); }, 2259},
        {"a quantity of zero",
         [&] {
             resguardo(ana, {{T1, n(0), {}}});
         },
         2261},
        {"more than the store holds",
         [&] {
             // T1 has only 3 pieces in store, so asking 4 is refused.
             resguardo(ana, {{T1, n(4), {}}});
         },
         2200},
        {"the same tool on two lines",
         [&] {
             resguardo(ana, {{T1, n(1), {}}, {T1, n(1), {}}});
         },
         2262},
        {"fewer units ticked than the quantity",
         [&] {
             // The line asks for 2 pieces of S, but only unit A is ticked.
             resguardo(ana, {{S, n(2), {QStringLiteral("A")}}});
         },
         2263},
        {"more units ticked than the quantity",
         [&] {
             resguardo(ana, {{S, n(1), {QStringLiteral("A"), QStringLiteral("B")}}});
         },
         2263},
        {"part of a serial-numbered unit",
         [&] {
             // A raw value that is not a whole number of units, on a serial-numbered tool.
             resguardo(ana, {{S, Decimal4::fromRaw(15000), {QStringLiteral("A")}}});
         },
         2272},
        {"a unit of another tool ticked for a line",
         [&] {
             // Unit A belongs to S but is ticked on a T1 line.
             resguardo(ana, {{T1, n(1), {QStringLiteral("A")}}});
         },
         2222},
        {"a unit another employee holds",
         [&] {
             // Unit D went to Luis in SetUp, so it is no longer in the store.
             resguardo(ana, {{S, {}, {QStringLiteral("D")}}});
         },
         2201},
        {"a date before the latest document",
         [&] {
             // Luis's document is dated today, so yesterday is before the latest standing
             // document.
             resguardo(ana, {{T1, n(1), {}}}, hoy.addDays(-1));
         },
         2257},
        {"a limit date before the document date",
         [&] {
             resguardo(ana, {{T1, n(1), {}}}, hoy, hoy.addDays(-1));
         },
         2258},
        {"no employee",
         [&] {
             // The master is built by hand without ID_EMPLEADO and saved with an empty detail and
             // selection.
             RecordSet master = srv().ObtenMasterResguardo();
             master.addNew();
             master.setValue(u"FECHA", hoy);
             master.update();
             srv().GuardaResguardo(master, srv().ObtenDetalleResguardo(), srv().ObtenSeriesResguardo());
         },
         2254},
        {"an employee who has left (marked inactive at another workstation)",
         [&] {
             // Eva is created active and then marked inactive straight in the table, not through
             // the service, so only the save itself can notice.
             db().execute(QStringLiteral("UPDATE CatHerrEmpleados SET INACTIVO = -1 WHERE ID_EMPLEADO = ?"),
                          {empleado(QStringLiteral("Eva"))});
             resguardo(QStringLiteral("Eva"), {{T1, n(1), {}}});
         },
         2709},
    };
    for (const Case& c : cases)
        refused(c.name, c.save, c.message);

    // Nothing used a number: the next document takes the one after Luis's.
    EXPECT_EQ(resguardo(ana, {{T1, n(3), {}}, {S, {}, {QStringLiteral("C"), QStringLiteral("A")}}}), 2);
    // Only Luis's document and the one just saved exist. None of the thirteen refusals left a
    // document behind.
    EXPECT_EQ(documentos(), "R1=1 R2=1");
    // Ticking C before A on the same line still gives Ana both units. B was never ticked, so it
    // stays in the store.
    EXPECT_EQ(stock().unidades(), "A=Ana B=store C=Ana D=Luis");
}

TEST_P(CustodyRulesTest, UnitsTickedForALineDeletedOrChangedCountForNothing)
{
    // The editor keeps the ticks of a line whose tool the user then deleted, or replaced by another key.
    const QString ana = QStringLiteral("Ana"), T1 = QStringLiteral("T1"), S = QStringLiteral("S");
    struct Case
    {
        const char* name;
        QList<Linea> lineas;
        std::function<void(RecordSet&)> edita; // on the detail set, standing on the line of S
    };
    // In both cases the S line is first, so moveFirst in the loop stands on it before the edit.
    const Case cases[] = {
        {"the line deleted",
         {{S, {}, {QStringLiteral("A")}}, {T1, n(1), {}}},
         [](RecordSet& detalle) { detalle.deleteRecord(); }},
        {"the key replaced",
         {{S, {}, {QStringLiteral("B")}}},
         [&](RecordSet& detalle) {
             // The line now names T1 and is no longer serial-numbered, but the tick on B made for
             // S stays in the selection.
             detalle.setValue(u"ID_HERRAMIENTA", idHerramienta(T1));
             detalle.setValue(u"CLAVE_HERRAMIENTA", T1);
             detalle.setValue(u"SERIE", false);
             detalle.update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is built without being saved, so the detail can still be edited.
        DocumentoResguardo doc = armaResguardo(ana, c.lineas);
        doc.detalle.moveFirst();
        c.edita(doc.detalle);
        // Both saves succeed. Together the two cases give Ana one piece of T1 each, and no unit of
        // S moves.
        EXPECT_EQ(errorNumber([&] { srv().GuardaResguardo(doc.master, doc.detalle, doc.series); }), 0);
    }
    EXPECT_EQ(stock().unidades(), "A=store B=store C=store D=Luis");
    EXPECT_EQ(stock().tenencias(), "Ana T1=2 | Luis S=1");
    EXPECT_EQ(verifica(), "");
}

// Lines are numbered 1, 2, … in the order they arrive, whatever PARTIDA they carry. The blank line
// with tool -1 is dropped.
TEST_P(CustodyRulesTest, LinesAreNumberedInTheOrderReceivedWhateverTheyCarry)
{
    RecordSet master = srv().ObtenMasterResguardo();
    master.addNew();
    master.setValue(u"FECHA", hoy);
    master.setValue(u"ID_EMPLEADO", idEmpleado(QStringLiteral("Ana")));
    master.update();
    RecordSet detalle = srv().ObtenDetalleResguardo();
    const struct
    {
        const char* partida;
        const char* clave;
        int cantidad;
    } lines[] = {{"7", "S", 0}, {"*", nullptr, 0}, {"7", "T1", 2}};
    for (const auto& l : lines) {
        detalle.addNew();
        detalle.setValue(u"PARTIDA", QString::fromLatin1(l.partida));
        detalle.setValue(u"ID_HERRAMIENTA",
                         l.clave ? idHerramienta(QString::fromLatin1(l.clave)) : qint64(-1));
        // A zero here stands for one piece, so S asks 1 and T1 asks 2.
        detalle.setValue(u"CANTIDAD", Decimal4::fromInt(l.cantidad ? l.cantidad : 1));
        detalle.update();
    }
    // The editor left its serial selection filtered to one tool: every ticked row still counts.
    RecordSet series = srv().ObtenSeriesResguardo();
    series.addNew();
    series.setValue(u"ID_SERIE", idSerie(QStringLiteral("B")));
    series.setValue(u"ID_HERRAMIENTA", idHerramienta(QStringLiteral("S")));
    series.setValue(u"SERIE_DESC", QStringLiteral("B"));
    series.setValue(u"SELECCION", true);
    series.update();
    // No tool has id 0, so the filter hides the only ticked row. The save must still count unit B.
    series.setFilter(QStringLiteral("ID_HERRAMIENTA = 0"));

    const qint64 documento = srv().GuardaResguardo(master, detalle, series);
    // Numbered 1 and 2 despite the "7"s, with S carrying B and T1 carrying no unit.
    EXPECT_EQ(dump(srv().ObtenDetalleDocumento(documento, 1),
                   {"PARTIDA", "CLAVE_HERRAMIENTA", "CANTIDAD_RESGUARDO", "SERIE"}),
              "1 S 1 B | 2 T1 2 NULL");
    EXPECT_EQ(verifica(), "");
}

TEST_P(CustodyRulesTest, ARefusedReturnLeavesNothing)
{
    const QString ana = QStringLiteral("Ana"), luis = QStringLiteral("Luis"), T1 = QStringLiteral("T1"),
                  S = QStringLiteral("S");
    // Ana's custody is document 2, with all three pieces of T1 and units A and B. In each Regreso,
    // state 3 marks what came back unusable.
    resguardo(ana, {{T1, n(3), {}}, {S, {}, {QStringLiteral("A"), QStringLiteral("B")}}});

    // The rows marked as a test asks, and the write-off the screen would build from other marks.
    auto conBaja = [&](const QList<Regreso>& marcas, const QList<Regreso>& marcasBaja) {
        const RecordSet filas = filasDevolucion(ana, marcas);
        const std::optional<BajaDevolucion> baja = bajaDe(ana, filasDevolucion(ana, marcasBaja));
        devolucionCon(ana, filas, baja ? &*baja : nullptr);
    };
    struct Case
    {
        const char* name;
        std::function<void()> save;
        int message;
    };
    const Case cases[] = {
        {"no row marked", [&] { devolucion(ana, {}); }, 2265},
        {"an unusable unit without its write-off",
         [&] {
             // A comes back in state 3 but no write-off is passed.
             devolucionCon(ana, filasDevolucion(ana, {{2, S, QStringLiteral("A"), 1, 3}}), nullptr);
         },
         2270},
        {"a write-off of a unit in state 3 that is not returned now",
         [&] {
             // B comes back in state 1, while the write-off is built from A in state 3.
             conBaja({{2, S, QStringLiteral("B"), 1, 1}}, {{2, S, QStringLiteral("A"), 1, 3}});
         },
         2270},
        {"a write-off that leaves out one unusable unit",
         [&] {
             // A and B both come back unusable, but the write-off covers only A.
             conBaja({{2, S, QStringLiteral("A"), 1, 3}, {2, S, QStringLiteral("B"), 1, 3}},
                     {{2, S, QStringLiteral("A"), 1, 3}});
         },
         2270},
        {"a write-off of more pieces than came back unusable",
         [&] {
             // One piece comes back unusable, and the write-off asks for two.
             conBaja({{2, T1, {}, 1, 3}}, {{2, T1, {}, 2, 3}});
         },
         2270},
        {"a write-off when nothing came back unusable",
         [&] {
             conBaja({{2, T1, {}, 1, 1}}, {{2, T1, {}, 1, 3}});
         },
         2270},
        {"another employee's custody",
         [&] {
             // The master names Luis, but the rows are lines of Ana's custody.
             srv().GuardaResguardo(masterDevolucion(luis), filasDevolucion(ana, {{2, T1, {}, 1, 1}}));
         },
         2266},
        {"more than the line still holds",
         [&] {
             RecordSet filas = filasDevolucion(ana, {{2, T1, {}, 1, 1}});
             filas.moveFirst();
             filas.find(QStringLiteral("DEVOLVER = TRUE"));
             // The marked row is raised to 4 pieces, while Ana's T1 line holds 3.
             filas.setValue(u"CANTIDAD", Decimal4::fromInt(4));
             filas.update();
             devolucionCon(ana, filas, nullptr);
         },
         2267},
        {"a return state that does not exist",
         [&] {
             RecordSet filas = filasDevolucion(ana, {{2, T1, {}, 1, 1}});
             filas.moveFirst();
             filas.find(QStringLiteral("DEVOLVER = TRUE"));
             filas.setValue(u"ESTADO_DEVOLUCION", 9);
             filas.update();
             devolucionCon(ana, filas, nullptr);
         },
         2269},
        {"no employee",
         [&] {
             RecordSet master = srv().ObtenMasterDevolucion();
             // There is no addNew here, and ID_EMPLEADO is never set.
             master.setValue(u"FECHA", hoy);
             master.update();
             srv().GuardaResguardo(master, filasDevolucion(ana, {{2, T1, {}, 1, 1}}));
         },
         2254},
    };
    for (const Case& c : cases)
        refused(c.name, c.save, c.message);

    // A screen that still shows a unit another save has already brought back.
    const RecordSet viejas = filasDevolucion(ana, {{2, S, QStringLiteral("A"), 1, 1}});
    // This is the first return, so it takes number 1. It moves A to the store, so the later
    // refusal has something to check against.
    EXPECT_EQ(devolucion(ana, {{2, S, QStringLiteral("A"), 1, 1}}), 1);
    refused(
        "a unit already returned", [&] { devolucionCon(ana, viejas, nullptr); }, 2268);
}

TEST_P(CustodyRulesTest, AReturnWithItsWriteOffIsOneDocumentAndOneExit)
{
    const QString ana = QStringLiteral("Ana");
    resguardo(ana, {{QStringLiteral("T1"), n(3), {}},
                    {QStringLiteral("S"), {}, {QStringLiteral("A"), QStringLiteral("B")}}});
    // Of Ana's three pieces of T1, one comes back usable and two unusable. Unit B of S comes back
    // unusable.
    const qint64 numero = devolucion(ana, {{2, QStringLiteral("S"), QStringLiteral("B"), 1, 3},
                                           {2, QStringLiteral("T1"), {}, 2, 3},
                                           {2, QStringLiteral("T1"), {}, 1, 1}});
    // T1's one usable piece returns to the store and two are written off, so the total drops from
    // 3 to 1. For S, only B leaves the total.
    EXPECT_EQ(stock().existencias(), "T1 store=1 custody=0 total=1 | S store=1 custody=2 total=3");
    EXPECT_EQ(stock().unidades(), "A=Ana B=gone C=store D=Luis");
    // The exit: concept 7, the return's number in its reference, one line per unit written off.
    clsSrvMovimientos movimientos(db());
    // Exactly one exit exists, so a single line is expected.
    EXPECT_EQ(
        dump(movimientos.ObtenMovimientos(QStringLiteral("ID_CONCEPTO = 7"), 2), {"REFERENCIA", "FECHA"}),
        "Ana (Devolución #1) " + hoy.toString(Qt::ISODate).toStdString());
    // The return's master points through ID_MOVIMIENTO_BAJA at exactly one movement: the whole
    // write-off is one exit.
    EXPECT_EQ(
        db().scalar(QStringLiteral(
                        "SELECT count(*) FROM ResguardosMaster m JOIN MovimientosMaster x "
                        "ON x.ID_MASTERMOVIMIENTO = m.ID_MOVIMIENTO_BAJA WHERE m.TIPO = 2 AND m.FOLIO = ?"),
                    {numero}, ColumnType::Integer)
            .toInt64(),
        1);
    // The return's lines: one per unit, the pieces of a tool grouped by custody line and state.
    EXPECT_EQ(dump(srv().ObtenDetalleDocumentoDev(numero, 2),
                   {"PARTIDA", "CLAVE_HERRAMIENTA", "CANTIDAD_DEVOLUCION", "ESTATUS", "SERIE"}),
              "1 T1 2 3 NULL | 2 T1 1 1 NULL | 3 S 1 3 B");
    EXPECT_EQ(verifica(), "");
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyRulesTest);

} // namespace
