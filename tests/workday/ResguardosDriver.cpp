/*
 * Drives the custody and return screens through Jornada. Each method opens the custody list on the
 * tab it needs, queues one answer for the editor that Add opens, and runs that command. The answer
 * picks the employee, types lines into the grid, and queues answers for the dialogs and messages
 * that typing and saving will raise before it accepts or cancels. Units of serial-numbered lines
 * are chosen through eligeUnidades, which ticks rows in the serial screen. Results come back as a
 * receipt PDF path, the message texts shown, or a refusal text.
 */
#include "ResguardosDriver.h"

#include "CajaEmpleados.h"
#include "GridPartidas.h"
#include "Jornada.h"
#include "ModeloDevolucion.h"
#include "PartidasDocumento.h"
#include "RecordSetModel.h"
#include "frmResgDev.h"
#include "frmResgHerr.h"
#include "frmResguardoMain.h"
#include "frmSelecPaquete.h"
#include "frmSeriesIniciales.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// The serial screen's answer that ticks the units `unidades` in its grid, as a user clicks them.
ScriptedUi::ExecAnswer eligeUnidades(const QStringList& unidades)
{
    // The answer receives the dialog generically. It checks for a frmSeriesIniciales with a grid
    // before touching anything, and rejects the dialog otherwise.
    return [unidades](QDialog& pantalla) {
        auto* s = qobject_cast<frmSeriesIniciales*>(&pantalla);
        auto* grid = pantalla.findChild<QTableView*>();
        if (!s || !grid) {
            ADD_FAILURE() << "the serial screen was not opened";
            return int(QDialog::Rejected);
        }
        QAbstractItemModel* m = grid->model();
        int casilla = -1;
        // The tick column is found from the first row's flags, keeping the last checkable column.
        // With no rows it stays -1, and nothing is ticked.
        for (int c = 0; c < m->columnCount() && m->rowCount() > 0; ++c)
            if (m->flags(m->index(0, c)) & Qt::ItemIsUserCheckable) casilla = c;
        RecordSet& filas = *s->filas();
        // Each wanted unit is looked up by SERIE_DESC, and the last matching row wins. A missing
        // unit fails the test, but the dialog is still accepted.
        for (const QString& unidad : unidades) {
            int fila = -1;
            for (int r = 0; r < filas.recordCount(); ++r)
                if (filas.valueAt(r, filas.fieldIndex(u"SERIE_DESC")).toString() == unidad) fila = r;
            EXPECT_GE(fila, 0) << "unit " << unidad.toStdString() << " is not offered";
            if (fila >= 0 && casilla >= 0)
                m->setData(m->index(fila, casilla), Qt::Checked, Qt::CheckStateRole);
        }
        return int(QDialog::Accepted);
    };
}

frmResguardoMain* abreLista(Jornada& j, int pestana)
{
    auto* s = j.abre<frmResguardoMain>("ID_MnuResguardo");
    if (s) s->pestanas()->setCurrentIndex(pestana);
    return s;
}

} // namespace

QString ResguardosDriver::resguarda(const Resguardo& r)
{
    if (!abreLista(m_j, frmResguardoMain::VistaResguardos)) return {};
    Jornada& j = m_j;
    const QString ruta = QStringLiteral("resguardo-") + r.empleado;
    QString pdf;
    j.ui().answerExecAs<frmResgHerr>([&j, &pdf, r, ruta](frmResgHerr& e) {
        EXPECT_TRUE(e.cboEmpleados->elige(r.empleado));
        GridPartidas& g = *e.grdDetalleMovim;
        if (!r.paquete.isEmpty()) {
            j.ui().answerExecAs<frmSelecPaquete>([paquete = r.paquete](frmSelecPaquete& d) {
                d.cboPaquete->setCurrentIndex(d.cboPaquete->findText(paquete));
                d.cmdAceptar->click();
                return d.result();
            });
            e.cmdImportaHerrDePaquete->click();
            // After the import, every non-blank row whose key starts with S gets the same unit
            // list through the series button. The cursor is first put on that row's quantity cell.
            for (int fila = 0; fila < e.partidas().filas(); ++fila)
                if (!e.partidas().esBlanco(fila) &&
                    e.partidas().valor(fila, u"CLAVE_HERRAMIENTA").toString().startsWith(u'S')) {
                    g.irA(fila, QStringLiteral("CANTIDAD"));
                    j.ui().answerExec(eligeUnidades(r.unidadesPaquete));
                    e.cmdEditSeries->click();
                }
        }
        // Typed lines follow on the blank last row, each with its units queued before its quantity
        // is typed.
        for (const Prestamo& p : r.lineas) {
            const int fila = e.partidas().filas() - 1;
            g.capturaClave(fila, p.clave, GridPartidas::Fin::Enter);
            if (!p.unidades.isEmpty()) j.ui().answerExec(eligeUnidades(p.unidades));
            g.capturaNumero(fila, QStringLiteral("CANTIDAD"), p.cantidad, true);
        }
        // Queued before Accept, so the receipt question that saving asks is answered Yes and
        // printed to this path.
        pdf = j.reciboA(ruta);
        e.cmdAceptar->click();
        return e.result();
    });
    j.ejecuta("ID_MnuAgregar");
    return pdf;
}

