// The movement list on both back ends: the entries, exits and kardex views with their own filter and
// sort, a document captured from the list under its gap-free number, a saved document shown by number
// and type, the kardex of a tool with its running balance, and the cancel of an exit, refused for the
// write-off of a return.

#include "frmPrincipalMovim.h"
#include "GridDetalle.h"
#include "MovimientosFixture.h"
#include "frmCambiosMovim.h"
#include "modCfgAplicacion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {

using Fin = GridPartidas::Fin;

class frmPrincipalMovimTest : public MovimientosFixture
{
protected:
    std::unique_ptr<frmPrincipalMovim> abre()
    {
        auto s = std::make_unique<frmPrincipalMovim>(context());
        s->load();
        return s;
    }
    // Returns the number the stock helper gives the saved exit, which the tests use as the exit's
    // document number.
    qint64 salida(qint64 herramienta, int cantidad)
    {
        return stock().salida(herramienta, QString::number(cantidad));
    }
    // The view's rows as "number:reference" (documents) or "key" (tools), in grid order.
    static std::string filas(frmPrincipalMovim& s)
    {
        QStringList out;
        RecordSetModel& m = s.model();
        for (int fila = 0; fila < m.rowCount(); ++fila)
            out << (s.vista() == frmPrincipalMovim::VistaKardex
                        ? m.displayText(fila, 0)
                        : m.displayText(fila, 0) + u':' + m.displayText(fila, 3));
        return out.join(u' ').toStdString();
    }
    // Each kardex line reads as number/kind, then in, out and running balance taken from columns
    // 5, 6 and 7.
    static std::string kardex(frmPrincipalMovim& s)
    {
        QStringList out;
        RecordSetModel& m = s.grdKardex->modelo();
        for (int fila = 0; fila < m.rowCount(); ++fila) {
            const auto celda = [&](int columna) { return m.data(m.index(fila, columna)).toString(); };
            out << QStringLiteral("%1/%2 in=%3 out=%4 =%5")
                       .arg(celda(0), celda(2), celda(5), celda(6), celda(7));
        }
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    // Reads a setting of screen 8, "?" when the key is absent.
    QString ajuste(const QString& clave)
    {
        return f->settings->read(8, clave, QStringLiteral("?"), modCfgAplicacion::ScreenForm);
    }
    // The number and the type together select one master, because an entry and an exit can carry
    // the same number.
    void referencia(qint64 folio, int tipo, const QString& texto)
    {
        db().execute(
            QStringLiteral("UPDATE MovimientosMaster SET REFERENCIA = ? WHERE FOLIO = ? AND TIPO = ?"),
            {texto, folio, tipo});
    }
};

TEST_P(frmPrincipalMovimTest, EachViewKeepsItsOwnFilterAndSortAcrossReopening)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    // The three entries take numbers 1 to 3 and the two exits numbers 1 and 2, each type counting
    // on its own.
    for (const char* ref : {"FAC-1", "FAC-2", "FAC-3"})
        referencia(stock().entrada(t1, QStringLiteral("5")), 1, QString::fromLatin1(ref));
    referencia(salida(t1, 1), 2, QStringLiteral("OT-1"));
    referencia(salida(t1, 1), 2, QStringLiteral("OT-2"));

    auto s = abre();
    // The screen has three tabs and opens on entries, movement type 1.
    EXPECT_EQ(s->tabMovimientos->count(), 3);
    EXPECT_EQ(s->tipoMovimiento(), 1);
    EXPECT_EQ(filas(*s), "1:FAC-1 2:FAC-2 3:FAC-3");
    EXPECT_EQ(s->model().columnCount(), 5) << "the amount shows on entries";
    // The filter is given as SQL text; only FAC-2 is dropped.
    s->aplicaFiltroNuevo(QStringLiteral("f"), QStringLiteral("REFERENCIA <> 'FAC-2'"));
    EXPECT_EQ(filas(*s), "1:FAC-1 3:FAC-3");

