// Reading movement documents back: lists with their filters, lines, the kardex with its running balance,
// the units of a tool, a line and an employee, the rows the tool editor types numbers into, the check of
// typed numbers, and the earliest date of a new document.
#include "Condition.h"
#include "ErrorCapture.h"
#include "MovimientosFixture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "StockLedger.h"

namespace {

class MovimientosLecturaTest : public MovimientosTest
{
};

using D = DocumentoMovimiento;

TEST_P(MovimientosLecturaTest, ListsFilterByTypeAndByTheFieldsTheScreensName)
{
    // e1 is entry number 1, worth 5×10 = 50, with concept 2. e2 is entry number 2, worth 1×2 = 2,
    // with concept 1 and an apostrophe in its reference.
    const qint64 e1 = D(*mov, Entrada, 2, QDate(2024, 3, 1))
                          .referencia(QStringLiteral("Factura 7"))
                          .linea(t1, "5", "10")
                          .guarda();
    const qint64 e2 = D(*mov, Entrada, 1, QDate(2024, 3, 4))
                          .referencia(QStringLiteral("O'Brien"))
                          .linea(t1, "1", "2")
                          .guarda();
    // This s1 is the exit's number, exit number 1 with concept 6, and it hides the fixture's tool
    // s1 for the rest of the test.
    const qint64 s1 = D(*mov, Salida, 6, QDate(2024, 3, 5)).linea(t1, "2").guarda();
    // The ID_MASTERMOVIMIENTO column of these lists holds the per-type document number, so it
    // compares directly with e1, e2 and s1.
    const auto ids = [&](const QString& filtro, int tipo) {
        return dump(mov->ObtenMovimientos(filtro, tipo), {QStringLiteral("ID_MASTERMOVIMIENTO")});
    };
    const auto n = [](qint64 id) { return std::to_string(id); };

    struct Caso
    {
        QString filtro;
        int tipo;
        std::string esperado;
    };
    // Entry number 2 is not an exit, so that case lists nothing. The quoted "o'brien" matches
    // "O'Brien" whatever the case. LIKE 'comp%' finds concept 2's "Compra". MONTO > 10 keeps 50
    // but not 2. The date between # signs together with the concept keeps only e2.
    const Caso casos[] = {
        {{}, Entrada, n(e1) + " | " + n(e2)},
        {{}, Salida, n(s1)},
        {QStringLiteral("MovimientosMaster.ID_MASTERMOVIMIENTO = %1").arg(e2), Entrada, n(e2)},
        {QStringLiteral("DOCUMENTO = %1").arg(e2), Salida, ""},
        {QStringLiteral("REFERENCIA = ") + quoteLiteral(u"o'brien"), Entrada, n(e2)},
        {QStringLiteral("CatConceptosMovim.DESCRIPCION LIKE 'comp%'"), Entrada, n(e1)},
        {QStringLiteral("DESCRIPCION = 'Envío a reparación'"), Salida, n(s1)},
        {QStringLiteral("MONTO > 10"), Entrada, n(e1)},
        {QStringLiteral("FECHA >= #2024-03-02# AND ID_CONCEPTO = 1"), Entrada, n(e2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro.toStdString());
        EXPECT_EQ(ids(c.filtro, c.tipo), c.esperado);
    }

    const RecordSet uno = mov->ObtenMovimientos(QStringLiteral("DOCUMENTO = %1").arg(e1), Entrada);
    EXPECT_EQ(
        dump(uno, {QStringLiteral("Fecha"), QStringLiteral("DESCRIPCION"), QStringLiteral("Referencia"),
                   QStringLiteral("MONTO"), QStringLiteral("ID_CONCEPTO"), QStringLiteral("OBSERVACION")}),
        "2024-03-01 Compra Factura 7 50 2 NULL");

    // A field the list lacks gives -1. Type 0 gives 2210, the same message as an unknown type on
    // saving.
    EXPECT_EQ(errorNumber([&] { mov->ObtenMovimientos(QStringLiteral("NO_EXISTE = 1"), Entrada); }), -1);
    EXPECT_EQ(errorNumber([&] { mov->ObtenMovimientos({}, 0); }), 2210);
}

TEST_P(MovimientosLecturaTest, LinesAreNumberedInTheOrderReceivedWithoutTheBlankLine)
{
    D doc(*mov, Entrada);
    doc.linea(t1, "2", "3").linea(s1, "1", "4", {QStringLiteral("A-1")});
    // The grid's numbers are not kept: a blank line in the middle and odd numbers are renumbered.
    doc.detalle.moveFirst();
    // The first line claims PARTIDA 7. The save ignores this number.
    doc.detalle.setValue(u"PARTIDA", QStringLiteral("7"));
    doc.detalle.update();
    // A blank "*" line with no tool now sits between real lines, and guarda adds another blank
    // line at the end.
    doc.detalle.addNew();
    doc.detalle.setValue(u"PARTIDA", QStringLiteral("*"));
    doc.detalle.setValue(u"ID_HERRAMIENTA", -1);
    doc.detalle.update();
    doc.linea(s2, "1", "0", {QStringLiteral("B-1")});
    const qint64 id = doc.guarda();

    // The lines come back as 1, 2, 3 in the order received. SUBTOTAL is CANTIDAD×COSTO, for
    // example 2×3 = 6, and EXISTENCIAS matches each tool's stock after this entry.
    const RecordSet lineas = mov->ObtenDetalleMovimiento(id, Entrada);
    EXPECT_EQ(dump(lineas, {QStringLiteral("PARTIDA"), QStringLiteral("CLAVE_HERRAMIENTA"),
                            QStringLiteral("CANTIDAD"), QStringLiteral("COSTO"), QStringLiteral("SUBTOTAL"),
                            QStringLiteral("EXISTENCIAS"), QStringLiteral("SERIE")}),
              "1 T-1 2 3 6 2 false | 2 S-1 1 4 4 1 true | 3 S-2 1 0 0 1 true");
    // The same number under the exit type finds nothing, because lines are read by number and type
    // together.
    EXPECT_EQ(mov->ObtenDetalleMovimiento(id, Salida).recordCount(), 0);

    RecordSet linea2 = lineas;
    linea2.setFilter(QStringLiteral("PARTIDA = '2'"));
    EXPECT_EQ(dump(mov->ObtenSeriesDetalle(linea2.value(u"ID_DETALLEMOV").toInt64()),
                   {QStringLiteral("SERIE_DESC"), QStringLiteral("PARTIDA"), QStringLiteral("SELECCION"),
                    QStringLiteral("Ubicacion")}),
              "A-1 2 true 1");
}

TEST_P(MovimientosLecturaTest, KardexRunsTheBalanceInDateAndDocumentOrder)
{
    // Numbers out of date order (a crib from before dates were checked on saving): the kardex follows the
    // dates, then the document numbers.
    D(*mov, Entrada, 1, QDate(2024, 3, 5)).linea(t1, "4", "10").guarda();
    // Anterior is entry number 2, saved on 3-5 and then moved back to 3-2 in the table, so its
    // number runs ahead of its date.
    const qint64 anterior = D(*mov, Entrada, 1, QDate(2024, 3, 5))
                                .linea(t1, "3", "10")
                                .linea(s1, "1", "0", {QStringLiteral("A-1")})
                                .guarda();
    db().execute(QStringLiteral("UPDATE MovimientosMaster SET FECHA = ? WHERE ID_MASTERMOVIMIENTO = ?"),
                 {QDate(2024, 3, 2), claveInterna(Entrada, anterior)});
    D(*mov, Salida, 5, QDate(2024, 3, 5)).linea(t1, "2").guarda();
    // This exit of 1 is cancelled below, so it counts neither in the balance nor in the list.
    const qint64 cancelada = D(*mov, Salida, 5, QDate(2024, 3, 6)).linea(t1, "1").guarda();
    {
        Transaction tx(db());
        clsSrvMovimientos::cancelaSalidaEn(tx, claveInterna(Salida, cancelada));
        tx.commit();
    }
    D(*mov, Salida, 5, QDate(2024, 3, 7)).linea(t1, "5").guarda();

    // The balance runs 3 on 3-2, then +4 = 7 and −2 = 5 on 3-5, then −5 = 0 on 3-7. The 3-2
    // document is worth 3×10 = 30 because its S-1 line cost 0.
    const RecordSet kardex = mov->ObtenKardexHerramienta(t1);
    EXPECT_EQ(dump(kardex, {QStringLiteral("FECHA"), QStringLiteral("DESCRIPCION"),
                            QStringLiteral("CANTIDAD_ENTRADA"), QStringLiteral("CANTIDAD_SALIDA"),
                            QStringLiteral("SALDO"), QStringLiteral("MONTO")}),
              "2024-03-02 Inventario inicial 3 0 3 30 | 2024-03-05 Inventario inicial 4 0 7 40 | "
              "2024-03-05 Consumo 0 2 5 20 | 2024-03-07 Consumo 0 5 0 50");
    // The store is 4 + 3 − 2 − 5 = 0, since the cancelled exit gave its piece back. Only T-1's
    // part of the picture is compared.
    EXPECT_EQ(fx->existencias().substr(0, 29), "T-1 store=0 custody=0 total=0");
    // S-2 never moved, so its kardex is empty.
    EXPECT_EQ(mov->ObtenKardexHerramienta(s2).recordCount(), 0);
    // The cancelled exit is kept but out of the lists.
    EXPECT_EQ(mov->ObtenMovimientos(QStringLiteral("DOCUMENTO = %1").arg(cancelada), Salida).recordCount(),
              0);
}

TEST_P(MovimientosLecturaTest, CancellingAnExitPutsItsStockAndUnitsBack)
{
    // The entry is worth 2×8 + 3×2 = 22.
    const qint64 entrada = D(*mov, Entrada)
                               .linea(s1, "2", "8", {QStringLiteral("A-1"), QStringLiteral("A-2")})
                               .linea(t1, "3", "2")
                               .guarda();
    // This picture is taken before the exit, so cancelling must return the crib to it.
    const std::string antes = fx->huella();
    const qint64 salida =
        D(*mov, Salida).linea(s1, "1").linea(t1, "2").elige(s1, {QStringLiteral("A-2")}).guarda();

    Transaction tx(db());
    // cancelaSalidaEn takes the internal key and writes inside the caller's transaction, which the
    // caller commits.
    clsSrvMovimientos::cancelaSalidaEn(tx, claveInterna(Salida, salida));
    tx.commit();
    // Everything is where it was; only the cancelled document and its rows remain as a record.
    const std::string despues = fx->huella();
    // Everything after the first line of each picture must match. Only that first line may differ.
    EXPECT_EQ(despues.substr(despues.find('\n')), antes.substr(antes.find('\n')));
    // The cancelled exit drops out of documentos(), which lists only rows with CANCELADO = 0.
    EXPECT_EQ(documentos(), "E=22");

    struct Caso
    {
        qint64 documento;
        int error;
    };
    // Cancelling the same exit again, cancelling the key of an entry, and cancelling an unknown
    // key each fail inside their own uncommitted transaction.
    for (const Caso c : {Caso{claveInterna(Salida, salida), 2227}, Caso{claveInterna(Entrada, entrada), 2228},
                         Caso{987654, 2226}}) {
        Transaction otra(db());
        EXPECT_EQ(errorNumber([&] { clsSrvMovimientos::cancelaSalidaEn(otra, c.documento); }), c.error);
    }
}

TEST_P(MovimientosLecturaTest, AnExitIsCancelledByItsNumberUnlessItIsTheWriteOffOfAReturn)
{
    // 5 pieces enter at cost 0. Exit number 1 then takes 2 pieces and exit number 2 takes 1.
    D(*mov, Entrada).linea(t1, "5").guarda();
    const qint64 salida = D(*mov, Salida).linea(t1, "2").guarda();
    const qint64 baja = D(*mov, Salida).linea(t1, "1").guarda();
    // A custody row with FOLIO 9 names the exit baja in ID_MOVIMIENTO_BAJA, tying that exit to a
    // return.
    db().execute(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS, "
                       "ID_MOVIMIENTO_BAJA, FOLIO) VALUES (2, ?, ?, 1, 4, ?, 9)"),
        {QDate::currentDate(), ana, claveInterna(Salida, baja)});

    // CancelaSalida takes the document number rather than the internal key, and it commits on its
    // own. The store goes from 5 − 2 − 1 = 2 back to 4.
    mov->CancelaSalida(salida);
    EXPECT_EQ(fx->existencias().substr(0, 29), "T-1 store=4 custody=0 total=4");
    const std::string antes = fx->huella();
    struct Caso
    {
        qint64 numero;
        int error;
        QString argumento; // the number the message names
    };
    // For 2758 the message names the custody document's FOLIO at argument 1. For the other
    // messages, argument 0 carries the exit number as given.
    for (const Caso& c : {Caso{salida, 2227, QString::number(salida)}, Caso{baja, 2758, QStringLiteral("9")},
                          Caso{99, 2226, QStringLiteral("99")}}) {
        try {
            mov->CancelaSalida(c.numero);
            ADD_FAILURE() << "exit " << c.numero << " was cancelled";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), c.error);
            EXPECT_EQ(e.arguments().value(c.error == 2758 ? 1 : 0), c.argumento);
        }
    }
    // None of the refused cancellations changed anything.
    EXPECT_EQ(fx->huella(), antes);
}

