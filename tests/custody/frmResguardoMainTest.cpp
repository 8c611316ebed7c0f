// The custody list on a real crib, on both back ends: both tabs with their statuses and hidden columns,
// the overdue colouring and the overdue tab on a later "today", cancellations refused and allowed, the
// filter of each tab kept apart, the new command through its requests, printing, notes and mail.
#include "frmResguardoMain.h"
#include "CustodyRequests.h"
#include "CustodyScreenFixture.h"
#include "clsDatosReporte.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

namespace {

// Fixture for the custody list on the escenario() crib. Helpers open the screen, make a document
// current, run a command and read rows and colours.
class frmResguardoMainTest : public CustodyScreenTest
{
protected:
    std::unique_ptr<frmResguardoMain> abre()
    {
        auto s = std::make_unique<frmResguardoMain>(context());
        // load fills the list before the test looks at it.
        s->load();
        return s;
    }
    static void alDocumento(ListScreen& s, qint64 documento)
    {
        // Finds the row whose DOCUMENTO matches and makes it the grid's current row. A missing
        // document fails the test.
        const int r = fila(s.recordSet(), QStringLiteral("DOCUMENTO"), documento);
        ASSERT_GE(r, 0) << "no row " << documento;
        s.grid()->setCurrentIndex(s.model().index(r, 0));
    }
    static void ejecuta(ListScreen& s, int comando)
    {
        // Clicks the command, then runs what the click left pending, so its effects can be checked
        // at once.
        s.gClickBotton(comando);
        s.runPendingCommand();
    }
    // "number:status text" of every row, in the grid's order.
    static QStringList documentos(ListScreen& s)
    {
        QStringList out;
        for (int r = 0; r < s.model().rowCount(); ++r)
            out << s.model().displayText(r, 0) + u':' + s.model().displayText(r, 6);
        return out;
    }
    static bool rojo(ListScreen& s, int row, int column)
    {
        // True only for pure red text in that cell.
        return s.model().data(s.model().index(row, column), Qt::ForegroundRole).value<QColor>() ==
               QColor(255, 0, 0);
    }
};

TEST_P(frmResguardoMainTest, BothTabsListTheirDocumentsWithStatusTextsAndColumns)
{
    const Escenario e = escenario();
    auto s = abre();
    // Opening the list sets the current module to 9.
    EXPECT_EQ(f->state.currentModule, 9);
    // Three tabs are shown: custody documents, returns and overdue lines.
    EXPECT_EQ(s->pestanas()->count(), 3);
    // Until the user picks an order the newest documents come first, the first of them current.
    EXPECT_EQ(documentos(*s),
              (QStringList{QStringLiteral("%1:Devuelto").arg(e.r3), QStringLiteral("%1:Vigente").arg(e.r2),
                           QStringLiteral("%1:Devolución parcial").arg(e.r1)}));
    EXPECT_EQ(s->grid()->currentIndex().row(), 0);
    EXPECT_EQ(s->grid()->horizontalHeader()->sortIndicatorSection(), 1) << "date";
    EXPECT_EQ(s->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The status bar shows the row count.
    EXPECT_EQ(s->statusPanel(1)->text(), QStringLiteral("Documentos: 3"));
    EXPECT_EQ(host.estado, QStringLiteral("Resguardos"));
    EXPECT_FALSE(s->grid()->isColumnHidden(2));
    EXPECT_FALSE(s->grid()->isColumnHidden(4));

    // Changing the tab by hand changes the view, the rows and the title.
    s->pestanas()->setCurrentIndex(frmResguardoMain::VistaDevoluciones);
    EXPECT_EQ(s->vista(), frmResguardoMain::VistaDevoluciones);
    EXPECT_EQ(documentos(*s), (QStringList{QStringLiteral("%1:Devolución").arg(e.d2),
                                           QStringLiteral("%1:Devolución").arg(e.d1)}));
    EXPECT_EQ(host.estado, QStringLiteral("Devoluciones"));
    EXPECT_TRUE(s->grid()->isColumnHidden(2)) << "reference";
    EXPECT_TRUE(s->grid()->isColumnHidden(4)) << "limit date";

    // muestraVista also moves the tab bar, so both ways stay in step.
    s->muestraVista(frmResguardoMain::VistaResguardos);
    EXPECT_FALSE(s->grid()->isColumnHidden(2));
    EXPECT_EQ(s->pestanas()->currentIndex(), frmResguardoMain::VistaResguardos);
}

TEST_P(frmResguardoMainTest, OnlyTheOverdueOpenDocumentShowsItsLimitDateInRed)
{
    const Escenario e = escenario();
    struct Case
    {
        QDate hoy;
        bool r1, r3;
        QString cuenta; // the status bar's count; empty when hidden
    };
    // On the hoy+2 day R1 is due but not late, and one day later it is overdue, so R1's limit
    // falls two days after hoy. R3 stays black because everything on it came back.
    const Case cases[] = {
        {hoy, false, false, {}},                                                 // nothing due yet
        {hoy.addDays(2), false, false, {}},                                      // due today is not late
        {hoy.addDays(3), true, false, QStringLiteral("Resguardos vencidos: 1")}, // R3 is all back
    };
    for (const Case& c : cases) {
        f->state.today = c.hoy;
        auto s = abre();
        const RecordSet& rs = s->recordSet();
        // Column 4 is the limit date, and the message names the day under test.
        EXPECT_EQ(rojo(*s, fila(rs, QStringLiteral("DOCUMENTO"), e.r1), 4), c.r1)
            << c.hoy.toString().toStdString();
        EXPECT_EQ(rojo(*s, fila(rs, QStringLiteral("DOCUMENTO"), e.r3), 4), c.r3);
        EXPECT_FALSE(rojo(*s, fila(rs, QStringLiteral("DOCUMENTO"), e.r2), 4)) << "no limit date";
        EXPECT_FALSE(rojo(*s, fila(rs, QStringLiteral("DOCUMENTO"), e.r1), 3)) << "only the limit date";
        // The overdue label shows only when something is overdue.
        EXPECT_EQ(s->etiquetaVencidos()->isVisibleTo(s.get()), !c.cuenta.isEmpty());
        if (!c.cuenta.isEmpty()) {
            EXPECT_EQ(s->etiquetaVencidos()->text(), c.cuenta);
        }
    }
}

TEST_P(frmResguardoMainTest, OverdueTabListsWhatEachEmployeeStillHoldsWithDaysLate)
{
    const Escenario e = escenario();
    // Luis gets a new document dated and due on hoy, which the fixture's day makes 5 days late.
    resguardo(QStringLiteral("Luis"), {{QStringLiteral("T-1"), Decimal4::fromInt(1), {}}}, hoy, hoy);
    auto s = abre();
    s->muestraVista(frmResguardoMain::VistaVencidos);
    QStringList lineas;
    // Columns 0, 2, 5 and 8 are read: employee, document, days late and quantity still held.
    for (int r = 0; r < s->model().rowCount(); ++r)
        lineas << QStringList{s->model().displayText(r, 0), s->model().displayText(r, 2),
                              s->model().displayText(r, 5), s->model().displayText(r, 8)}
                      .join(u' ');
    // Ana's R1 still holds 2 and is 3 days late; R3 is all back; Luis's new document is 5 days late.
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("Ana %1 3 2").arg(e.r1),
                                   QStringLiteral("Luis %1 5 1").arg(e.r3 + 1)}));
    EXPECT_TRUE(rojo(*s, 0, 4));
    EXPECT_FALSE(s->button(frmResguardoMain::CmdCancelar)->isEnabled()) << "lines are not cancelled here";
    EXPECT_EQ(s->etiquetaVencidos()->text(), QStringLiteral("Resguardos vencidos: 2"));

    // Printing this tab sends the overdue report with both rows and a single date parameter in
    // dd/MM/yyyy form.
    ejecuta(*s, frmResguardoMain::CmdImprimir);
    ASSERT_EQ(host.impresiones.size(), 1);
    EXPECT_EQ(host.impresiones[0].tipo, clsDatosReporte::ReporteVencidos);
    EXPECT_EQ(host.impresiones[0].filas, 2);
    EXPECT_EQ(host.impresiones[0].parametros,
              (QList<Value>{Value(manana.toString(QStringLiteral("dd/MM/yyyy")))}));

    f->ui.answerMessage(MsgButton::Ok);
    // A filter the lines cannot take empties the list rather than keeping the old rows.
    s->aplicaFiltroNuevo({}, QStringLiteral("CLAVE_HERRAMIENTA = 'T-1' AND ID_USUARIO > 4"));
    EXPECT_EQ(s->recordSet().recordCount(), 0) << "a field the lines cannot be filtered on is refused";
    // Dates in a filter go between # signs in ISO form, and only Luis's line is due before the day
    // after hoy.
    s->aplicaFiltroNuevo({}, QStringLiteral("EMPLEADO = 'Luis' AND FECHA_LIMITE < #") +
                                 hoy.addDays(1).toString(Qt::ISODate) + u'#');
    EXPECT_EQ(s->recordSet().recordCount(), 1);
}

