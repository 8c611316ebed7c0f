// The package dialogs on a real crib: adding tools with quantities ("other" stays open), the refusals
// of a line without tool or with a quantity of 0 or less, changing a quantity, the find key opening the
// tool chooser, and the package chooser handing back the package or a cancel.
#include "CatalogsFixture.h"
#include "CatalogsScreens.h"
#include "EmployeeEditorRequest.h"
#include "PackageChooserRequest.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "ValuePrint.h"
#include "clsSrvCatalogos.h"
#include "frmAddHerrPaqu.h"
#include "frmMovEmpleados.h"
#include "frmSelecPaquete.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture helpers that create packages, read a package's saved lines back as one comparable
// string, and build the add-tools dialog already pointed at a package. The tests check what was
// saved through lineas(), not through the dialog's widgets.
class frmPaquetesTest : public CatalogsFixture
{
protected:
    // Builds a one-row record holding only DESCRIPCION and adds it to the package catalogue. The
    // id returned is the key that the dialogs and ObtenHerramientasPaquete are given.
    qint64 paquete(const QString& descripcion)
    {
        RecordSet r({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255}});
        r.addNew();
        r.setValue(u"DESCRIPCION", descripcion);
        r.update();
        return clsSrvCatalogos(db()).AgregaCatalogo(TipoCatalogo::Paquetes, r);
    }
    // Joins the package's lines as "CLAVE=CANTIDAD" with " | ", in the order the service returns
    // them. The quantity is printed through the decimal type, so 2.5 appears as "2.5000" in the
    // expectations.
    QString lineas(qint64 idPaquete)
    {
        RecordSet rs = clsSrvCatalogos(db()).ObtenHerramientasPaquete(idPaquete);
        QStringList out;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            out << rs.value(u"CLAVE_HERRAMIENTA").toString() + u'=' +
                       rs.value(u"CANTIDAD").toDecimal().toString();
        return out.join(QStringLiteral(" | "));
    }
    // The mode goes into gTipoProceso: the tests use 0 to add tools and 1 to change the quantity
    // of a fixed tool. Each test sets any further fields on the dialog before it calls inicia().
    std::unique_ptr<frmAddHerrPaqu> dialogo(qint64 idPaquete, int modo = 0)
    {
        auto d = std::make_unique<frmAddHerrPaqu>(context());
        d->gTipoProceso = modo;
        d->glngIDPaqueteActivo = idPaquete;
        d->gDescPaquete = QStringLiteral("Kit eléctrico");
        return d;
    }
};

TEST_P(frmPaquetesTest, AddsToolsWithQuantitiesAndRefusesALineWithoutToolOrQuantity)
{
    const qint64 pinzas = herramienta(QStringLiteral("P-1"), QStringLiteral("Pinzas"));
    const qint64 taladro = herramienta(QStringLiteral("T-1"), QStringLiteral("Taladro"));
    const qint64 kit = paquete(QStringLiteral("Kit eléctrico"));
    auto d = dialogo(kit);
    d->inicia();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Agregar herramientas al paquete"));
    // Both tools created above are offered, and the quantity starts at 1 for a new line.
    EXPECT_EQ(d->cboHerramienta->count(), 2);
    EXPECT_EQ(d->txtCantidad->value(), 1.0);

    struct Case
    {
        qint64 herramienta;
        double cantidad;
        bool guardada;
    };
    // The first three cases are refused: -1 means no tool is chosen, and 0 and -2 are not above
    // zero. The last two are saved, so the package ends as P-1 at 2.5 and T-1 at 1, in that order.
    const Case cases[] = {{-1, 1.0, false},
                          {pinzas, 0.0, false},
                          {pinzas, -2.0, false},
                          {pinzas, 2.5, true},
                          {taladro, 1.0, true}};
    for (const Case& c : cases) {
        d->eligeHerramienta(c.herramienta);
        // The description label is filled only while a tool is chosen, so it is empty exactly for
        // the -1 case.
        EXPECT_EQ(d->lblDescripcion->text().isEmpty(), c.herramienta < 0)
            << "a chosen tool shows its description";
        d->txtCantidad->setValue(c.cantidad);
        // The Ok answer is queued before the click, because the refusal's message box comes up
        // during the click. The same text is expected for all three refused cases.
        if (!c.guardada) f.ui.answerMessage(MsgButton::Ok, QStringLiteral("cantidad mayor que cero"));
        d->cmdOtro->click();
        // After a saved line, Other leaves the dialog ready for the next one: no tool, quantity
        // back to 1, description cleared.
        if (c.guardada) {
            EXPECT_EQ(d->herramientaElegida(), -1) << "other clears the tool";
            EXPECT_EQ(d->txtCantidad->value(), 1.0);
            EXPECT_TRUE(d->lblDescripcion->text().isEmpty());
        }
    }
    EXPECT_TRUE(d->gUvoCambios);
    EXPECT_EQ(lineas(kit), QStringLiteral("P-1=2.5000 | T-1=1.0000"));
}

