// The movement editor on both back ends: an entry with serial numbers and costs, an exit refused for
// stock (by the screen, then by the library after another workstation took the stock) and then accepted,
// the date bounds and message 741, the checks that name their line, and a saved document in query.

#include "frmCambiosMovim.h"
#include "MovimientosFixture.h"
#include "clsSrvMovimientos.h"
#include "frmSeriesIniciales.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Fin = GridPartidas::Fin;

class frmCambiosMovimTest : public MovimientosFixture
{
protected:
    // The type, process and document are assigned before `inicia()`; type 1 opens an entry titled
    // "Agregar entrada", type 2 an exit, and process 3 with a document opens it for query.
    std::unique_ptr<frmCambiosMovim> abre(int tipo, int proceso = 0, qint64 documento = 0)
    {
        auto e = std::make_unique<frmCambiosMovim>(context());
        e->g_TipoMovGenerico = e->g_TipoMovim = tipo;
        e->g_TipoProceso = proceso;
        e->g_lngIDActivo = documento;
        e->inicia();
        return e;
    }
    // Puts `clave` on the blank line with `cantidad` (and `costo` on entries), as typed with Enter.
    static void linea(frmCambiosMovim& e, const QString& clave, const QString& cantidad,
                      const QString& costo = {})
    {
        GridPartidas& g = *e.grdDetalleMovim;
        // The last row is always the blank line (shown with the `indicacion()` marker), where a
        // new key is typed.
        const int fila = e.partidas().filas() - 1;
        g.capturaClave(fila, clave, Fin::Enter);
        g.capturaNumero(fila, QStringLiteral("CANTIDAD"), cantidad, true);
        if (!costo.isEmpty()) g.capturaNumero(fila, QStringLiteral("COSTO"), costo, true);
    }
    // The serial screen of the next quantity types these numbers.
    void seriesTecleadas(const QStringList& numeros)
    {
        // Answers the next exec of frmSeriesIniciales; it checks the screen offered one row per
        // number before typing them.
        ui().answerExecAs<frmSeriesIniciales>([numeros](frmSeriesIniciales& s) {
            EXPECT_EQ(s.g_TipoProceso, 1);
            EXPECT_EQ(s.filas()->recordCount(), numeros.size());
            for (int i = 0; i < numeros.size(); ++i)
                s.escribeSerie(i, numeros.at(i));
            return int(QDialog::Accepted);
        });
    }
    // Renders each row as "partida:key x quantity", e.g. "1:T-1x3".
    static std::string lineas(frmCambiosMovim& e)
    {
        QStringList out;
        PartidasDocumento& p = e.partidas();
        for (int fila = 0; fila < p.filas(); ++fila)
            out << p.valor(fila, u"PARTIDA").toString() + u':' +
                       p.valor(fila, u"CLAVE_HERRAMIENTA").toString() + u'x' +
                       p.valor(fila, u"CANTIDAD").toDecimal().toPlainString();
        return out.join(u' ').toStdString();
    }
};

TEST_P(frmCambiosMovimTest, AnEntryWithSerialNumbersAndCostsIsSavedWhole)
{
    stock().herramienta(QStringLiteral("T-1"));
    stock().herramienta(QStringLiteral("S-1"), true);
    auto e = abre(1);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Agregar entrada"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("3"), QStringLiteral("12.5"));
    seriesTecleadas({QStringLiteral("A-1"), QStringLiteral("A-2")});
    // The lowercase "s-1" still resolves to S-1, as the saved stock shows; the total is 3×12.5 +
    // 2×100 = 237.5.
    linea(*e, QStringLiteral("s-1"), QStringLiteral("2"), QStringLiteral("100"));
    EXPECT_EQ(e->total(), *Decimal4::parse(u"237.5"));

    ASSERT_TRUE(e->acepta(false));
    EXPECT_TRUE(e->g_HuboCambios);
    EXPECT_GT(e->g_lngIDActivo, 0);
    EXPECT_EQ(stock().existencias(), "T-1 store=3 custody=0 total=3 | S-1 store=2 custody=0 total=2");
    EXPECT_EQ(stock().unidades(), "A-1=store A-2=store");
    clsSrvMovimientos movimientos(db());
    RecordSet master = movimientos.ObtenMovimientos({}, 1);
    ASSERT_EQ(master.recordCount(), 1);
    EXPECT_EQ(master.value(u"MONTO").toDecimal(), *Decimal4::parse(u"237.5"));
}

