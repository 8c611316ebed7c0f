// The capture configuration and what the tool editor does with it after "other", and the keys of the
// editors: Enter moves to the next field and never saves from inside one, Escape cancels.
#include "frmCfgCaptura.h"
#include "CatalogsFixture.h"
#include "frmAltaCatalogo.h"
#include "frmMovHerramienta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture with helpers to count stored tools, to list the ticked fields of a configuration record
// set, and to make a widget the active window for key tests.
class frmCfgCapturaTest : public CatalogsFixture
{
protected:
    // Counts every row of CatHerramientas, whatever its content.
    qint64 herramientas()
    {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas"), {}, ColumnType::Integer)
            .toInt64();
    }
    // Names of the columns that frmCfgCaptura::marcado reports ticked, in column order.
    static QStringList marcas(const RecordSet& rec)
    {
        QStringList out;
        for (const Column& c : rec.columns())
            if (frmCfgCaptura::marcado(rec, c.name)) out << c.name;
        return out;
    }
    // Shows `w` as the active window, so the focus moves as it does for a user.
    static void activa(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // On a timeout this ASSERT returns only from the helper, and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_P(frmCfgCapturaTest, BuildsTheFlagsOnceAndKeepsEveryTickWhateverTheClose)
{
    // Type 1 is tools, with 5 boxes starting at the key; type 2 is employees, with 6 boxes
    // starting at the name.
    struct Caso
    {
        int tipo;
        int casillas;
        QString primero;
    };
    const Caso casos[] = {{1, 5, QStringLiteral("CLAVE_HERRAMIENTA")}, {2, 6, QStringLiteral("NOMBRE")}};
    for (const Caso& c : casos) {
        RecordSet rec; // as a capture screen holds it before the first opening
        {
            // The dialog lives only inside this block, so the checks after it prove the ticks were
            // kept in rec and not in the dialog.
            frmCfgCaptura d(context());
            d.setTipo(c.tipo);
            // Given an empty record set, setCFGCaptura builds its columns with none of them
            // ticked.
            d.setCFGCaptura(rec);
            ASSERT_EQ(rec.columnCount(), c.casillas);
            EXPECT_EQ(rec.columns().first().name, c.primero);
            EXPECT_TRUE(marcas(rec).isEmpty());
            EXPECT_EQ(d.fraHerramientas->isVisibleTo(&d), c.tipo == 1);
            EXPECT_EQ(d.fraEmpleados->isVisibleTo(&d), c.tipo == 2);
            const QList<QCheckBox*>& casillas = c.tipo == 1 ? d.chkHerr : d.chkEmpl;
            ASSERT_EQ(casillas.size(), c.casillas);
            casillas.at(1)->click();
            casillas.last()->click();
            d.reject(); // there is no cancel: the ticks stay
        }
        const QStringList esperadas{rec.columns().at(1).name, rec.columns().last().name};
        EXPECT_EQ(marcas(rec), esperadas);
        // A second dialog over the same record set must show the same ticks without adding columns
        // again.
        frmCfgCaptura otra(context());
        otra.setTipo(c.tipo);
        otra.setCFGCaptura(rec);
        const QList<QCheckBox*>& casillas = c.tipo == 1 ? otra.chkHerr : otra.chkEmpl;
        EXPECT_TRUE(casillas.at(1)->isChecked() && casillas.last()->isChecked() &&
                    !casillas.at(0)->isChecked());
        EXPECT_EQ(rec.columnCount(), c.casillas) << "built once";
    }
}

TEST_P(frmCfgCapturaTest, OtherKeepsTheFlaggedFieldsForTheNextTool)
{
    const qint64 general = clasificacion(QStringLiteral("General"));
    frmMovHerramienta d(context());
    d.gTipoProceso = 0;
    d.inicia();
    // The advanced button opens the configuration, where DESCRIPCION and UNIDAD are ticked before
    // closing.
    f.ui.answerExecAs<frmCfgCaptura>([](frmCfgCaptura& c) {
        c.chkHerr.at(1)->click(); // DESCRIPCION
        c.chkHerr.at(2)->click(); // UNIDAD
        c.cmdBtnCerrar->click();
        return c.result();
    });
    d.cmdAvanzado->click();
    EXPECT_EQ(marcas(d.CFGCaptura()), (QStringList{"DESCRIPCION", "UNIDAD"}));
    // A flagged field gets the button colour as its base, while the unflagged key keeps another
    // colour.
    EXPECT_EQ(d.txtDescripcion->palette().color(QPalette::Base), d.palette().color(QPalette::Button));
    EXPECT_NE(d.txtClave->palette().color(QPalette::Base), d.palette().color(QPalette::Button));

    d.txtClave->setText(QStringLiteral("P-1"));
    d.txtDescripcion->setText(QStringLiteral("Pala"));
    d.cboUnidad->setCurrentIndex(d.cboUnidad->findText(QStringLiteral("Par")));
    d.cboClasificacion->setCurrentIndex(d.cboClasificacion->findData(general));
    d.txtEspecificaciones->setPlainText(QStringLiteral("Mango largo"));
    d.txtLocalizacion->setText(QStringLiteral("A-3"));
    // Other saves this tool, then empties every field except the flagged ones.
    d.cmdOtro->click();

    ASSERT_TRUE(d.gUvoCambios);
    EXPECT_EQ(d.txtClave->text(), QString());
    EXPECT_EQ(d.txtDescripcion->text(), QStringLiteral("Pala"));
    EXPECT_EQ(d.cboUnidad->currentText(), QStringLiteral("Par"));
    // The classification is not flagged, so no entry stays selected.
    EXPECT_EQ(d.cboClasificacion->currentIndex(), -1);
    EXPECT_EQ(d.txtEspecificaciones->toPlainText(), QString());
    EXPECT_EQ(d.txtLocalizacion->text(), QString());

    // Only a new key is typed. The carried description and unit make a second Pala with the unit
    // Par, so the count is 2.
    d.txtClave->setText(QStringLiteral("P-2"));
    d.cmdAceptar->click();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas WHERE DESCRIPCION = 'Pala' AND "
                                   "ID_UNIDAD = ?"),
                    {unidad(QStringLiteral("Par"))}, ColumnType::Integer)
            .toInt64(),
        2);
}