TEST_P(frmPaquetesTest, ChangeReplacesTheQuantityOfTheFixedTool)
{
    const qint64 pinzas = herramienta(QStringLiteral("P-1"), QStringLiteral("Pinzas"));
    const qint64 kit = paquete(QStringLiteral("Kit"));
    // The line is stored first with quantity 2, so the dialog in mode 1 edits an existing line.
    // The single "P-1=5.0000" at the end shows the quantity was replaced, not added as a second
    // line.
    clsSrvCatalogos(db()).GuardaHerramientaPaquete(kit, pinzas, Decimal4::fromInt(2));
    auto d = dialogo(kit, 1);
    // These fields describe the stored line; in change mode the dialog shows them instead of a
    // choice.
    d->glngIDHerrActiva = pinzas;
    d->gClavHerramienta = QStringLiteral("P-1");
    d->gDescHerramienta = QStringLiteral("Pinzas");
    d->gUnidadHerramienta = QStringLiteral("Pieza");
    d->gCantidadHerr = Decimal4::fromInt(2);
    d->inicia();
    // With the tool fixed and Other hidden, Accept is the only way left to save.
    EXPECT_FALSE(d->cboHerramienta->isEnabled());
    EXPECT_FALSE(d->cmdOtro->isVisibleTo(d.get()));
    EXPECT_EQ(d->lblUnidad->text(), QStringLiteral("Pieza"));
    EXPECT_EQ(d->txtCantidad->value(), 2.0);
    d->txtCantidad->setValue(0);
    // A quantity of 0 is refused on Accept just as on Other; 5 is then accepted on the second
    // click.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("cantidad mayor que cero"));
    d->cmdAceptar->click();
    d->txtCantidad->setValue(5);
    d->cmdAceptar->click();
    EXPECT_TRUE(d->gUvoCambios);
    EXPECT_EQ(lineas(kit), QStringLiteral("P-1=5.0000"));
}

TEST_P(frmPaquetesTest, FindKeyInTheToolListOpensTheChooserAndTakesItsChoice)
{
    // The handler captures this by reference, so the id assigned after registration is the one it
    // hands back.
    qint64 elegida = -1;
    int filasRecibidas = -1;
    // The registered handler plays the tool chooser's part: it records how many tools it was given
    // and answers with elegida.
    dialogs.registry.addDialog<ToolChooserRequest>([&](ToolChooserRequest& r) {
        filasRecibidas = r.herramientas.recordCount();
        r.idHerramienta = elegida;
    });
    herramienta(QStringLiteral("A-1"), QStringLiteral("Arco"));
    elegida = herramienta(QStringLiteral("B-1"), QStringLiteral("Broca"));
    const qint64 kit = paquete(QStringLiteral("Kit"));
    frmAddHerrPaqu d(context());
    d.glngIDPaqueteActivo = kit;
    d.inicia();
    // F3 on the tool list opens the chooser with both tools. The chosen tool is then selected in
    // the dialog and its description shown.
    QTest::keyClick(d.cboHerramienta, Qt::Key_F3);
    EXPECT_EQ(filasRecibidas, 2);
    EXPECT_EQ(d.herramientaElegida(), elegida);
    EXPECT_EQ(d.lblDescripcion->text(), QStringLiteral("Broca"));
}