QStringList ResguardosDriver::resguardoSinExistencia(const QString& empleado, const QString& clave,
                                                     const QString& cantidad)
{
    if (!abreLista(m_j, frmResguardoMain::VistaResguardos)) return {};
    Jornada& j = m_j;
    // Only messages shown after this count are returned: with three messages before and two raised
    // here, those two are returned.
    const int antes = int(j.ui().messageTexts().size());
    j.ui().answerExecAs<frmResgHerr>([&j, empleado, clave, cantidad](frmResgHerr& e) {
        EXPECT_TRUE(e.cboEmpleados->elige(empleado));
        GridPartidas& g = *e.grdDetalleMovim;
        g.capturaClave(0, clave, GridPartidas::Fin::Enter);
        // Each OK answer is queued just before the typing step that is expected to raise its
        // message.
        j.ui().answerMessage(MsgButton::Ok, QStringLiteral("existencia"));
        g.capturaNumero(0, QStringLiteral("CANTIDAD"), cantidad, true);
        j.ui().answerMessage(MsgButton::Ok, QStringLiteral("partida 1"));
        e.cmdAceptar->click();
        EXPECT_TRUE(e.isVisible() || e.result() != QDialog::Accepted) << "a refused custody closes nothing";
        // Yes answers the prompt on cancel, so the typed document is dropped and the dialog
        // closes.
        j.ui().answerMessage(MsgButton::Yes);
        e.cmdCancelar->click();
        return e.result();
    });
    j.ejecuta("ID_MnuAgregar");
    return j.ui().messageTexts().mid(antes);
}

QString ResguardosDriver::resguardoEnCarrera(const QString& empleado, const QString& clave,
                                             const QString& cantidad,
                                             const std::function<void()>& antesDeAceptar)
{
    if (!abreLista(m_j, frmResguardoMain::VistaResguardos)) return QStringLiteral("no list");
    Jornada& j = m_j;
    QString rechazo;
    j.ui().answerExecAs<frmResgHerr>([&](frmResgHerr& e) {
        EXPECT_TRUE(e.cboEmpleados->elige(empleado));
        GridPartidas& g = *e.grdDetalleMovim;
        g.capturaClave(0, clave, GridPartidas::Fin::Enter);
        g.capturaNumero(0, QStringLiteral("CANTIDAD"), cantidad, true);
        // The callback runs after typing and before Accept, so another Jornada over the same
        // database can act in between.
        antesDeAceptar();
        const qsizetype antes = j.ui().messageTexts().size();
        // The winner is asked about the receipt (No); the loser sees the refusal (OK).
        j.ui().answerAnyMessage([](const QString&, int style) {
            return (style & MsgStyle::ButtonsMask) == MsgStyle::YesNo ? MsgButton::No : MsgButton::Ok;
        });
        e.cmdAceptar->click();
        // When g_HuboCambios is set after Accept, the answer ends here and rechazo stays empty.
        // Otherwise the first message raised by Accept is kept as the refusal; value gives an
        // empty string when no message was shown.
        if (e.g_HuboCambios) return e.result();
        rechazo = j.ui().messageTexts().value(antes);
        j.ui().answerMessage(MsgButton::Yes); // drops the document typed
        e.cmdCancelar->click();
        return e.result();
    });
    j.ejecuta("ID_MnuAgregar");
    return rechazo;
}

QString ResguardosDriver::devuelve(const QString& empleado, const QStringList& escaneos,
                                   const QStringList& inservibles)
{
    if (!abreLista(m_j, frmResguardoMain::VistaDevoluciones)) return {};
    Jornada& j = m_j;
    QString pdf;
    j.ui().answerExecAs<frmResgDev>([&j, &pdf, empleado, escaneos, inservibles](frmResgDev& p) {
        EXPECT_TRUE(p.cboEmpleados->elige(empleado));
        // Each code is typed into the scan field and confirmed with Return, as a scanner would.
        for (const QString& codigo : escaneos) {
            p.txtEscanea->setText(codigo);
            QTest::keyClick(p.txtEscanea, Qt::Key_Return);
        }
        QAbstractItemModel* m = p.grdDetalleMovim->model();
        RecordSet& filas = p.filas();
        for (const QString& unidad : inservibles) {
            int fila = -1;
            for (int r = 0; r < filas.recordCount(); ++r)
                if (filas.valueAt(r, filas.fieldIndex(u"SERIE_DESCRIP")).toString() == unidad) fila = r;
            EXPECT_GE(fila, 0) << "unit " << unidad.toStdString() << " is not held";
            if (fila >= 0) {
                EXPECT_TRUE(m->setData(m->index(fila, ModeloDevolucion::ColEstado), 3, Qt::EditRole));
            }
        }
        pdf = j.reciboA(QStringLiteral("devolucion-") + empleado);
        p.cmdAceptar->click();
        return p.result();
    });
    j.ejecuta("ID_MnuAgregar");
    return pdf;
}

void ResguardosDriver::cancelaDevolucion(qint64 numero)
{
    if (!abreLista(m_j, frmResguardoMain::VistaDevoluciones)) return;
    if (!m_j.alRenglon(u"DOCUMENTO", QString::number(numero))) return;
    // The Yes answer, tagged with the document number, is queued before the undo command asks for
    // confirmation.
    m_j.ui().answerMessage(MsgButton::Yes, QString::number(numero));
    m_j.ejecuta("ID_Undo");
}

QStringList ResguardosDriver::documentos(int pestana)
{
    frmResguardoMain* s = abreLista(m_j, pestana);
    QStringList out;
    if (!s) return out;
    for (int r = 0; r < s->model().rowCount(); ++r)
        out << s->model().displayText(r, 0) + u':' + s->model().displayText(r, 6);
    return out;
}