// The status bar's count is kept between reloads, but never past a save or a change of day.
TEST_P(frmResguardoMainTest, TheOverdueCountFollowsNewDocumentsAndTheDay)
{
    escenario();
    auto s = abre();
    // One document is overdue in the scenario.
    EXPECT_EQ(s->etiquetaVencidos()->text(), QStringLiteral("Resguardos vencidos: 1"));
    s->aplicaFiltroNuevo({}, QStringLiteral("EMPLEADO = 'Ana'"));
    EXPECT_EQ(s->etiquetaVencidos()->text(), QStringLiteral("Resguardos vencidos: 1")) << "a filter";

    // Luis's new document is already overdue, and the refresh counts it.
    resguardo(QStringLiteral("Luis"), {{QStringLiteral("T-1"), Decimal4::fromInt(1), {}}}, hoy, hoy);
    s->gRefreshData();
    EXPECT_EQ(s->etiquetaVencidos()->text(), QStringLiteral("Resguardos vencidos: 2")) << "a new document";

    // Back on hoy nothing is late, so after the refresh the label hides.
    f->state.today = hoy;
    s->gRefreshData();
    EXPECT_FALSE(s->etiquetaVencidos()->isVisibleTo(s.get())) << "back to a day when nothing was late";
}

TEST_P(frmResguardoMainTest, CancellationsAskFirstAndShowTheLibraryRefusalPlainly)
{
    const Escenario e = escenario();
    auto s = abre();

    // R2 has nothing returned against it.
    alDocumento(*s, e.r2);
    f->ui.answerMessage(MsgButton::No, QString::number(e.r2));
    ejecuta(*s, frmResguardoMain::CmdCancelar);
    EXPECT_EQ(s->recordSet().recordCount(), 3) << "no: nothing happens";

    alDocumento(*s, e.r1);
    // After Yes, the library's refusal is shown plainly, because R1 has returns against it.
    f->ui.answerMessage(MsgButton::Yes).answerMessage(MsgButton::Ok, QStringLiteral("ya se devolvieron"));
    ejecuta(*s, frmResguardoMain::CmdCancelar);
    EXPECT_EQ(s->recordSet().recordCount(), 3) << "returns came back against it";

    alDocumento(*s, e.r2);
    // R2 has no returns, so Yes cancels it and it leaves the list.
    f->ui.answerMessage(MsgButton::Yes);
    ejecuta(*s, frmResguardoMain::CmdCancelar);
    EXPECT_EQ(fila(s->recordSet(), QStringLiteral("DOCUMENTO"), e.r2), -1);
    EXPECT_EQ(documentos(*s).size(), 2);

    // Cancelling the return puts R1 back to "nothing returned"; then R1 itself may go.
    s->muestraVista(frmResguardoMain::VistaDevoluciones);
    alDocumento(*s, e.d1);
    f->ui.answerMessage(MsgButton::Yes);
    ejecuta(*s, frmResguardoMain::CmdCancelar);
    EXPECT_EQ(documentos(*s), (QStringList{QStringLiteral("%1:Devolución").arg(e.d2)}));
    s->muestraVista(frmResguardoMain::VistaResguardos);
    // R1's status is back to "Vigente".
    EXPECT_EQ(s->model().displayText(fila(s->recordSet(), QStringLiteral("DOCUMENTO"), e.r1), 6),
              QStringLiteral("Vigente"));
    EXPECT_EQ(documentos(*s).size(), 2);
    // verifica finds no inconsistency in the crib after the cancellations.
    EXPECT_EQ(verifica(), "");
}