    s->muestraVista(frmPrincipalMovim::VistaSalidas);
    EXPECT_EQ(s->tipoMovimiento(), 2);
    EXPECT_FALSE(s->filterOn()) << "the entries' filter stays with the entries";
    EXPECT_EQ(filas(*s), "1:OT-1 2:OT-2");
    EXPECT_EQ(s->model().columnCount(), 4) << "no amount on exits";
    // Exits offer four filter fields; the fifth, the amount, is added only on entries.
    EXPECT_EQ(s->spec().filterFields.size(), 4) << "the amount is filtered on entries only";
    // A sort on the reference column adds the document id and description as tie-breakers in the
    // same direction, while a sort on column 0 uses the id alone.
    s->ordenar(3, ListScreen::Descendente);
    EXPECT_EQ(s->sortTextFor(3, ListScreen::Descendente),
              "REFERENCIA DESC, ID_MASTERMOVIMIENTO DESC, DESCRIPCION DESC");
    EXPECT_EQ(s->sortTextFor(0, ListScreen::Ascendente), "ID_MASTERMOVIMIENTO ASC");
    EXPECT_EQ(filas(*s), "2:OT-2 1:OT-1");
    // Unloading stores each view's filter and sort under keys of its own.
    s->unload();

    // The entries' filter is stored with its own key, the exits' sort column under OrdenPor2, and
    // the entries' sort type was never set, so it reads "?".
    EXPECT_EQ(ajuste(QStringLiteral("FiltroActivoSQLEnt")), QStringLiteral("REFERENCIA <> 'FAC-2'"));
    EXPECT_EQ(ajuste(QStringLiteral("OrdenPor2")), QStringLiteral("3"));
    EXPECT_EQ(ajuste(QStringLiteral("TipoOrden1")), QStringLiteral("?"));

    // A reopened screen restores the entries' filter at once and the exits' descending sort when
    // that view is shown.
    auto otra = abre();
    EXPECT_TRUE(otra->filterOn());
    EXPECT_EQ(filas(*otra), "1:FAC-1 3:FAC-3");
    otra->muestraVista(frmPrincipalMovim::VistaSalidas);
    EXPECT_EQ(filas(*otra), "2:OT-2 1:OT-1");
    otra->muestraVista(frmPrincipalMovim::VistaEntradas);
    EXPECT_TRUE(otra->filterOn()) << "coming back, the entries' filter is on again";
}

TEST_P(frmPrincipalMovimTest, AnEntryCapturedFromTheListTakesTheNextNumberOfItsType)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    stock().entrada(t1, QStringLiteral("4"));
    salida(t1, 1); // the exit takes the next row id, not an entry number
    // Exit 1 gets the reference OT-9, so the query further down can tell its master from entry
    // 1's.
    referencia(1, 2, QStringLiteral("OT-9"));
    auto s = abre();
    // The editor opens in capture mode for type 1; one line of 2 T-1 at a cost of 10 with
    // reference NUEVA is accepted.
    ui().answerExecAs<frmCambiosMovim>([](frmCambiosMovim& e) {
        EXPECT_EQ(e.g_TipoMovim, 1);
        EXPECT_TRUE(e.esCaptura());
        GridPartidas& g = *e.grdDetalleMovim;
        g.capturaClave(0, QStringLiteral("T-1"), Fin::Enter);
        g.capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("2"), true);
        g.capturaNumero(0, QStringLiteral("COSTO"), QStringLiteral("10"), true);
        e.txtRef->setText(QStringLiteral("NUEVA"));
        return e.acepta(false) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    s->gClickBotton(0);
    s->runPendingCommand();
    // The new entry takes number 2, the next of its type, even though the exit took the row id
    // after entry 1.
    EXPECT_EQ(filas(*s), "1: 2:NUEVA");
    EXPECT_EQ(s->currentRowId(), 2) << "the list stands on the document saved";

    // Both first documents carry number 1: each is shown by its own type.
    s->muestraVista(frmPrincipalMovim::VistaSalidas);
    ASSERT_EQ(s->currentRowId(), 1);
    // The query opens the saved exit 1 in query mode with its own single line of 1 piece.
    ui().answerExecAs<frmCambiosMovim>([](frmCambiosMovim& e) {
        EXPECT_FALSE(e.esCaptura());
        EXPECT_EQ(e.g_strDocumento, QStringLiteral("1"));
        EXPECT_EQ(e.txtRef->text(), QStringLiteral("OT-9")) << "the exit's own master, not entry 1's";
        EXPECT_EQ(e.partidas().filas(), 1);
        EXPECT_EQ(e.partidas().valor(0, u"CANTIDAD").toDecimal(), Decimal4::fromInt(1)) << "the exit's line";
        EXPECT_TRUE(e.grdDetalleMovim->isColumnHidden(5));
        return int(QDialog::Accepted);
    });
    // Command 3 is the query of the current document.
    s->gClickBotton(3);
    s->runPendingCommand();
}