TEST_P(frmCambiosMovimTest, AnExitOverTheStockIsRefusedByTheScreenAndByTheLibraryThenAccepted)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    stock().entrada(t1, QStringLiteral("3"));
    auto e = abre(2);
    EXPECT_FALSE(e->grdDetalleMovim->isColumnHidden(3));
    EXPECT_TRUE(e->grdDetalleMovim->isColumnHidden(5)) << "exits capture no cost";
    // Asking for 4 with 3 in stock shows a message naming the stock, and the screen sets the
    // quantity back to 0.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("existencia"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("4"));
    EXPECT_EQ(lineas(*e), "1:T-1x0 *:" + e->partidas().indicacion().toStdString() + "x0")
        << "705 puts the quantity back to 0";
    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("3"), true);

    // Another workstation takes one unit meanwhile: the library refuses, nothing is written, the
    // document stays as it was.
    {
        // A second connection takes 1 piece, leaving 2 while the screen still asks for 3; the save
        // fails without writing, the fingerprint stays equal and the lines keep the 3, so lowering
        // to 2 is then accepted and empties the store.
        auto otra = openAgain();
        StockFixture(*otra).salida(t1, QStringLiteral("1"));
    }
    const std::string antes = stock().huella();
    ui().answerMessage(MsgButton::Ok);
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(stock().huella(), antes);
    EXPECT_FALSE(e->g_HuboCambios);
    EXPECT_EQ(lineas(*e), "1:T-1x3 *:" + e->partidas().indicacion().toStdString() + "x0");

    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("2"), true);
    ASSERT_TRUE(e->acepta(false));
    EXPECT_EQ(stock().existencias(), "T-1 store=0 custody=0 total=0");
}

TEST_P(frmCambiosMovimTest, TheDateIsBoundedByTheLatestDocumentAndTodayWith741WhenTodayIsBehind)
{
    const QDate hoy = QDate::currentDate();
    stock().entrada(stock().herramienta(QStringLiteral("T-1")), QStringLiteral("1"));
    // The entry just saved lies after the workstation's today, 5 days back, so the range collapses
    // to that day, the flag is set and an information message opens.
    f->state.today = hoy.addDays(-5);
    ui().answerMessage(MsgButton::Ok, QStringLiteral("anterior"));
    auto atrasado = abre(1);
    EXPECT_EQ(atrasado->rango(),
              (ReglasMovimiento::RangoFecha{hoy.addDays(-5), hoy.addDays(-5), hoy.addDays(-5), true}));
    EXPECT_EQ(atrasado->cbodFechaMov->minimumDate(), atrasado->cbodFechaMov->maximumDate());
    EXPECT_EQ(ui().messageStyles().value(0) & MsgStyle::IconMask, MsgStyle::Information);

    // With today 2 days ahead, the range runs from the latest document to it and the date starts
    // at today; QDateEdit clamps an earlier date to the minimum.
    f->state.today = hoy.addDays(2);
    auto adelantado = abre(1);
    EXPECT_EQ(adelantado->cbodFechaMov->minimumDate(), hoy);
    EXPECT_EQ(adelantado->cbodFechaMov->maximumDate(), hoy.addDays(2));
    EXPECT_EQ(adelantado->cbodFechaMov->date(), hoy.addDays(2));
    adelantado->cbodFechaMov->setDate(hoy.addDays(-1));
    EXPECT_EQ(adelantado->cbodFechaMov->date(), hoy) << "a date before the earliest cannot be chosen";
}