TEST_P(frmCfgCapturaTest, EnterWalksTheToolEditorsFieldsAndEscapeCancels)
{
    frmMovHerramienta d(context());
    d.gTipoProceso = 0;
    d.inicia();
    // The window must be active for key clicks to move the focus as they do for a user.
    activa(d);
    d.txtClave->setFocus();
    d.txtClave->setText(QStringLiteral("E-1"));
    // The fields Enter must visit, in order, starting from the key.
    const QList<QWidget*> orden{d.txtDescripcion, d.cboUnidad, d.cboClasificacion, d.txtLocalizacion,
                                d.txtEspecificaciones};
    for (int paso = 0; paso < orden.size(); ++paso) {
        // Each Enter goes to whichever widget holds the focus at that moment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), orden.at(paso)) << "step " << paso;
    }
    d.txtDescripcion->setText(QStringLiteral("Escalera"));
    d.cboUnidad->setCurrentIndex(0);
    QTest::keyClick(d.txtEspecificaciones, Qt::Key_Return); // a new line in the box, no save
    EXPECT_EQ(d.txtEspecificaciones->toPlainText(), QStringLiteral("\n"));
    d.txtLocalizacion->setFocus();
    // Key_Enter, the keypad key, is checked as well as Return.
    QTest::keyClick(d.txtLocalizacion, Qt::Key_Enter);
    EXPECT_EQ(herramientas(), 0) << "Enter in a field never saves";
    EXPECT_TRUE(d.isVisible());

    // Escape drops what was typed once the user agrees.
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("¿Desea descartar lo capturado?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // verify checks that the queued confirmation was actually asked.
    f.ui.verify();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // After discarding, nothing counts as changed.
    EXPECT_FALSE(d.gUvoCambios);
    EXPECT_EQ(herramientas(), 0);
}

TEST_P(frmCfgCapturaTest, EnterInTheEntryDialogGoesToAcceptWhichEnterThenPresses)
{
    frmAltaCatalogo a(context());
    // Catalogue type 2. Its entry is found afterwards as a classification.
    a.glbytCatalogoDe = 2;
    a.gReFormLoad();
    activa(a);
    a.entrada()->setFocus();
    a.entrada()->setText(QStringLiteral("Pintura"));
    QTest::keyClick(a.entrada(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), a.cmdAceptar);
    // Moving to accept has not accepted yet, so the form still counts as cancelled.
    EXPECT_TRUE(a.gFormaCancelada);
    // Enter on the focused accept button presses it, which stores Pintura.
    QTest::keyClick(a.cmdAceptar, Qt::Key_Return);
    EXPECT_FALSE(a.gFormaCancelada);
    EXPECT_GT(clasificacion(QStringLiteral("Pintura")), 0);

    frmCfgCaptura c(context());
    RecordSet rec;
    c.setCFGCaptura(rec);
    activa(c);
    c.chkHerr.first()->setFocus();
    // Enter on a box moves to the next box instead of toggling it. Space then ticks the second
    // box, DESCRIPCION.
    QTest::keyClick(c.chkHerr.first(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.chkHerr.at(1));
    QTest::keyClick(c.chkHerr.at(1), Qt::Key_Space);
    // Escape closes the dialog, and the tick stays in rec.
    QTest::keyClick(c.chkHerr.at(1), Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(marcas(rec), QStringList{"DESCRIPCION"}) << "Escape keeps the ticks";
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmCfgCapturaTest);

} // namespace