TEST_P(frmPrincipalMovimTest, QueryWithNothingChosenOpensNothingAndTheKardexCannotCapture)
{
    // With an empty database no row is current, so the query command is disabled.
    auto s = abre();
    EXPECT_FALSE(s->button(3)->isEnabled());
    s->gClickBotton(3);
    s->runPendingCommand(); // the scripted Ui fails the test if the editor opened

    s->muestraVista(frmPrincipalMovim::VistaKardex);
    // In the kardex view capture and command 5 stay disabled, and the cancel command is hidden.
    EXPECT_FALSE(s->button(0)->isEnabled());
    EXPECT_FALSE(s->button(5)->isEnabled());
    EXPECT_FALSE(s->button(2)->isVisibleTo(s.get()));
}

TEST_P(frmPrincipalMovimTest, TheKardexFollowsTheToolWithItsRunningBalanceAndOpensTheLineDocument)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    const qint64 t2 = stock().herramienta(QStringLiteral("T-2"));
    // T-1 gets entry 1 of 5 pieces, T-2 entry 2 of 1, then exit 1 takes 2 pieces of T-1 and entry
    // 3 adds 1, so T-1's balance runs 5, 5 − 2 = 3, 3 + 1 = 4.
    stock().entrada(t1, QStringLiteral("5"));
    stock().entrada(t2, QStringLiteral("1"));
    salida(t1, 2);
    stock().entrada(t1, QStringLiteral("1"));

    auto s = abre();
    s->muestraVista(frmPrincipalMovim::VistaKardex);
    EXPECT_TRUE(s->grdKardex->isVisibleTo(s.get()));
    EXPECT_EQ(filas(*s), "T-1 T-2");
    EXPECT_EQ(kardex(*s), "1/entrada in=5 out= =5 | 1/salida in= out=2 =3 | 3/entrada in=1 out= =4")
        << "a zero quantity shows empty";
    EXPECT_TRUE(s->lblKardex->text().contains(QStringLiteral("T-1")));
    // The current kardex line is the last one, row 2, which holds the latest balance.
    EXPECT_EQ(s->grdKardex->currentIndex().row(), 2) << "the latest balance is in view";

    // Choosing T-2 reloads the kardex with its single entry.
    s->grid()->setCurrentIndex(s->model().index(1, 0));
    EXPECT_EQ(kardex(*s), "2/entrada in=1 out= =1");

    // Query on a kardex line shows that line's document, of its type.
    s->grid()->setCurrentIndex(s->model().index(0, 0));
    s->grdKardex->setCurrentIndex(s->grdKardex->modelo().index(1, 0));
    ui().answerExecAs<frmCambiosMovim>([](frmCambiosMovim& e) {
        EXPECT_EQ(e.g_TipoMovim, 2);
        EXPECT_EQ(e.g_lngIDActivo, 1);
        EXPECT_EQ(e.partidas().valor(0, u"CANTIDAD").toDecimal(), Decimal4::fromInt(2));
        return int(QDialog::Accepted);
    });
    s->gClickBotton(3);
    s->runPendingCommand();
    // The kardex view's sort is stored under keys of its own, absent until the first sort and then
    // type 1 for descending.
    EXPECT_EQ(ajuste(QStringLiteral("HerrOrdenPor")), QStringLiteral("?"));
    s->ordenar(0, ListScreen::Descendente);
    EXPECT_EQ(filas(*s), "T-2 T-1");
    EXPECT_EQ(ajuste(QStringLiteral("HerrTipoOrden")), QStringLiteral("1"));
    EXPECT_EQ(ajuste(QStringLiteral("TipoOrden1")), QStringLiteral("?"))
        << "the documents' sort is untouched";

    // A refresh reads the lines of the same tool again.
    stock().salida(t1, QStringLiteral("4"));
    s->gRefreshData();
    // T-1 stays current after the sort, so the new exit of 4 becomes its fourth kardex line.
    EXPECT_EQ(s->kardex().recordCount(), 4);
}