TEST_P(frmPaquetesTest, PackageChooserHandsBackThePackageOrACancel)
{
    paquete(QStringLiteral("Soldadura"));
    const qint64 electrico = paquete(QStringLiteral("Eléctrico"));
    frmSelecPaquete d(context());
    d.inicia();
    // The list holds a leading prompt and the two packages. Eléctrico, created second, is the
    // first entry after the prompt.
    ASSERT_EQ(d.cboPaquete->count(), 3);
    EXPECT_EQ(d.cboPaquete->itemText(0), QStringLiteral("(Elija un paquete)"));
    EXPECT_EQ(d.cboPaquete->itemText(1), QStringLiteral("Eléctrico"));
    d.cmdAceptar->click(); // still on the first entry: nothing chosen
    EXPECT_TRUE(d.gCancelo);

    // A fresh dialog, so nothing from the cancelled one carries over.
    frmSelecPaquete e(context());
    e.inicia();
    e.cboPaquete->setCurrentIndex(1);
    e.cmdAceptar->click();
    EXPECT_FALSE(e.gCancelo);
    EXPECT_EQ(e.glngIDPaquete, electrico);
}

} // namespace

namespace {

// Other subsystems reach these dialogs only through the registry: the catalogue registration answers
// each request with its screen.
TEST_P(frmPaquetesTest, RegisteredRequestsOpenThePackageChooserAndTheEmployeeEditor)
{
    const qint64 kit = paquete(QStringLiteral("Kit"));
    // A registry of its own, filled only by the catalogue registration, so the requests below are
    // answered by those screens alone.
    ScreenRegistry registro;
    registerCatalogsScreens(registro);
    // The context carries this registry, so screens opened through it reach the same
    // registrations.
    ScreenContext c{f.state, db(), *f.settings, *f.messages, f.ui, *f.permisos, registro, f.host, nullptr};
    EXPECT_TRUE(registro.hasListScreen(2));
    EXPECT_TRUE(registro.hasListScreen(3));

    PackageChooserRequest paquetes{c};
    // The queued answer drives the dialog when it is executed: it takes the first package after
    // the prompt and accepts. The dialog's result is returned as the execution's result.
    f.ui.answerExecAs<frmSelecPaquete>([](frmSelecPaquete& d) {
        d.cboPaquete->setCurrentIndex(1);
        d.cmdAceptar->click();
        return d.result();
    });
    // open() reports that the request was handled and copies the chosen package and the cancel
    // flag into the request.
    EXPECT_TRUE(registro.open(paquetes));
    EXPECT_FALSE(paquetes.cancelado);
    EXPECT_EQ(paquetes.idPaquete, kit);

    EmployeeEditorRequest alta{c};
    // A new employee with only a name typed is accepted. The request then reports a change and the
    // new positive id.
    f.ui.answerExecAs<frmMovEmpleados>([](frmMovEmpleados& d) {
        d.txtNombre->setText(QStringLiteral("Eva"));
        d.cmdAceptar->click();
        return d.result();
    });
    EXPECT_TRUE(registro.open(alta));
    EXPECT_TRUE(alta.uvoCambios);
    EXPECT_GT(alta.idActivo, 0);

    // An employee deleted meanwhile: said so, nothing opened.
    EmployeeEditorRequest cambio{c, EmployeeEditorRequest::Modificar, alta.idActivo + 1000};
    // The id lies 1000 past the one just created, so no such employee exists. The queued Ok
    // answers the message saying so.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("ya no existe"));
    // open() still reports the request as handled. It is uvoCambios staying false that shows
    // nothing was saved.
    EXPECT_TRUE(registro.open(cambio));
    EXPECT_FALSE(cambio.uvoCambios);
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmPaquetesTest);

} // namespace