TEST_P(frmResguardoMainTest, EachTabKeepsItsOwnFilterAndCurrentDocument)
{
    const Escenario e = escenario();
    {
        auto s = abre();
        // The first text is what the user sees of the filter, and the second is the condition
        // applied.
        s->aplicaFiltroNuevo(QStringLiteral("Empleado = Luis"), QStringLiteral("EMPLEADO = 'Luis'"));
        EXPECT_EQ(documentos(*s), (QStringList{QStringLiteral("%1:Vigente").arg(e.r2)}));
        s->muestraVista(frmResguardoMain::VistaDevoluciones);
        EXPECT_EQ(s->recordSet().recordCount(), 2) << "the returns tab has no filter";
        EXPECT_FALSE(s->filterOn());
        // The returns tab's current document is moved to d2 before switching away.
        alDocumento(*s, e.d2);
        s->muestraVista(frmResguardoMain::VistaResguardos);
        EXPECT_EQ(documentos(*s), (QStringList{QStringLiteral("%1:Vigente").arg(e.r2)}));
        EXPECT_TRUE(s->filterOn());
        s->muestraVista(frmResguardoMain::VistaDevoluciones);
        EXPECT_EQ(s->currentRowId(), e.d2) << "the tab's current document comes back";
        // unload writes each tab's filter to the settings of module 9.
        s->unload();
    }
    const auto leido = [&](const char* clave) {
        return f->settings->read(9, QString::fromLatin1(clave), QString(), modCfgAplicacion::ScreenForm);
    };
    EXPECT_EQ(leido("FiltroActivoSQLResg"), QStringLiteral("EMPLEADO = 'Luis'"));
    // "-1" records the custody tab's filter as on, and "0" records the returns tab's as off.
    EXPECT_EQ(leido("FiltroActivoResg"), QStringLiteral("-1"));
    EXPECT_EQ(leido("FiltroActivoDev"), QStringLiteral("0"));
    auto s = abre();
    EXPECT_EQ(s->recordSet().recordCount(), 1) << "the saved filter is back on the next opening";
}