// A kardex longer than its grid opens with its latest line, the balance now, in view, also when the kardex
// view is shown for the first time.
TEST_P(frmPrincipalMovimTest, AKardexLongerThanItsGridShowsItsLatestLine)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    // Thirty entries of one piece each, more lines than a grid of this height shows.
    for (int i = 0; i < 30; ++i)
        stock().entrada(t1, QStringLiteral("1"));
    auto s = abre();
    // Showing the screen at a fixed size gives the grid a real viewport, and running the event
    // loop lets pending layout and scroll work finish before the check.
    s->resize(900, 500);
    s->show();
    QApplication::processEvents();
    s->muestraVista(frmPrincipalMovim::VistaKardex);
    QApplication::processEvents();
    QApplication::processEvents();
    const GridDetalle& lineas = *s->grdKardex;
    // Row 29 is the thirtieth and last line.
    ASSERT_EQ(lineas.currentIndex().row(), 29);
    EXPECT_TRUE(lineas.viewport()->rect().contains(lineas.visualRect(lineas.currentIndex())))
        << "the last line is scrolled into view";
}

TEST_P(frmPrincipalMovimTest, AnExitIsCancelledOnlyWhenConfirmedAndNeverTheWriteOffOfAReturn)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    // After the entry of 5 and the exits of 2 and 1, the store holds 2; the exit of 1 gets number
    // 2 and is kept as the write-off.
    stock().entrada(t1, QStringLiteral("5"));
    salida(t1, 2);
    const qint64 baja = salida(t1, 1);
    // The second exit is the write-off of a return.
    const qint64 empleado = stock().empleado(QStringLiteral("Ana"));
    // The internal id of exit 2 is looked up by type and number, because the return master refers
    // to the movement by that id.
    const Value interna = db().scalar(
        QStringLiteral("SELECT ID_MASTERMOVIMIENTO FROM MovimientosMaster WHERE TIPO = 2 AND FOLIO = ?"),
        {baja}, ColumnType::Integer);
    // A return master with number 7 points at that exit as its write-off.
    db().execute(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS, "
                       "ID_MOVIMIENTO_BAJA, FOLIO) VALUES (2, ?, ?, 1, 4, ?, 7)"),
        {QDate::currentDate(), empleado, interna});

    auto s = abre();
    EXPECT_FALSE(s->button(2)->isVisibleTo(s.get())) << "entries are never cancelled";
    s->muestraVista(frmPrincipalMovim::VistaSalidas);
    ASSERT_TRUE(s->button(2)->isEnabled());

    // Declining the confirmation for exit 1 leaves the stock at 2.
    ui().answerMessage(MsgButton::No, QStringLiteral("cancelar la salida 1"));
    s->gClickBotton(2);
    s->runPendingCommand();
    EXPECT_EQ(stock().existencias(), "T-1 store=2 custody=0 total=2");

    // Two answers are queued: Yes to the confirmation, then Ok to a refusal that names return 7.
    ui().answerMessage(MsgButton::Yes).answerMessage(MsgButton::Ok, QStringLiteral("devolución 7"));
    // Sorting numbers descending puts exit 2, the write-off, in row 0.
    s->ordenar(0, ListScreen::Descendente);
    s->grid()->setCurrentIndex(s->model().index(0, 0));
    ASSERT_EQ(s->currentRowId(), baja);
    const std::string antes = stock().huella();
    s->gClickBotton(2);
    s->runPendingCommand();
    // The fingerprint of the whole stock is unchanged, so nothing was written for the refused
    // cancel.
    EXPECT_EQ(stock().huella(), antes);

    s->grid()->setCurrentIndex(s->model().index(1, 0));
    ASSERT_EQ(s->currentRowId(), 1);
    // Confirming the cancel of exit 1 puts its 2 pieces back, so the store goes from 2 to 4.
    ui().answerMessage(MsgButton::Yes);
    s->gClickBotton(2);
    s->runPendingCommand();
    EXPECT_EQ(stock().existencias(), "T-1 store=4 custody=0 total=4");
    // Only exit 2, without a reference, remains.
    EXPECT_EQ(filas(*s), "2:") << "the cancelled exit leaves the list";
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmPrincipalMovimTest);

} // namespace
