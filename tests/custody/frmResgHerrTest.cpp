// The custody editor on both back ends: a custody with a package and serial numbers saved whole with its
// receipt and e-mail, a custody refused for stock (by the screen, then by the library after another
// workstation took the stock) that leaves the editor intact, the refusals that name their line, the
// employee box (inactive employees, unknown names, in-place registration), the overdue warning and its
// refusal setting, and the date range.

#include "frmResgHerr.h"
#include "CajaEmpleados.h"
#include "CustodiaFixture.h"
#include "CustodyRequests.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvResguardos.h"
#include "frmResgDev.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

using Fin = GridPartidas::Fin;

// Fixture for the custody editor. Helpers open it, type lines as a user would, read the lines back
// and create tools with stock, while the tests answer the editor's dialogs through the dialogos
// fields.
class frmResgHerrTest : public CustodiaFixture
{
protected:
    std::unique_ptr<frmResgHerr> abre()
    {
        auto e = std::make_unique<frmResgHerr>(context());
        // inicia loads the editor before any test acts on it.
        e->inicia();
        return e;
    }
    // Puts `clave` on the blank line with `cantidad`, as typed (or scanned) with Enter.
    static void linea(frmResgHerr& e, const QString& clave, const QString& cantidad)
    {
        // The last row is the blank line new keys go on, so its index is the row count less one.
        GridPartidas& g = *e.grdDetalleMovim;
        const int fila = e.partidas().filas() - 1;
        // The key is committed with Enter, then the quantity with its Enter flag on. On a serial
        // tool, that Enter opens the unit choice.
        g.capturaClave(fila, clave, Fin::Enter);
        g.capturaNumero(fila, QStringLiteral("CANTIDAD"), cantidad, true);
    }
    // Lists the non-blank lines as "line:keyxquantity" joined by spaces, for example "1:T-1x3
    // 2:S-1x2".
    static std::string lineas(frmResgHerr& e)
    {
        QStringList out;
        PartidasDocumento& p = e.partidas();
        for (int fila = 0; fila < p.filas(); ++fila)
            if (!p.esBlanco(fila))
                out << p.valor(fila, u"PARTIDA").toString() + u':' +
                           p.valor(fila, u"CLAVE_HERRAMIENTA").toString() + u'x' +
                           p.valor(fila, u"CANTIDAD").toDecimal().toPlainString();
        return out.join(u' ').toStdString();
    }
    qint64 conExistencia(const QString& clave, const QString& cantidad, const QStringList& series = {})
    {
        // The tool has serials exactly when units are given. The quantity then enters with those
        // units, and the tool's id is returned.
        const qint64 id = stock().herramienta(clave, !series.isEmpty());
        stock().entrada(id, cantidad, series);
        return id;
    }
};