TEST_P(frmResguardoMainTest, SortTextsFollowTheColumnsTieBreaks)
{
    escenario();
    auto s = abre();
    // Each column sorts on its own field and breaks ties with the document number, with the
    // employee column adding the date. The direction is repeated on every key.
    const struct
    {
        int column, direction;
        const char* texto;
    } cases[] = {
        {0, ListScreen::Ascendente, "DOCUMENTO ASC, FECHA ASC"},
        {1, ListScreen::Descendente, "FECHA DESC, DOCUMENTO DESC"},
        {3, ListScreen::Ascendente, "EMPLEADO ASC, DOCUMENTO ASC, FECHA ASC"},
        {4, ListScreen::Descendente, "FECHA_LIMITE DESC, DOCUMENTO DESC"},
    };
    for (const auto& c : cases) {
        s->ordenar(c.column, c.direction);
        EXPECT_EQ(s->recordSet().sort(), QString::fromLatin1(c.texto));
    }
    // Employee descending puts Luis before Ana.
    s->ordenar(3, ListScreen::Descendente);
    EXPECT_EQ(s->model().displayText(0, 3), QStringLiteral("Luis"));
}

TEST_P(frmResguardoMainTest, NewOpensTheEditorOfTheTabAndSelectsTheSavedDocument)
{
    const Escenario e = escenario();
    QStringList pedidos;
    // The custody request is answered by saving a document for Luis and reporting it, and the
    // request's address is recorded.
    registry.addDialog<CustodyCaptureRequest>([&](CustodyCaptureRequest& r) {
        pedidos << QStringLiteral("resguardo ") + r.correoElectronico;
        r.huboCambios = true;
        r.idActivo = resguardo(QStringLiteral("Luis"), {{QStringLiteral("T-1"), Decimal4::fromInt(1), {}}});
    });
    // The return request only records its date and reports nothing saved.
    registry.addDialog<ReturnCaptureRequest>([&](ReturnCaptureRequest& r) {
        pedidos << QStringLiteral("devolución ") + r.fechaResguardo.toString(Qt::ISODate);
    });
    auto s = abre();
    alDocumento(*s, e.r2);
    // With Luis's R2 current, the request gets Luis's address. The saved document is then loaded
    // and made current.
    ejecuta(*s, frmResguardoMain::CmdNuevo);
    EXPECT_EQ(s->recordSet().recordCount(), 4);
    EXPECT_EQ(s->currentRowId(), e.r3 + 1);
    s->muestraVista(frmResguardoMain::VistaDevoluciones);
    // The returns tab's New sends the return request, carrying manana as its date.
    ejecuta(*s, frmResguardoMain::CmdNuevo);
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("resguardo luis@taller.mx"),
                                    QStringLiteral("devolución ") + manana.toString(Qt::ISODate)}));
    EXPECT_EQ(s->recordSet().recordCount(), 2) << "nothing saved: not reloaded into anything else";
}

