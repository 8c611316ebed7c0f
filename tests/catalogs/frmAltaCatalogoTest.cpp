// The catalogue entry dialog on a real crib, alone and as the tool editor opens it from its unit and
// classification lists: an entry typed in a list is registered and chosen, a cancel or a refusal leaves
// the editor as it was, descriptions are unique whatever their letter case.
#include "frmAltaCatalogo.h"
#include "CatalogsFixture.h"
#include "RightsRows.h"
#include "clsSrvCatalogos.h"
#include "frmMovHerramienta.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the real catalogue entry dialog, alone and opened from the tool editor, on every back end.
class frmAltaCatalogoTest : public CatalogsFixture
{
protected:
    // The table name is formatted into the SQL, so only the literals in these tests are passed.
    qint64 cuenta(const char* tabla)
    {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(tabla)), {},
                    ColumnType::Integer)
            .toInt64();
    }
    // Opens the tool editor for a new tool. gTipoProceso is set before inicia() starts it.
    std::unique_ptr<frmMovHerramienta> editor()
    {
        auto d = std::make_unique<frmMovHerramienta>(context());
        d->gTipoProceso = 0;
        d->inicia();
        return d;
    }
    // The user leaves the list with Tab.
    static void sale(QComboBox* lista)
    {
        // A Tab focus-out stands for the user leaving the list. The last of these tests sends an
        // ActiveWindowFocusReason focus-out that must not count.
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(lista, &salida);
    }
};

TEST_P(frmAltaCatalogoTest, AUnitTypedInTheListIsRegisteredWithTheAddKeyAndChosen)
{
    auto d = editor();
    // Typed text that matches no entry. F2 then opens the entry dialog with that text proposed.
    d->cboUnidad->setEditText(QStringLiteral("Ñandú"));
    QString propuesto;
    f.ui.answerExecAs<frmAltaCatalogo>([&](frmAltaCatalogo& a) {
        propuesto = a.entrada()->text();
        // txtInputGen[2] being hidden shows that the dialog opened only its units panel.
        EXPECT_FALSE(a.txtInputGen[2]->isVisibleTo(&a)) << "only the units panel";
        a.cmdAceptar->click();
        return a.result();
    });
    // The scripted answer runs inside the dialog's exec, so propuesto is already set when keyClick
    // returns.
    QTest::keyClick(d->cboUnidad, Qt::Key_F2);

    EXPECT_EQ(propuesto, QStringLiteral("Ñandú"));
    const qint64 id = unidad(QStringLiteral("Ñandú"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(d->cboUnidad->currentText(), QStringLiteral("Ñandú"));
    EXPECT_EQ(d->cboUnidad->currentData().toLongLong(), id);
    EXPECT_EQ(f.ui.shown().first().title, QStringLiteral("Agregar Unidades"));

    // The new unit is the one the tool is saved with.
    d->txtClave->setText(QStringLiteral("N-1"));
    // Saving the tool must store the id of the unit just registered.
    d->txtDescripcion->setText(QStringLiteral("Plumero"));
    d->cmdAceptar->click();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ID_UNIDAD FROM CatHerramientas WHERE CLAVE_HERRAMIENTA = 'N-1'"),
                    {}, ColumnType::Integer)
            .toInt64(),
        id);
}