TEST_P(frmResgHerrTest, ACustodyWithAPackageAndSerialNumbersIsSavedWholeWithItsReceiptAndMail)
{
    const qint64 t1 = conExistencia(QStringLiteral("T-1"), QStringLiteral("5"));
    const qint64 s1 = conExistencia(QStringLiteral("S-1"), QStringLiteral("3"),
                                    {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")});
    // T-2 has no stock at all, so the package cannot put it on a line.
    const qint64 t2 = stock().herramienta(QStringLiteral("T-2"));
    correo(stock().empleado(QStringLiteral("Ana")), QStringLiteral("ana@taller.mx"));
    // The package dialog will return 2 of T-1, 2 of S-1 and 1 of T-2.
    dialogos.paquete =
        paquete(QStringLiteral("Caja de mecánico"),
                {{t1, QStringLiteral("2")}, {s1, QStringLiteral("2")}, {t2, QStringLiteral("1")}});

    auto e = abre();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Resguardo de herramientas"));
    // Lowercase "ana" still picks Ana.
    ASSERT_TRUE(e->cboEmpleados->elige(QStringLiteral("ana")));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("1"));
    // Importing warns about T-2, which is left out, while T-1's 2 join the typed 1 to make 3.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("Herramienta T-2"));
    e->importaPaquete();
    EXPECT_EQ(lineas(*e), "1:T-1x3 2:S-1x2") << "the package's T-1 adds to the line already typed";
    // After an import the button is off; the stock refusal test shows a save-and-another turning
    // it back on.
    EXPECT_FALSE(e->cmdImportaHerrDePaquete->isEnabled());

    // Saving before the units are chosen names the serial line.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("partida 2"));
    EXPECT_FALSE(e->acepta(false));
    dialogos.seriesElegidas = {QStringLiteral("A-1"), QStringLiteral("A-3")};
    e->grdDetalleMovim->irA(1, QStringLiteral("CANTIDAD"));
    e->editaSeries();
    // The dialog was asked for exactly 2 units, the line's quantity.
    EXPECT_EQ(dialogos.cantidadesSeries, QList<int>{2});

    e->txtRef->setText(QStringLiteral("OT-77"));
    e->chkAplicaFechaLimite->setChecked(true);
    e->cboFechaLimite->setDate(QDate::currentDate().addDays(7));
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("recibo.pdf"));
    // The answers come in order: print the receipt, send it to a PDF file, then Yes to mailing
    // Ana's address.
    ui().answerMessage(MsgButton::Yes, QStringLiteral("imprimir el recibo"))
        .answerPrint({PrintTarget::PdfFile, pdf})
        .answerMessage(MsgButton::Yes, QStringLiteral("ana@taller.mx"));
    ASSERT_TRUE(e->acepta(false));
    // g_HuboCambios tells the caller that something was saved.
    EXPECT_TRUE(e->g_HuboCambios);
    EXPECT_EQ(e->result(), QDialog::Accepted);

    // T-1 had 5 and 3 went out; S-1 lent 2 of its 3 units; T-2 never moved.
    EXPECT_EQ(
        stock().existencias(),
        "T-1 store=2 custody=3 total=5 | S-1 store=1 custody=2 total=3 | T-2 store=0 custody=0 total=0");
    // Only the chosen units, A-1 and A-3, are with Ana.
    EXPECT_EQ(stock().unidades(), "A-1=Ana A-2=store A-3=Ana");
    EXPECT_EQ(documentos(1), "1=1");
    clsSrvResguardos resguardos(db());
    // Reads the saved master back through the library's custody list.
    RecordSet master = resguardos.ObtenListaResguardos(1, {});
    EXPECT_EQ(master.value(u"REFERENCIA").toString(), QStringLiteral("OT-77"));
    EXPECT_EQ(master.value(u"FECHA_LIMITE").toDate(), QDate::currentDate().addDays(7));
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "receipt 18 rendered to PDF";
    // Exactly one mailto link was opened, and it goes to Ana's address.
    ASSERT_EQ(ui().openedUrls().size(), 1);
    EXPECT_TRUE(ui().openedUrls().constFirst().toString().startsWith(QStringLiteral("mailto:ana@taller.mx")));
}

TEST_P(frmResgHerrTest, ACustodyRefusedForStockLeavesTheEditorAsItWas)
{
    const qint64 t1 = conExistencia(QStringLiteral("T-1"), QStringLiteral("3"));
    stock().empleado(QStringLiteral("Ana"));
    auto e = abre();
    e->cboEmpleados->elige(QStringLiteral("Ana"));
    // Typing 4 against a stock of 3 warns at once, with the stock in parentheses, but the line
    // keeps 4.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("(3)"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("4"));
    ui().answerMessage(MsgButton::Ok, QStringLiteral("partida 1 es mayor"));
    EXPECT_FALSE(e->acepta(false));
    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("3"), false);

    // Another workstation takes one unit meanwhile: the library refuses and nothing is written.
    {
        // A second connection takes one T-1 out, leaving 2 in the store while the editor still
        // asks for 3.
        auto otra = openAgain();
        StockFixture(*otra).salida(t1, QStringLiteral("1"));
    }
    const std::string antes = stock().huella();
    e->txtRef->setText(QStringLiteral("OT-1"));
    // The library's refusal is answered Ok without matching its text.
    ui().answerMessage(MsgButton::Ok);
    EXPECT_FALSE(e->acepta(false));
    // Nothing is written and nothing is reported as changed. The line, the employee and the
    // reference all stay in the editor.
    EXPECT_EQ(stock().huella(), antes);
    EXPECT_FALSE(e->g_HuboCambios);
    EXPECT_EQ(lineas(*e), "1:T-1x3");
    EXPECT_EQ(e->cboEmpleados->nombre(), QStringLiteral("Ana"));
    EXPECT_EQ(e->txtRef->text(), QStringLiteral("OT-1"));

    // A quantity of 2 fits the remaining stock, so the save goes through.
    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("2"), false);
    ui().answerMessage(MsgButton::No, QStringLiteral("imprimir"));
    ASSERT_TRUE(e->acepta(true)) << "save and another";
    // The total is 2 after the other connection's exit, and all of it is now in custody.
    EXPECT_EQ(stock().existencias(), "T-1 store=0 custody=2 total=2");
    EXPECT_EQ(lineas(*e), "") << "the next document starts empty";
    EXPECT_EQ(e->cboEmpleados->id(), -1);
    // The reset editor allows a package import again.
    EXPECT_TRUE(e->cmdImportaHerrDePaquete->isEnabled());
}

