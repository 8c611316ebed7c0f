// The custody queries on a real crib, on both back ends: the document query of each tab with its header
// and lines, the store keeper's name kept for return receipts, the custody of one tool stepping through
// the stock query's tools, and the overdue clearance list rendered from its report file.
#include "CustodyByToolRequest.h"
#include "CustodyScreenFixture.h"
#include "CustodyScreens.h"
#include "RecordSetModel.h"
#include "ReportServices.h"
#include "clsDatosReporte.h"
#include "clsSrvResguardos.h"
#include "frmConsResgPorProducto.h"
#include "frmConsultResguardo.h"
#include "frmResguardoMain.h"
#include "modReportes.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Adds two helpers to the custody screen fixture. One flattens a model into strings so that a test
// can check how a row starts or ends without naming every column. The other runs a list-screen
// command the way a button click does.
class CustodyQueriesTest : public CustodyScreenTest
{
protected:
    // The cells of every row of `modelo`, joined by blanks.
    static QStringList filas(const RecordSetModel& modelo)
    {
        QStringList out;
        // Walks the rows, then the columns, through displayText, so the cells read as the grid
        // formats them; an empty model gives an empty list.
        for (int r = 0; r < modelo.rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < modelo.columnCount(); ++c)
                celdas << modelo.displayText(r, c);
            out << celdas.join(u' ');
        }
        return out;
    }
    static void ejecuta(ListScreen& s, int comando)
    {
        // The click is followed by runPendingCommand, so the command has run before ejecuta
        // returns and any dialog answer scripted beforehand is used up inside this call.
        s.gClickBotton(comando);
        s.runPendingCommand();
    }
};