TEST_P(frmAltaCatalogoTest, CancelledOrRefusedRegistrationLeavesTheEditorAsItWas)
{
    const qint64 unidades = cuenta("CatUnidades");
    const qint64 clasificaciones = cuenta("CatClasificaciones");
    {
        auto d = editor();
        d->cboClasificacion->setEditText(QStringLiteral("Jardinería"));
        // Cancelling the dialog must leave the typed text in the list with no entry selected
        // (index -1).
        f.ui.answerExecAs<frmAltaCatalogo>([](frmAltaCatalogo& a) {
            a.cmdCancelar->click();
            return a.result();
        });
        QTest::keyClick(d->cboClasificacion, Qt::Key_F2);
        EXPECT_EQ(d->cboClasificacion->currentText(), QStringLiteral("Jardinería"));
        EXPECT_EQ(d->cboClasificacion->currentIndex(), -1);
    }
    {
        // Registration switched off in the general settings: message 703 and no dialog.
        f.state.general.PermitRegistCatEnLinea = false;
        auto d = editor();
        d->cboUnidad->setEditText(QStringLiteral("Bulto"));
        // Only a message is scripted here, because with registration off no dialog may open.
        f.ui.answerMessage(MsgButton::Ok, QStringLiteral("desactivado"));
        QTest::keyClick(d->cboUnidad, Qt::Key_F2);
        EXPECT_EQ(d->cboUnidad->currentText(), QStringLiteral("Bulto"));
    }
    // Neither the cancel nor the refusal may add a row.
    EXPECT_EQ(cuenta("CatUnidades"), unidades);
    EXPECT_EQ(cuenta("CatClasificaciones"), clasificaciones);
}

TEST_P(frmAltaCatalogoTest, ADescriptionInUseWhateverItsCaseIsRefusedWith547)
{
    auto d = editor();
    // Two dialogs and one message are scripted in order. The first registers "ñandú". The second
    // tries "ÑANDÚ", is refused with the message and stays open with gFormaCancelada set, then the
    // user cancels.
    f.ui.answerExecAs<frmAltaCatalogo>([](frmAltaCatalogo& a) {
            a.entrada()->setText(QStringLiteral("ñandú"));
            a.cmdAceptar->click();
            return a.result();
        })
        .answerExecAs<frmAltaCatalogo>([](frmAltaCatalogo& a) {
            a.entrada()->setText(QStringLiteral("ÑANDÚ"));
            a.cmdAceptar->click(); // refused: the dialog stays open
            EXPECT_TRUE(a.gFormaCancelada);
            a.cmdCancelar->click();
            return a.result();
        })
        .answerMessage(MsgButton::Ok, QStringLiteral("Ya existe un registro con esa descripción"));
    QTest::keyClick(d->cboUnidad, Qt::Key_F2);
    // Counted after the first registration, so the refused second attempt must add nothing.
    const qint64 unidades = cuenta("CatUnidades");
    // The first entry is chosen before the second F2 and must still be chosen after the refused,
    // cancelled attempt.
    d->cboUnidad->setCurrentIndex(0);
    QTest::keyClick(d->cboUnidad, Qt::Key_F2);
    EXPECT_EQ(cuenta("CatUnidades"), unidades);
    EXPECT_EQ(d->cboUnidad->currentText(), d->cboUnidad->itemText(0)) << "the choice before stays";
}