TEST_P(frmResgHerrTest, RefusalsBeforeSavingNameTheFieldOrLineAndSaveNothing)
{
    conExistencia(QStringLiteral("T-1"), QStringLiteral("2"));
    conExistencia(QStringLiteral("S-1"), QStringLiteral("2"), {QStringLiteral("A-1"), QStringLiteral("A-2")});
    // T-0 exists but has no stock.
    stock().herramienta(QStringLiteral("T-0"));
    stock().empleado(QStringLiteral("Ana"));
    auto e = abre();
    // The fingerprint is taken after setup, and every refusal below must leave it unchanged.
    const std::string antes = stock().huella();

    // Refusals come in order: first the missing employee, then the lack of lines.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("Elija el empleado"));
    EXPECT_FALSE(e->acepta(false));
    e->cboEmpleados->elige(QStringLiteral("Ana"));
    ui().answerMessage(MsgButton::Ok, QStringLiteral("no tiene partidas"));
    EXPECT_FALSE(e->acepta(false));

    // Entering T-0's key is refused with the stock message, and no line is created.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("existencia en almacén"));
    e->grdDetalleMovim->capturaClave(0, QStringLiteral("T-0"), Fin::Enter);
    EXPECT_EQ(lineas(*e), "") << "a tool without stock is not put on a line (705)";
    linea(*e, QStringLiteral("T-1"), QStringLiteral("1"));
    // The unit dialog returns only A-2 for a line of 2.
    dialogos.seriesElegidas = {QStringLiteral("A-2")};
    linea(*e, QStringLiteral("S-1"), QStringLiteral("2"));
    EXPECT_EQ(dialogos.cantidadesSeries, QList<int>{2})
        << "Enter on a serial line's quantity opens the choice";
    // The short unit count is refused by line number, and the cursor moves to row 1.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("partida 2"));
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(e->grdDetalleMovim->filaActual(), 1);

    e->grdDetalleMovim->capturaNumero(0, QStringLiteral("CANTIDAD"), QStringLiteral("0"), false);
    ui().answerMessage(MsgButton::Ok, QStringLiteral("partida 1 debe ser mayor que cero"));
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(e->grdDetalleMovim->filaActual(), 0);
    EXPECT_EQ(stock().huella(), antes);
}

TEST_P(frmResgHerrTest, TheEmployeeBoxLeavesOutWhoLeftRegistersInPlaceAndRefusesUnknownNames)
{
    stock().empleado(QStringLiteral("Ana"));
    const qint64 luis = stock().empleado(QStringLiteral("Luis"));
    // Luis is made inactive directly in the employee table before the editor opens.
    db().execute(QStringLiteral("UPDATE CatHerrEmpleados SET INACTIVO = ? WHERE ID_EMPLEADO = ?"),
                 {true, luis});
    auto e = abre();
    // Only Ana is listed.
    EXPECT_EQ(e->cboEmpleados->count(), 1);
    // Typing the inactive Luis is refused with a message that mentions F2, and the box is cleared.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("F2"));
    EXPECT_FALSE(e->cboEmpleados->elige(QStringLiteral("Luis")));
    EXPECT_EQ(e->cboEmpleados->currentText(), QString());

    // With in-place registration off, registra shows a message and never opens the employee
    // editor.
    f->state.general.PermitRegistCatEnLinea = false;
    ui().answerMessage(MsgButton::Ok, QStringLiteral("desactivado"));
    e->cboEmpleados->registra();
    EXPECT_EQ(dialogos.altasEmpleado, 0);

    f->state.general.PermitRegistCatEnLinea = true;
    dialogos.altaEmpleado = QStringLiteral("Beto");
    // The typed name has spaces around it. F2 sent to the box's line edit starts registration.
    e->cboEmpleados->setEditText(QStringLiteral(" Beto "));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(e->cboEmpleados->lineEdit(), &f2);
    EXPECT_EQ(dialogos.altasEmpleado, 1);
    EXPECT_EQ(dialogos.nombrePropuesto, QStringLiteral("Beto")) << "the typed name goes to the editor";
    // The new employee is chosen at once and added to the box.
    EXPECT_EQ(e->cboEmpleados->nombre(), QStringLiteral("Beto"));
    EXPECT_EQ(e->cboEmpleados->count(), 2);
}