// Opens the query from the list screen twice: once for R1 on the custody tab and once for D2 on
// the returns tab. Each answerExecAs callback checks the dialog in place of a user, so it must be
// registered before the command that opens the dialog.
TEST_P(CustodyQueriesTest, QueryShowsTheDocumentOfEachTabWithItsLines)
{
    const Escenario e = escenario();
    frmResguardoMain lista(context());
    lista.load();
    // The row is looked up by document number because the list's order is not fixed; a missing
    // document gives -1 and so an invalid index.
    lista.grid()->setCurrentIndex(
        lista.model().index(fila(lista.recordSet(), QStringLiteral("DOCUMENTO"), e.r1), 0));
    f->ui.answerExecAs<frmConsultResguardo>([&](frmConsultResguardo& q) {
        EXPECT_EQ(q.windowTitle(), QStringLiteral("Consultar Resguardo"));
        EXPECT_EQ(q.lblDocumento->text(), QString::number(e.r1));
        // The header date is hoy written with the dd/MM/yyyy pattern that the fixture puts in
        // FormatoFechaGen.
        EXPECT_EQ(q.lblFecha->text(), hoy.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(q.lblNombEmpl->text(), QStringLiteral("Ana"));
        EXPECT_EQ(q.lblCorreoElectronico->text(), QStringLiteral("ana@taller.mx"));
        EXPECT_EQ(q.lbEstatus->text(), QStringLiteral("Devolución parcial"));
        // key, description, serial, unit, handed over, returned, still held
        EXPECT_EQ(q.modelo().columnCount(), 7);
        EXPECT_EQ(filas(q.modelo()).size(), 1);
        EXPECT_TRUE(filas(q.modelo()).value(0).startsWith(QStringLiteral("T-1 ")));
        // R1 handed over 3 of T-1 and D1 brought 1 back, so the line ends with 3 handed over, 1
        // returned and 2 still held.
        EXPECT_TRUE(filas(q.modelo()).value(0).endsWith(QStringLiteral(" 3 1 2")));
        return QDialog::Accepted;
    });
    ejecuta(lista, frmResguardoMain::CmdConsultar);

    // After the switch the list shows the returns, so D2's row is looked up again in the new
    // record set.
    lista.muestraVista(frmResguardoMain::VistaDevoluciones);
    lista.grid()->setCurrentIndex(
        lista.model().index(fila(lista.recordSet(), QStringLiteral("DOCUMENTO"), e.d2), 0));
    f->ui.answerExecAs<frmConsultResguardo>([&](frmConsultResguardo& q) {
        EXPECT_EQ(q.windowTitle(), QStringLiteral("Consultar Devolución"));
        EXPECT_EQ(q.lbEstatus->text(), QStringLiteral("Devolución"));
        EXPECT_TRUE(q.lbEstatus->styleSheet().contains(QStringLiteral("#ff0000")));
        EXPECT_EQ(q.modelo().columnCount(), 6) << "returned quantity and the unit's state";
        EXPECT_EQ(filas(q.modelo()).size(), 1);
        // D2 returned one unit of T-1 against R3, so its single line ends with quantity 1 and then
        // the state text.
        EXPECT_TRUE(filas(q.modelo()).value(0).endsWith(QStringLiteral(" 1 Desgastado")));
        EXPECT_FALSE(q.cmdVerImagenEmp->isEnabled()) << "Ana has no picture";
        return QDialog::Accepted;
    });
    ejecuta(lista, frmResguardoMain::CmdConsultar);
}

// Checks the store keeper name setting. Opening the query fills the field from the setting, and
// printing a receipt saves the trimmed name. Printing with an empty field leaves the setting
// unset, so reading it falls back to its default, even when the print is cancelled.
TEST_P(CustodyQueriesTest, ReturnReceiptKeepsOrForgetsTheStoreKeeper)
{
    const Escenario e = escenario();
    const auto almacenista = [&] {
        return f->settings->read(0, QStringLiteral("Almacenista"), QStringLiteral("(nada)"));
    };
    f->settings->write(0, QStringLiteral("Almacenista"), QStringLiteral("Jorge Salas"));
    frmConsultResguardo q(context());
    // These fields are set before inicia, which reads them; movement type 2 with document D1
    // builds the return query that the receipt is printed from.
    q.g_nmTipoMov = 2;
    q.g_Documento = e.d1;
    q.g_FechaResguardo = hoy;
    q.g_EstatusResguardo = 4;
    q.inicia();
    EXPECT_EQ(q.txtNombreAlmacenista->text(), QStringLiteral("Jorge Salas"));

    const QString pdf = f->folders.path(QStringLiteral("recibo.pdf"));
    // The next print dialog answers with a PDF path, so the receipt is written into the test's
    // folder, and its size shows that it was rendered.
    f->ui.answerPrint({PrintTarget::PdfFile, pdf});
    q.txtNombreAlmacenista->setText(QStringLiteral("  Rosa Mena "));
    q.cmdImprimir->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The blanks around the typed name are removed before it is saved.
    EXPECT_EQ(almacenista(), QStringLiteral("Rosa Mena"));

    // The print is cancelled here, yet the cleared name is still saved.
    f->ui.answerPrint({PrintTarget::Cancel, {}});
    q.txtNombreAlmacenista->clear();
    q.cmdImprimir->click();
    EXPECT_EQ(almacenista(), QStringLiteral("(nada)"));
}

// The stock query hands its own tool record set to the custody-by-tool screen. That screen's next
// and previous buttons move the caller's current row: T-1 comes first with both of its custodies,
// then T-2 with none.
TEST_P(CustodyQueriesTest, CustodyOfAToolStepsThroughTheCallersTools)
{
    const Escenario e = escenario();
    // T-2 exists in the crib but none of it is lent, so stepping to it shows the empty notice.
    herramienta(QStringLiteral("T-2"));
    RecordSet herramientas({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                            {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                            {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                            {QStringLiteral("UNIDAD"), ColumnType::Text, 50},
                            {QStringLiteral("EXISTENCIAS_RESGUARDO"), ColumnType::Decimal, 0}});
    herramientas.appendRow({Value(idHerramienta(QStringLiteral("T-1"))), QStringLiteral("T-1"),
                            QStringLiteral("Taladro"), QStringLiteral("Pieza"), Decimal4::fromInt(4)});
    herramientas.appendRow({Value(idHerramienta(QStringLiteral("T-2"))), QStringLiteral("T-2"),
                            QStringLiteral("Pinzas"), QStringLiteral("Pieza"), Decimal4()});
    // The screen starts on the caller's current row, so the set must point at T-1.
    herramientas.moveFirst();
    // The request is opened through the registry, so the custody screens must be registered there
    // first.
    registerCustodyScreens(registry);

    f->ui.answerExecAs<frmConsResgPorProducto>([&](frmConsResgPorProducto& p) {
        EXPECT_EQ(p.lblClaveHerr->text(), QStringLiteral("T-1"));
        EXPECT_EQ(p.lblDescripcion->toolTip(), QStringLiteral("Taladro"));
        EXPECT_EQ(p.modelo().rowCount(), 2);
        const int r1 = fila(p.resguardos(), QStringLiteral("DOCUMENTO"), e.r1);
        const int r2 = fila(p.resguardos(), QStringLiteral("DOCUMENTO"), e.r2);
        EXPECT_EQ(p.modelo().displayText(r1, 2), QStringLiteral("Ana"));
        // Ana still holds 2 of R1's 3 units after D1 brought one back.
        EXPECT_EQ(p.modelo().displayText(r1, 3), QStringLiteral("2"));
        // R1's limit, two days after hoy, falls before the screens' today, which is five days
        // after hoy, so its cell is painted red; R2 has no limit and gets no foreground color.
        EXPECT_EQ(p.modelo().data(p.modelo().index(r1, 4), Qt::ForegroundRole).value<QColor>(),
                  QColor(255, 0, 0));
        EXPECT_FALSE(p.modelo().data(p.modelo().index(r2, 4), Qt::ForegroundRole).isValid());
        // cmdMove[0] steps back, and it is disabled on the first tool.
        EXPECT_FALSE(p.cmdMove[0]->isEnabled());
        EXPECT_FALSE(p.lblNoHayResguardos->isVisibleTo(&p));

        // Mail and print act on the selected custody, so R2's row, held by Luis, is selected
        // before both clicks; the mail link and the report are checked after the dialog closes.
        p.TDBGridResg->selectRow(r2);
        p.cmdEnviaCorreo->click();
        p.cmdImprimir->click();

        p.cmdMove[1]->click();
        EXPECT_EQ(p.lblClaveHerr->text(), QStringLiteral("T-2"));
        EXPECT_TRUE(p.lblNoHayResguardos->isVisibleTo(&p));
        EXPECT_FALSE(p.cmdImprimir->isEnabled());
        EXPECT_FALSE(p.cmdEnviaCorreo->isEnabled());
        EXPECT_FALSE(p.cmdMove[1]->isEnabled()) << "the last tool";
        // A click on a disabled button does nothing, so the screen stays on T-2.
        p.cmdMove[1]->click();
        EXPECT_EQ(p.lblClaveHerr->text(), QStringLiteral("T-2"));
        return QDialog::Accepted;
    });
    CustodyByToolRequest consulta{context(), herramientas};
    EXPECT_TRUE(registry.open(consulta));
    EXPECT_EQ(herramientas.value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("T-2"))
        << "the caller's row moved";
    ASSERT_EQ(f->ui.openedUrls().size(), 1);
    EXPECT_TRUE(f->ui.openedUrls()[0].toString().startsWith(QStringLiteral("mailto:luis@taller.mx")));
    ASSERT_EQ(host.impresiones.size(), 1);
    EXPECT_EQ(host.impresiones[0].tipo, 15);
    // The report receives T-1's key, description and unit, the tool shown when print was clicked,
    // before the move to T-2.
    EXPECT_EQ(host.impresiones[0].parametros,
              (QList<Value>{QStringLiteral("T-1"), QStringLiteral("Taladro"), QStringLiteral("Pieza")}));
}

// Prints the overdue list through the report layer to a PDF. The rows come from
// ObtenLineasVencidas as of manana.
TEST_P(CustodyQueriesTest, ClearanceListRendersFromItsReportFile)
{
    escenario();
    clsSrvResguardos srv(db());
    const RecordSet vencidos = srv.ObtenLineasVencidas(manana, QString());
    // R3's limit has also passed by manana, but all of it came back, so only R1's line is listed.
    ASSERT_EQ(vencidos.recordCount(), 1);
    const QString pdf = f->folders.path(QStringLiteral("vencidos.pdf"));
    f->ui.answerPrint({PrintTarget::PdfFile, pdf});
    const ReportServices servicios{f->state, db(), f->catalog, f->ui};
    // The overdue rows are passed in directly, and the only check on the rendered layout is that
    // the PDF is not empty.
    EXPECT_TRUE(modReportes::ImprimeReporte(servicios, clsDatosReporte::ReporteVencidos, &vencidos, false, 0,
                                            {}, {}, {}, {QStringLiteral("18/12/2026")}));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Each test of the class runs once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(CustodyQueriesTest);

} // namespace