TEST_P(MovimientosLecturaTest, UnitsAreReadByToolPlaceLineAndEmployee)
{
    D(*mov, Entrada)
        .linea(s1, "3", "0", {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")})
        .guarda();
    // A-3 leaves for good.
    D(*mov, Salida).linea(s1, "1").elige(s1, {QStringLiteral("A-3")}).guarda();
    StockLedger(db()).unitToEmployee(unidad(s1, QStringLiteral("A-2")), ana); // as a custody document does
    const QStringList campos = {QStringLiteral("SERIE_DESC"), QStringLiteral("Ubicacion"),
                                QStringLiteral("NOMBRE_EMPLEADO")};

    // The tool's list includes units that are gone or in custody. Only A-2 shows an employee.
    EXPECT_EQ(dump(mov->ObtenSeriesHerramienta(s1), campos), "A-1 1 NULL | A-2 2 Ana | A-3 3 NULL");
    // UBICACION = 1 matches A-1's place value as the dump prints it.
    EXPECT_EQ(dump(mov->ObtenSeriesHerramienta(s1, QStringLiteral("UBICACION = 1")), campos), "A-1 1 NULL");
    // The employee's name matches whatever the case.
    EXPECT_EQ(dump(mov->ObtenSeriesHerramienta(s1, QStringLiteral("NOMBRE_EMPLEADO = 'ANA'")), campos),
              "A-2 2 Ana");
    EXPECT_EQ(dump(mov->ObtenSeriesEmpleado(s1, ana), campos), "A-2 2 Ana");
    // Tool 0 lists Ana's units of every tool.
    EXPECT_EQ(dump(mov->ObtenSeriesEmpleado(0, ana), campos), "A-2 2 Ana");
    EXPECT_EQ(mov->ObtenSeriesEmpleado(s2, ana).recordCount(), 0);
    // Only A-1 is in store, and it comes back unchosen with PARTIDA 1.
    EXPECT_EQ(dump(mov->ObtenSeriesDisponibles(s1, 0),
                   {QStringLiteral("SERIE_DESC"), QStringLiteral("PARTIDA"), QStringLiteral("SELECCION"),
                    QStringLiteral("ID_HERRAMIENTA")}),
              "A-1 1 false " + std::to_string(s1));
    // A second argument of 1 fails with 2229.
    EXPECT_EQ(errorNumber([&] { mov->ObtenSeriesDisponibles(s1, 1); }), 2229);
    // A field the list lacks gives -1, just as with ObtenMovimientos.
    EXPECT_EQ(errorNumber([&] { mov->ObtenSeriesHerramienta(s1, QStringLiteral("PRECIO = 1")); }), -1);
}

TEST_P(MovimientosLecturaTest, TheToolEditorGetsOneRowPerUnitOfStockInStore)
{
    // T-1 has 3 in store and (say, switched to tracking) one numbered unit; S-1 is fully numbered.
    D(*mov, Entrada)
        .linea(t1, "3")
        .linea(s1, "2", "0", {QStringLiteral("A-1"), QStringLiteral("A-2")})
        .guarda();
    // T-1 now has 3 pieces in store and one numbered unit, so the editor gets one row per piece:
    // U-1, then 3 − 1 = 2 rows with no id and no number.
    StockLedger(db()).createUnit(t1, QStringLiteral("U-1"));
    const QStringList campos = {QStringLiteral("ID_SERIE"), QStringLiteral("SERIE_DESC"),
                                QStringLiteral("Ubicacion")};

    EXPECT_EQ(dump(mov->ObtenSeriesIniciales(t1), campos),
              std::to_string(unidad(t1, QStringLiteral("U-1"))) + " U-1 1 | NULL  1 | NULL  1");
    // Both numbered units of S-1 come back. S-2 has nothing in store and gets no rows.
    EXPECT_EQ(mov->ObtenSeriesIniciales(s1).recordCount(), 2);
    EXPECT_EQ(mov->ObtenSeriesIniciales(s2).recordCount(), 0);

    struct Caso
    {
        qint64 herramienta;
        bool requiere;
    };
    // Capture is required only for T-1, where 3 pieces in store have 1 numbered unit. S-1 has 2
    // numbered units for 2 pieces, and S-2 has no pieces in store.
    for (const Caso c : {Caso{t1, true}, Caso{s1, false}, Caso{s2, false}})
        EXPECT_EQ(mov->RequiereCapturaSeries(c.herramienta), c.requiere) << c.herramienta;
}

TEST_P(MovimientosLecturaTest, TypedNumbersAreCheckedAgainstEachOtherAndTheToolsUnits)
{
    D(*mov, Entrada).linea(s1, "2", "0", {QStringLiteral("A-1"), QStringLiteral("A-2")}).guarda();
    const qint64 a1 = unidad(s1, QStringLiteral("A-1"));
    const qint64 a2 = unidad(s1, QStringLiteral("A-2"));
    struct Fila
    {
        qint64 herramienta;
        QString serie;
        qint64 idSerie;
        int partida;
    };
    struct Caso
    {
        const char* nombre;
        std::vector<Fila> filas;
        QString respuesta;
    };
    const QString largo(31, u'9');
    // ValidaSeries reports the offending number, for example "a-3 " as "a-3", and an empty result
    // when no row fails. A row that carries an ID_SERIE is compared with the tool's other units,
    // which lets a unit keep its own number or swap numbers with another unit.
    const Caso casos[] = {
        {"new numbers", {{s1, "A-3", 0, 1}, {s1, "A-4", 0, 1}}, {}},
        {"repeated within the rows, whatever the case", {{s1, "A-3", 0, 1}, {s1, "a-3 ", 0, 1}}, "a-3"},
        {"the number of another unit of the tool", {{s1, "A-3", 0, 1}, {s1, "a-2", 0, 1}}, "a-2"},
        {"the same number on another tool", {{s2, "A-1", 0, 1}}, {}},
        {"a unit keeps its own number in another case", {{s1, "a-1", a1, 1}}, {}},
        {"a unit may not take another's number", {{s1, "A-2", a1, 1}}, "A-2"},
        {"two units swap their numbers", {{s1, "A-2", a1, 1}, {s1, "a-1", a2, 1}}, {}},
        {"a swap with a third unit's number", {{s1, "A-2", a1, 1}, {s1, "A-2", a2, 1}}, "A-2"},
        {"a blank number", {{s1, "  ", 0, 1}}, " "},
        {"a number too long", {{s1, largo, 0, 1}}, largo},
        {"only the rows the filter shows", {{s1, "A-1", 0, 2}, {s1, "A-9", 0, 1}}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RecordSet filas = mov->ObtenSeriesVacias();
        for (const Fila& f : c.filas) {
            filas.addNew();
            filas.setValue(u"ID_HERRAMIENTA", f.herramienta);
            filas.setValue(u"SERIE_DESC", f.serie);
            // An idSerie of 0 stands for a new row, so ID_SERIE stays null.
            filas.setValue(u"ID_SERIE", f.idSerie ? Value(f.idSerie) : Value());
            filas.setValue(u"PARTIDA", f.partida);
            filas.update();
        }
        filas.setFilter(QStringLiteral("PARTIDA = 1"));
        EXPECT_EQ(mov->ValidaSeries(filas), c.respuesta);
    }
}

TEST_P(MovimientosLecturaTest, EachTypeNumbersItsDocumentsWithoutGaps)
{
    // Refused saves (an exit above the stock is refused after its master row was written) use no number.
    EXPECT_EQ(D(*mov, Entrada).linea(t1, "3", "2").guarda(), 1);
    EXPECT_EQ(errorNumber([&] { D(*mov, Salida).linea(t1, "9").guarda(); }), 2200);
    // The exit gets number 1 because the refused exit used no number.
    EXPECT_EQ(D(*mov, Salida).linea(t1, "1").guarda(), 1);
    // The S-1 line with no chosen unit fails with 2216 and also uses no number.
    EXPECT_EQ(errorNumber([&] { D(*mov, Salida).linea(t1, "1").linea(s1, "1").guarda(); }), 2216);
    // Entries count on from 2, independent of the exits.
    EXPECT_EQ(D(*mov, Entrada).linea(t1, "1", "2").guarda(), 2);
    EXPECT_EQ(D(*mov, Salida).linea(t1, "2").guarda(), 2);

    // Lists, lines and the kardex give the number within the type.
    EXPECT_EQ(dump(mov->ObtenMovimientos({}, Salida),
                   {QStringLiteral("ID_MASTERMOVIMIENTO"), QStringLiteral("MONTO")}),
              "1 2 | 2 4");
    EXPECT_EQ(
        dump(mov->ObtenMovimientos(QStringLiteral("DOCUMENTO = 2"), Entrada), {QStringLiteral("MONTO")}),
        "2");
    EXPECT_EQ(dump(mov->ObtenDetalleMovimiento(2, Salida), {QStringLiteral("CANTIDAD")}), "2");
    // Each kardex row gives the number, then the type: entry 1, exit 1, entry 2, exit 2. Both
    // types reuse the same numbers.
    EXPECT_EQ(dump(mov->ObtenKardexHerramienta(t1),
                   {QStringLiteral("ID_MASTERMOVIMIENTO"), QStringLiteral("TIPO")}),
              "1 1 | 1 2 | 2 1 | 2 2");
}

TEST_P(MovimientosLecturaTest, TheEarliestDateIsTheLatestDocumentsDate)
{
    const QDate hoy(2024, 3, 10);
    // With no document yet, the date passed in comes back unchanged.
    EXPECT_EQ(mov->ObtenFechaMinimaMovimiento(hoy), hoy);
    D(*mov, Entrada, 1, QDate(2024, 3, 5)).linea(t1, "1").guarda();
    // Nothing may be dated before the latest document: the library refuses it whatever the screen allowed.
    EXPECT_EQ(errorNumber([&] { D(*mov, Entrada, 1, QDate(2024, 3, 2)).linea(t1, "1").guarda(); }), 2257);
    // Once a document exists, its date 3-5 comes back even though the date passed in, 3-10, is
    // later.
    EXPECT_EQ(mov->ObtenFechaMinimaMovimiento(hoy), QDate(2024, 3, 5));
    // A computer whose clock is behind still gets the latest date, which the editor then fixes.
    EXPECT_EQ(mov->ObtenFechaMinimaMovimiento(QDate(2024, 1, 1)), QDate(2024, 3, 5));
}

TEST_P(MovimientosLecturaTest, AFailedSaveCarriesTheTextOfTheOperation)
{
    // The text set here travels as the error's detail, while argument 0 names the tool's key, T-1.
    mov->DescripcionMovimiento(QStringLiteral("Salida de almacén"));
    try {
        D(*mov, Salida).linea(t1, "1").guarda();
        FAIL() << "an exit from an empty store was saved";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2200);
        EXPECT_EQ(e.arguments().value(0), QStringLiteral("T-1"));
        EXPECT_EQ(e.detail(), QStringLiteral("Salida de almacén"));
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(MovimientosLecturaTest);

} // namespace