TEST_P(frmResgHerrTest, AnEmployeeWithOverdueToolsIsWarnedOrRefusedBySetting)
{
    const qint64 t1 = conExistencia(QStringLiteral("T-1"), QStringLiteral("4"));
    const qint64 ana = stock().empleado(QStringLiteral("Ana"));
    {
        // A custody of 1 T-1 to Ana, due today, is saved straight through the library with no
        // units.
        clsSrvResguardos resguardos(db());
        RecordSet m = resguardos.ObtenMasterResguardo(), d = resguardos.ObtenDetalleResguardo();
        m.addNew();
        m.setValue(u"FECHA", QDate::currentDate());
        m.setValue(u"FECHA_LIMITE", QDate::currentDate());
        m.setValue(u"ID_EMPLEADO", ana);
        m.setValue(u"ID_USUARIO", qint64(-1));
        m.update();
        d.addNew();
        d.setValue(u"PARTIDA", QStringLiteral("1"));
        d.setValue(u"ID_HERRAMIENTA", t1);
        d.setValue(u"CANTIDAD", 1);
        d.update();
        resguardos.GuardaResguardo(m, d, resguardos.ObtenSeriesResguardo());
    }
    // Three days later, that document is overdue when the editor opens.
    f->state.today = QDate::currentDate().addDays(3);
    auto e = abre();
    // Choosing Ana only warns about the overdue document, so the line can still be typed.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("vencida en 1"));
    e->cboEmpleados->elige(QStringLiteral("Ana"));
    linea(*e, QStringLiteral("T-1"), QStringLiteral("1"));

    // The refusal setting is written after the editor opened, and saving still obeys it.
    clsSrvConfiguracion(db()).Escribe(QStringLiteral("HERRAMIENTAS"),
                                      QStringLiteral("RechazaResguardoConVencidos"), QStringLiteral("1"));
    const std::string antes = stock().huella();
    ui().answerMessage(MsgButton::Ok, QStringLiteral("no permite prestarle"));
    EXPECT_FALSE(e->acepta(false));
    EXPECT_EQ(stock().huella(), antes);
}

TEST_P(frmResgHerrTest, TheDateRunsFromTheLatestDocumentToTodayWith741WhenTodayIsBehind)
{
    // The stock entry gives the crib a latest document for the date range to start from.
    conExistencia(QStringLiteral("T-1"), QStringLiteral("1"));
    const QDate hoy = QDate::currentDate();
    f->state.today = hoy.addDays(-2);
    // With the fixture's day two days back, opening shows an information message holding
    // "anterior".
    ui().answerMessage(MsgButton::Ok, QStringLiteral("anterior"));
    auto atrasado = abre();
    // The date range collapses to a single day.
    EXPECT_EQ(atrasado->cbodFechaMov->minimumDate(), atrasado->cbodFechaMov->maximumDate());
    EXPECT_EQ(ui().messageStyles().value(0) & MsgStyle::IconMask, MsgStyle::Information);

    // A day ahead, the range starts at hoy and the default date is the fixture's today.
    f->state.today = hoy.addDays(1);
    auto adelantado = abre();
    EXPECT_EQ(adelantado->cbodFechaMov->minimumDate(), hoy);
    EXPECT_EQ(adelantado->cbodFechaMov->date(), hoy.addDays(1));
    // Moving the document date back moves the limit date's minimum with it.
    adelantado->cbodFechaMov->setDate(hoy);
    EXPECT_EQ(adelantado->cboFechaLimite->minimumDate(), hoy) << "the limit date follows the document date";
}