TEST_P(frmCambiosMovimTest, EveryFailingSerialLineIsNamedAndNothingIsSaved)
{
    stock().herramienta(QStringLiteral("S-1"), true);
    stock().herramienta(QStringLiteral("S-2"), true);
    stock().herramienta(QStringLiteral("T-1"));
    auto e = abre(1);
    seriesTecleadas({QStringLiteral("A-1"), QStringLiteral("a-1")});
    linea(*e, QStringLiteral("S-1"), QStringLiteral("2"));
    seriesTecleadas({QStringLiteral(" ")});
    linea(*e, QStringLiteral("S-2"), QStringLiteral("1"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("1"));
    const std::string antes = stock().huella();
    ui().answerMessage(MsgButton::Ok, QStringLiteral("no son válidos"))
        .answerMessage(MsgButton::Ok, QStringLiteral("partida 2"));
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(stock().huella(), antes);

    // The checks before the serial numbers stop at the first line.
    e->grdDetalleMovim->capturaNumero(2, QStringLiteral("CANTIDAD"), QStringLiteral("0"), false);
    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("COSTO"), QStringLiteral("-1"), false);
    ui().answerMessage(MsgButton::Ok, QStringLiteral("costo de la partida 1"));
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(e->grdDetalleMovim->filaActual(), 0);

    // Deleting a line drops its serial rows too.
    e->grdDetalleMovim->irA(0, QStringLiteral("CLAVE_HERRAMIENTA"));
    ui().answerMessage(MsgButton::Yes);
    e->grdDetalleMovim->borraPartida();
    EXPECT_EQ(ReglasMovimiento::cuentaSeries(e->series(), 1, false), 0);
    EXPECT_EQ(e->series().recordCount(), 1);
}

TEST_P(frmCambiosMovimTest, AddNewSavesAndStartsTheNextDocumentWithTheLastConcept)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    auto e = abre(1);
    ASSERT_GE(e->cboTipoMov->count(), 2);
    // The second concept is picked so a later fresh screen can be seen to preselect it.
    e->cboTipoMov->setCurrentIndex(1);
    const qint64 concepto = e->conceptoElegido();
    e->txtRef->setText(QStringLiteral("FAC-1"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("2"), QStringLiteral("5"));
    // Saving with `true` starts a blank document on the same screen; the line typed next is never
    // saved, so Cancel keeps the first id and the store holds only its 2.
    ASSERT_TRUE(e->acepta(true));
    const qint64 primero = e->g_lngIDActivo;
    EXPECT_EQ(e->txtRef->text(), QString());
    EXPECT_EQ(e->partidas().filas(), 1) << "a new document with only the blank line";
    EXPECT_EQ(e->herramientas().recordCount(), 1);
    linea(*e, QStringLiteral("T-1"), QStringLiteral("1"), QStringLiteral("5"));
    e->cancela();
    EXPECT_EQ(e->g_lngIDActivo, primero) << "Cancel returns the last document saved";
    EXPECT_EQ(stock().existencias(), "T-1 store=2 custody=0 total=2");

    auto otra = abre(1);
    EXPECT_EQ(otra->conceptoElegido(), concepto);

    // The saved document in query: read only, its lines, its print.
    auto q = abre(1, 3, primero);
    EXPECT_FALSE(q->txtRef->isEnabled());
    EXPECT_EQ(q->txtRef->text(), QStringLiteral("FAC-1"));
    EXPECT_EQ(lineas(*q), "1:T-1x2");
    EXPECT_TRUE(q->grdDetalleMovim->soloLectura());
    EXPECT_FALSE(q->cmdAceptar->isVisibleTo(q.get()));
    // The print dialog is answered with Cancel, so printing stops there.
    ui().answerPrint({PrintTarget::Cancel, {}});
    q->imprime();
    Q_UNUSED(t1);
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmCambiosMovimTest);

} // namespace