TEST_P(frmResguardoMainTest, PrintNotesAndMailActOnTheTabAndRow)
{
    const Escenario e = escenario();
    // R2 gets a note, and Luis gets an address with no @.
    db().execute(
        QStringLiteral(
            "UPDATE ResguardosMaster SET OBSERVACION = 'Para la obra 7' WHERE TIPO = 1 AND FOLIO = ?"),
        {e.r2});
    db().execute(QStringLiteral("UPDATE CatHerrEmpleados SET CORREO_ELECTRONICO = ? WHERE NOMBRE = 'Luis'"),
                 {QStringLiteral("luis.taller.mx")});
    auto s = abre();
    ejecuta(*s, frmResguardoMain::CmdImprimir);
    s->muestraVista(frmResguardoMain::VistaDevoluciones);
    ejecuta(*s, frmResguardoMain::CmdImprimir);
    ASSERT_EQ(host.impresiones.size(), 2);
    // The custody tab prints report 11, with its filter formula as the only parameter, and that
    // formula includes the status text.
    EXPECT_EQ(host.impresiones[0].tipo, 11);
    ASSERT_EQ(host.impresiones[0].parametros.size(), 1);
    EXPECT_TRUE(
        host.impresiones[0].parametros[0].toString().contains(QStringLiteral("'Devolución parcial'")));
    // The returns tab prints report 17, and its fifth parameter is the same formula.
    EXPECT_EQ(host.impresiones[1].tipo, 17);
    ASSERT_EQ(host.impresiones[1].parametros.size(), 5) << "the formula goes fifth";
    EXPECT_EQ(host.impresiones[1].parametros[4], host.impresiones[0].parametros[0]);

    s->muestraVista(frmResguardoMain::VistaResguardos);
    alDocumento(*s, e.r2);
    // R2's note shows as an icon in column 5.
    EXPECT_TRUE(
        s->model().data(s->model().index(s->grid()->currentIndex().row(), 5), Qt::DecorationRole).isValid());
    ejecuta(*s, frmResguardoMain::CmdNotas);
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("notas:Para la obra 7:1")});

    // Mailing Luis is refused because his address has no @.
    f->ui.answerMessage(MsgButton::Ok, QStringLiteral("arroba"));
    ejecuta(*s, frmResguardoMain::CmdCorreo);
    alDocumento(*s, e.r1);
    // Ana's address opens a mailto link with the subject.
    ejecuta(*s, frmResguardoMain::CmdCorreo);
    // With Ana's address removed and the list refreshed, mailing her is refused.
    db().execute(
        QStringLiteral("UPDATE CatHerrEmpleados SET CORREO_ELECTRONICO = NULL WHERE NOMBRE = 'Ana'"));
    s->gRefreshData();
    alDocumento(*s, e.r1);
    f->ui.answerMessage(MsgButton::Ok, QStringLiteral("no tiene dirección"));
    ejecuta(*s, frmResguardoMain::CmdCorreo);
    // Of the three mail attempts, only Ana's first opened a link.
    ASSERT_EQ(f->ui.openedUrls().size(), 1);
    EXPECT_EQ(f->ui.openedUrls()[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:ana@taller.mx?subject=Herramientas%20del%20almac%C3%A9n"));
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmResguardoMainTest);

} // namespace