TEST_P(frmResgHerrTest, TheListsRequestOpensTheEditorAndReportsTheSavedDocument)
{
    conExistencia(QStringLiteral("T-1"), QStringLiteral("1"));
    stock().empleado(QStringLiteral("Ana"));
    // The request carries another address, and the callback below drives the editor that the
    // request opens.
    CustodyCaptureRequest pedido{context(), QStringLiteral("otro@taller.mx")};
    ui().answerExecAs<frmResgHerr>([](frmResgHerr& e) {
        e.cboEmpleados->elige(QStringLiteral("Ana"));
        linea(e, QStringLiteral("T-1"), QStringLiteral("1"));
        e.cmdAceptar->click();
        return e.result();
    });
    // No receipt is printed after the save.
    ui().answerMessage(MsgButton::No, QStringLiteral("imprimir"));
    ASSERT_TRUE(context().screens.open(pedido));
    EXPECT_TRUE(pedido.huboCambios);
    // The request reports the save and the new document's id, 1.
    EXPECT_EQ(pedido.idActivo, 1);
    EXPECT_TRUE(ui().openedUrls().isEmpty()) << "Ana has no address: no mail is offered to anyone else";
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmResgHerrTest);

// Cancel, Escape and the window's close button ask the same question before dropping typed lines.
TEST_P(frmResgHerrTest, EveryWayOfClosingAsksBeforeDroppingTheLines)
{
    // Stock lets a line be typed, so there is something to lose on closing.
    conExistencia(QStringLiteral("T-1"), QStringLiteral("4"));
    const struct
    {
        const char* way;
        std::function<void(frmResgHerr&)> close;
    } ways[] = {
        {"cancel button", [](frmResgHerr& e) { e.cmdCancelar->click(); }},
        {"escape", [](frmResgHerr& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
        {"window close", [](frmResgHerr& e) { e.close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        auto e = abre();
        e->show();
        linea(*e, QStringLiteral("T-1"), QStringLiteral("1"));
        ui().answerMessage(MsgButton::No, QStringLiteral("descartar"));
        w.close(*e);
        EXPECT_TRUE(e->isVisible()) << "kept on No";
        // On No, the typed line is still there.
        EXPECT_EQ(lineas(*e), "1:T-1x1");
        ui().answerMessage(MsgButton::Yes, QStringLiteral("descartar"));
        w.close(*e);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->result(), QDialog::Rejected);
    }
    // No close wrote a custody document.
    EXPECT_EQ(documentos(1), "") << "nothing saved";
}

// The serial choice shows the state each unit last came back in: a unit returned needing repair is seen
// before it is lent again.
TEST_P(frmResgHerrTest, TheSerialChoiceShowsEachUnitsLastReturnState)
{
    conExistencia(QStringLiteral("S-1"), QStringLiteral("2"), {QStringLiteral("A-1"), QStringLiteral("A-2")});
    stock().empleado(QStringLiteral("Ana"));
    stock().empleado(QStringLiteral("Luis"));
    // Lends the S-1 unit named in dialogos.seriesElegidas to the given employee and saves without
    // printing.
    auto presta = [&](const QString& empleado) {
        auto e = abre();
        ASSERT_TRUE(e->cboEmpleados->elige(empleado));
        linea(*e, QStringLiteral("S-1"), QStringLiteral("1"));
        e->editaSeries();
        ui().answerMessage(MsgButton::No, QStringLiteral("imprimir"));
        ASSERT_TRUE(e->acepta(false));
    };
    // Ana borrows A-2 and returns it at once in state 4.
    dialogos.seriesElegidas = {QStringLiteral("A-2")};
    presta(QStringLiteral("Ana"));
    {
        frmResgDev devolucion(context());
        devolucion.inicia();
        ASSERT_TRUE(devolucion.cboEmpleados->elige(QStringLiteral("Ana")));
        // Ana holds only A-2, so row 0 is that unit; its state is set to 4 and the row is marked.
        devolucion.ponEstado(0, 4);
        devolucion.marca(0, true);
        ui().answerMessage(MsgButton::No, QStringLiteral("imprimir"));
        ASSERT_TRUE(devolucion.acepta(false));
    }
    // Luis's loan opens the unit choice, which now carries notes: a heading, A-1 with no state
    // yet, and A-2's last return state.
    dialogos.seriesElegidas = {QStringLiteral("A-1")};
    presta(QStringLiteral("Luis"));
    EXPECT_EQ(dialogos.notasSeries, (QStringList{QStringLiteral("Último estado"), QStringLiteral("A-1="),
                                                 QStringLiteral("A-2=Requiere reparación")}));
}

} // namespace