TEST_P(frmAltaCatalogoTest, LeavingAListWithTextThatIsNoEntryTellsTheAddKey)
{
    // With Insert as the add key, the messages name it "Ins".
    f.state.appearance.LastKeyInsert = 45; // Insert instead of F2
    auto d = editor();
    // Matching ignores letter case: "pieza" selects the existing "Pieza" and raises no message.
    d->cboUnidad->setEditText(QStringLiteral("pieza")); // an entry in other letters: chosen
    sale(d->cboUnidad);
    EXPECT_EQ(d->cboUnidad->currentText(), QStringLiteral("Pieza"));

    // One message is expected for the unit and then one for the classification, in that order.
    f.ui.answerMessage(MsgButton::Ok,
                       QStringLiteral("La unidad escrita no existe. Para darla de alta presione Ins"))
        .answerMessage(MsgButton::Ok, QStringLiteral("La clasificación escrita no existe"));
    d->cboUnidad->setEditText(QStringLiteral("Gruesa"));
    sale(d->cboUnidad);
    d->cboClasificacion->setEditText(QStringLiteral("Gruesa"));
    sale(d->cboClasificacion);

    // A message box taking the focus is not the user leaving.
    QFocusEvent activacion(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // This focus-out must not raise a third message.
    QApplication::sendEvent(d->cboUnidad, &activacion);
    EXPECT_EQ(f.ui.messageTexts().size(), 2);
}

TEST_P(frmAltaCatalogoTest, ChangeAsksAboutTheDescriptionOnlyWhenItChangedBeyondLetterCase)
{
    // "Caja" has to exist in the migrated crib for the change cases.
    const qint64 caja = unidad(QStringLiteral("Caja"));
    ASSERT_GT(caja, 0);
    struct Caso
    {
        QString escrito;
        QString mensaje; // empty: saved
    };
    // Blank text is missing data. Another entry's description in other case is refused. The
    // entry's own description in capitals is saved without asking, and a new description is saved,
    // so "Cajón" is what ends up stored.
    const Caso casos[] = {
        {QStringLiteral("   "), QStringLiteral("Faltan datos")},
        {QStringLiteral("pieza"), QStringLiteral("Ya existe un registro")},
        {QStringLiteral("CAJA"), {}},
        {QStringLiteral("Cajón"), {}},
    };
    for (const Caso& c : casos) {
        frmAltaCatalogo a(context());
        // Catalogue 1 with process 1 opens as "Modificar Unidades", as the title check confirms.
        a.glbytCatalogoDe = 1;
        a.glbytTipoDeProceso = 1;
        a.gIdCatalogoActual = caja;
        a.gReFormLoad();
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Modificar Unidades"));
        if (!c.mensaje.isEmpty()) f.ui.answerMessage(MsgButton::Ok, c.mensaje);
        a.entrada()->setText(c.escrito);
        a.cmdAceptar->click();
        // gFormaCancelada is true exactly when the save was refused. On a save,
        // gstrDescCatalogoSel holds the text as typed.
        EXPECT_EQ(a.gFormaCancelada, !c.mensaje.isEmpty()) << c.escrito.toStdString();
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(a.gstrDescCatalogoSel, c.escrito);
        }
        f.ui.verify();
    }
    clsSrvCatalogos srv(db());
    RecordSet rs = srv.ObtenCatalogo(1, caja);
    EXPECT_EQ(rs.value(u"DESCRIPCION").toString(), QStringLiteral("Cajón"));
}

TEST_P(frmAltaCatalogoTest, WithoutTheAddRightTheNoticeCoversTheDialogAndNothingIsSaved)
{
    // A user whose rights deny adding tools (module 1) and catalogue entries (module 3).
    f.state.isAdministrator = false;
    f.state.userId = 7;
    // The rights query ignores its arguments and returns the same rows for any module and user.
    f.permisos->setRightsQuery([](int, qint64) {
        return rightsOf({{1, 1, true, false, true, true, true}, {1, 3, true, false, true, true, true}});
    });
    const qint64 unidades = cuenta("CatUnidades");
    // The dialog counts as covered when the notice label exists and isn't hidden.
    const auto cubierto = [](QDialog& d) {
        const auto* panel = d.findChild<QLabel*>(QStringLiteral("picNoTienePermiso"));
        return panel && !panel->isHidden();
    };

    frmAltaCatalogo a(context());
    a.gReFormLoad();
    EXPECT_TRUE(cubierto(a));
    a.entrada()->setText(QStringLiteral("Bulto"));
    // Accepting without the right cancels the dialog and saves nothing.
    a.cmdAceptar->click();
    EXPECT_TRUE(a.gFormaCancelada);
    EXPECT_EQ(cuenta("CatUnidades"), unidades);

    auto d = editor();
    EXPECT_TRUE(cubierto(*d));
    d->txtClave->setText(QStringLiteral("X-1"));
    d->txtDescripcion->setText(QStringLiteral("Sin permiso"));
    d->cboUnidad->setCurrentIndex(0);
    // Both the accept and the add-another clicks are refused, giving the two beeps counted below.
    // gUvoCambios stays false and cancel stays enabled.
    d->cmdAceptar->click();
    d->cmdOtro->click();
    EXPECT_FALSE(d->gUvoCambios);
    EXPECT_TRUE(d->cmdCancelar->isEnabled());
    EXPECT_EQ(cuenta("CatHerramientas"), 0);
    EXPECT_EQ(f.ui.beeps(), 2);
}

// Runs every test of this fixture once per back end.
TOOLCRIB_INSTANTIATE_BACKENDS(frmAltaCatalogoTest);

} // namespace
