/*
 * Drives the movement and stock screens through Jornada. Capturing a document opens the movement
 * list, picks the entries or exits tab, and queues an answer that types the reference and each
 * line into the editor's grid and accepts; then the Add command runs. The queued answer records
 * the saved document's id, so the list can be checked against it. The stock helpers open
 * frmExistHerr. Each print helper selects a row where needed, queues a PDF target with
 * Jornada::imprimeA, and runs the print command.
 */
#include "MovimientosDriver.h"

#include "GridPartidas.h"
#include "Jornada.h"
#include "PartidasDocumento.h"
#include "RecordSetModel.h"
#include "frmCambiaPrecio.h"
#include "frmCambiosMovim.h"
#include "frmExistHerr.h"
#include "frmHistHerr.h"
#include "frmPrincipalMovim.h"
#include "frmSeriesIniciales.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

qint64 MovimientosDriver::captura(int vista, const QString& referencia, const QList<Linea>& lineas)
{
    frmPrincipalMovim* s = m_j.abre<frmPrincipalMovim>("ID_MnuMovimientos");
    if (!s) return -1;
    s->tabMovimientos->setCurrentIndex(vista);
    Jornada& j = m_j;
    qint64 guardado = -1;
    // The answer runs later, inside ejecuta, so j and guardado are captured by reference and the
    // line data by value.
    j.ui().answerExecAs<frmCambiosMovim>([&j, &guardado, referencia, lineas](frmCambiosMovim& e) {
        e.txtRef->setText(referencia);
        GridPartidas& g = *e.grdDetalleMovim;
        for (const Linea& l : lineas) {
            // Each line is typed on the grid's last row, the blank one kept for a new line.
            const int fila = e.partidas().filas() - 1;
            g.capturaClave(fila, l.clave, GridPartidas::Fin::Enter);
            if (!l.series.isEmpty())
                j.ui().answerExecAs<frmSeriesIniciales>([series = l.series](frmSeriesIniciales& p) {
                    EXPECT_EQ(p.filas()->recordCount(), series.size());
                    for (int i = 0; i < series.size(); ++i)
                        p.escribeSerie(i, series.at(i));
                    return int(QDialog::Accepted);
                });
            g.capturaNumero(fila, QStringLiteral("CANTIDAD"), l.cantidad, true);
            if (!l.costo.isEmpty()) g.capturaNumero(fila, QStringLiteral("COSTO"), l.costo, true);
        }
        e.cmdAceptar->click();
        // Read after Accept. guardado stays -1 when the dialog was never shown, which fails the
        // check below.
        guardado = e.g_lngIDActivo;
        return e.result();
    });
    j.ejecuta("ID_MnuAgregar");
    EXPECT_GT(guardado, 0) << referencia.toStdString() << " was not saved";
    EXPECT_EQ(s->currentRowId(), guardado) << "the list stands on the document saved";
    return guardado;
}

QStringList MovimientosDriver::documentos(int vista)
{
    QStringList out;
    frmPrincipalMovim* s = m_j.abre<frmPrincipalMovim>("ID_MnuMovimientos");
    if (!s) return out;
    s->tabMovimientos->setCurrentIndex(vista);
    for (int fila = 0; fila < s->model().rowCount(); ++fila)
        out << s->model().displayText(fila, 0) + u':' + s->model().displayText(fila, 3);
    return out;
}

void MovimientosDriver::cambiaCosto(const QString& clave, const QString& costo)
{
    frmExistHerr* s = m_j.abre<frmExistHerr>("ID_ExistValu");
    // When no row matches, alRenglon has already failed the test and no cost dialog is answered.
    if (!s || !m_j.alRenglon(u"CLAVE_HERRAMIENTA", clave)) return;
    m_j.ui().answerExecAs<frmCambiaPrecio>([costo](frmCambiaPrecio& d) {
        d.txtPrecio->setText(costo);
        d.cmdAceptar->click();
        return d.result();
    });
    s->cmdCambiaPrecio->click();
}

Decimal4 MovimientosDriver::valorTotal()
{
    frmExistHerr* s = m_j.abre<frmExistHerr>("ID_ExistValu");
    // Returns a default Decimal4 when the screen does not open.
    return s ? s->montoTotal() : Decimal4();
}

QString MovimientosDriver::imprimeExistencias()
{
    if (!m_j.abre<frmExistHerr>("ID_ExistValu")) return {};
    const QString ruta = m_j.imprimeA(QStringLiteral("existencias"));
    m_j.ejecuta("ID_MnuImprimir");
    return ruta;
}

QString MovimientosDriver::imprimeKardex(const QString& clave)
{
    frmPrincipalMovim* s = m_j.abre<frmPrincipalMovim>("ID_MnuMovimientos");
    if (!s) return {};
    s->tabMovimientos->setCurrentIndex(frmPrincipalMovim::VistaKardex);
    if (!m_j.alRenglon(u"CLAVE_HERRAMIENTA", clave)) return {};
    const QString ruta = m_j.imprimeA(QStringLiteral("kardex-") + clave);
    m_j.ejecuta("ID_MnuImprimir");
    return ruta;
}

QString MovimientosDriver::imprimeHistoria(const QString& nombre)
{
    frmHistHerr* s = m_j.abre<frmHistHerr>("ID_MnuHistoriales");
    if (!s) return {};
    // The tab index is one less than the PorEmpleado value.
    s->tabHistoria->setCurrentIndex(frmHistHerr::PorEmpleado - 1);
    if (!m_j.alRenglon(u"NOMBRE", nombre)) return {};
    const QString ruta = m_j.imprimeA(QStringLiteral("historia-") + nombre);
    m_j.ejecuta("ID_MnuImprimir");
    return ruta;
}
