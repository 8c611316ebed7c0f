/*
 * Drives the catalogue screens through Jornada. Each method opens a module by its menu command,
 * queues a scripted answer for the editor dialog that the next Add command opens, runs that
 * command, and then checks the list screen's record set. The answer lambda fills the dialog's
 * fields and clicks its buttons as a user would, and its return value becomes the dialog's result.
 * Packages reuse the auxiliary-catalogue path to create their entry before tool lines are added to
 * it.
 */
#include "CatalogosDriver.h"

#include "Jornada.h"
#include "frmAddHerrPaqu.h"
#include "frmAltaCatalogo.h"
#include "frmCatEmpleados.h"
#include "frmCatHerramienta.h"
#include "frmCatalogosAux.h"
#include "frmMovEmpleados.h"
#include "frmMovHerramienta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

// Chooses the entry of a list whose text is `texto`; fails the test when it is not offered.
void eligeEn(QComboBox& lista, const QString& texto)
{
    // findText gives -1 when the entry is absent. The failure is recorded but the test goes on,
    // and index -1 leaves the list with no selection.
    const int i = lista.findText(texto);
    EXPECT_GE(i, 0) << texto.toStdString() << " is not offered";
    lista.setCurrentIndex(i);
}

} // namespace

void CatalogosDriver::entradaAuxiliar(int pestana, const QString& descripcion)
{
    frmCatalogosAux* s = m_j.abre<frmCatalogosAux>("ID_MnuCatAux");
    ASSERT_NE(s, nullptr);
    s->tabCatalogos->setCurrentIndex(pestana);
    // The answer must be queued before ID_MnuAgregar, because the dialog opens while that command
    // runs.
    m_j.ui().answerExecAs<frmAltaCatalogo>([descripcion](frmAltaCatalogo& d) {
        d.entrada()->setText(descripcion);
        d.cmdAceptar->click();
        return d.result();
    });
    m_j.ejecuta("ID_MnuAgregar");
    // After the add, the new entry is expected to be the record set's current row.
    ASSERT_FALSE(s->recordSet().isEof());
    EXPECT_EQ(s->recordSet().value(u"DESCRIPCION").toString(), descripcion) << "the new entry is current";
}

void CatalogosDriver::herramientas(const QList<Herramienta>& herramientas)
{
    frmCatHerramienta* s = m_j.abre<frmCatHerramienta>("ID_MnuCatHerr");
    ASSERT_NE(s, nullptr);
    const int antes = s->recordSet().recordCount();
    m_j.ui().answerExecAs<frmMovHerramienta>([herramientas](frmMovHerramienta& d) {
        for (int i = 0; i < herramientas.size(); ++i) {
            const Herramienta& h = herramientas.at(i);
            d.txtClave->setText(h.clave);
            d.txtDescripcion->setText(h.descripcion);
            eligeEn(*d.cboUnidad, h.unidad);
            if (!h.clasificacion.isEmpty()) eligeEn(*d.cboClasificacion, h.clasificacion);
            d.chkPedirNumeroDeSerie->setChecked(h.serie);
            // The last tool is saved by Accept below, not by "save and another", so with three
            // tools the dialog is reset twice.
            if (i + 1 == herramientas.size()) break;
            d.cmdOtro->click();
            EXPECT_EQ(d.txtClave->text(), QString())
                << "\"save and another\" after " << h.clave.toStdString();
        }
        d.cmdAceptar->click();
        return d.result();
    });
    m_j.ejecuta("ID_MnuAgregar");
    // Compares against the count taken before the editor opened: three tools added to a list of
    // five must give eight.
    EXPECT_EQ(s->recordSet().recordCount(), antes + herramientas.size());
}

void CatalogosDriver::empleados(const QStringList& nombres)
{
    frmCatEmpleados* s = m_j.abre<frmCatEmpleados>("ID_MnuCatEmpl");
    ASSERT_NE(s, nullptr);
    const int antes = s->recordSet().recordCount();
    m_j.ui().answerExecAs<frmMovEmpleados>([nombres](frmMovEmpleados& d) {
        for (int i = 0; i < nombres.size(); ++i) {
            d.txtNombre->setText(nombres.at(i));
            d.txtDepartamento->setText(QStringLiteral("Mantenimiento"));
            (i + 1 < nombres.size() ? d.cmdOtro : d.cmdAceptar)->click();
        }
        return d.result();
    });
    m_j.ejecuta("ID_MnuAgregar");
    EXPECT_EQ(s->recordSet().recordCount(), antes + nombres.size());
}

void CatalogosDriver::paquete(const QString& nombre, const QList<std::pair<QString, int>>& lineas)
{
    // Tab 3 holds packages. Adding the name leaves that entry current, so the tool lines below go
    // into this package.
    entradaAuxiliar(3, nombre);
    auto* s = dynamic_cast<frmCatalogosAux*>(m_j.ventana().activeScreen());
    ASSERT_NE(s, nullptr);
    m_j.ui().answerExecAs<frmAddHerrPaqu>([lineas](frmAddHerrPaqu& d) {
        for (int i = 0; i < lineas.size(); ++i) {
            eligeEn(*d.cboHerramienta, lineas.at(i).first);
            d.txtCantidad->setValue(lineas.at(i).second);
            (i + 1 < lineas.size() ? d.cmdOtro : d.cmdAceptar)->click();
        }
        return d.result();
    });
    // The tool dialog is opened by the screen's own command button rather than by a menu command.
    m_j.pulsa(frmCatalogosAux::CmdAgregarHerramienta);
    EXPECT_EQ(s->herramientasPaquete().recordCount(), lineas.size());
}
