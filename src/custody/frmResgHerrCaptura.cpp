// frmResgHerr: what the line grid asks of the editor, the serial numbers of a line, the package import,
// the checks and the save.

#include "AppState.h"
#include "CajaEmpleados.h"
#include "PackageChooserRequest.h"
#include "ReciboResguardo.h"
#include "ReglasResguardos.h"
#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "ToolChooserRequest.h"
#include "ToolEditorRequest.h"
#include "clsSrvCatalogos.h"
#include "clsSrvHistoria.h"
#include "clsSrvResguardos.h"
#include "frmResgHerr.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int MsgSinExistencia = 705;
constexpr int MsgExcede = 721;
constexpr int MsgPaqueteVacio = 693;
constexpr int MsgSinHerramientas = 694;
constexpr int MsgOmitida = 695;
constexpr int MsgSinEmpleado = 717;
constexpr int MsgFechaLimite = 2804;
constexpr int TxtDescripcion = 37;
constexpr int TxtUltimoEstado = 2846;
} // namespace

qint64 frmResgHerr::eligeHerramienta(RecordSet& candidatas)
{
    ToolChooserRequest elige{m_context, candidatas};
    m_context.screens.open(elige);
    return elige.idHerramienta;
}

qint64 frmResgHerr::agregaHerramienta()
{
    ToolEditorRequest alta{m_context, ToolEditorRequest::Agregar};
    if (!m_context.screens.open(alta) || !alta.uvoCambios) return -1;
    cargaHerramientas();
    return alta.idActivo;
}

bool frmResgHerr::aceptaHerramienta(int fila, const RecordSet& herramienta)
{
    Q_UNUSED(fila);
    if (herramienta.value(u"EXISTENCIAS").toDecimal() > Decimal4()) return true;
    m_context.messages.showMessage(MsgSinExistencia, MsgStyle::Exclamation);
    return false;
}

void frmResgHerr::herramientaPuesta(int fila, qint64 anterior)
{
    const qint64 id = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
    if (anterior > 0 && anterior != id) ReglasResguardo::quitaSeries(m_series, anterior);
    muestraEstados();
}

bool frmResgHerr::cantidadCambiada(int fila, bool conEnter)
{
    const Decimal4 cantidad = m_partidas->valor(fila, u"CANTIDAD").toDecimal();
    const Decimal4 existencia = m_partidas->valor(fila, u"EXISTENCIAS").toDecimal();
    if (cantidad > existencia) {
        m_context.messages.showMessage(MsgExcede, MsgStyle::Exclamation, {existencia.toPlainString()});
        grdDetalleMovim->irA(fila, QStringLiteral("CANTIDAD"), conEnter);
        return false;
    }
    if (conEnter && m_partidas->valor(fila, u"SERIE").toBool() && cantidad > Decimal4()) seriesDeLinea(fila);
    return true;
}

void frmResgHerr::partidaBorrada(qint64 idHerramienta)
{
    ReglasResguardo::quitaSeries(m_series, idHerramienta);
}

void frmResgHerr::filaCambiada(int fila)
{
    Q_UNUSED(fila);
    muestraEstados();
}

void frmResgHerr::editaSeries()
{
    trap(QStringLiteral("frmResgHerr.editaSeries"), [&] {
        const int fila = grdDetalleMovim->filaActual();
        if (!m_partidas || fila < 0 || m_partidas->esBlanco(fila)) return;
        if (!m_partidas->valor(fila, u"SERIE").toBool()) return;
        seriesDeLinea(fila);
    });
}

void frmResgHerr::seriesDeLinea(int fila)
{
    const qint64 id = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
    m_series.setFilter(QStringLiteral("ID_HERRAMIENTA = %1").arg(id));
    struct QuitaFiltro
    {
        RecordSet& rs;
        ~QuitaFiltro() { rs.setFilter({}); }
    } quita{m_series};
    SeriesRequest eleccion{m_context, SeriesRequest::Resguardo, id};
    eleccion.idEmpleado = cboEmpleados->id();
    eleccion.series = &m_series;
    eleccion.cantidad = m_partidas->valor(fila, u"CANTIDAD").toDecimal();
    // What each unit last came back as, so a unit returned needing repair is seen before it goes out.
    eleccion.tituloNotas = texto(TxtUltimoEstado);
    const QHash<qint64, int> estados =
        ReglasResguardo::ultimoEstado(clsSrvHistoria(m_context.database).ObtenHistoriaHerramienta(id));
    for (auto e = estados.cbegin(); e != estados.cend(); ++e)
        eleccion.notas.insert(e.key(),
                              texto(ReglasResguardos::textoEstadoDevolucion(Value(qint64(e.value())))));
    m_context.screens.open(eleccion);
}

void frmResgHerr::importaPaquete()
{
    trap(QStringLiteral("frmResgHerr.importaPaquete"), [&] {
        PackageChooserRequest elige{m_context};
        if (!m_context.screens.open(elige) || elige.cancelado || elige.idPaquete <= 0) return;
        if (m_herramientas.recordCount() == 0) {
            m_context.messages.showMessage(MsgSinHerramientas, MsgStyle::Exclamation);
            return;
        }
        clsSrvCatalogos catalogos(m_context.database);
        const RecordSet paquete = catalogos.ObtenHerramientasPaquete(elige.idPaquete);
        if (paquete.recordCount() == 0) {
            m_context.messages.showMessage(MsgPaqueteVacio, MsgStyle::Exclamation);
            return;
        }
        const ReglasResguardo::Importacion hecho =
            ReglasResguardo::importaPaquete(*m_partidas, m_herramientas, paquete);
        for (const QString& omitida : hecho.omitidas)
            m_context.messages.showMessage(MsgOmitida, MsgStyle::Exclamation, {omitida});
        grdDetalleMovim->refresca();
        cmdImportaHerrDePaquete->setEnabled(false);
        grdDetalleMovim->setFocus();
        grdDetalleMovim->irA(0, QStringLiteral("CANTIDAD"));
        muestraEstados();
    });
}

bool frmResgHerr::revisa()
{
    std::optional<PartidasDocumento::Falla> primera = m_partidas->revisa(ReglasResguardo::mensajes());
    QList<PartidasDocumento::Falla> fallas;
    if (primera)
        fallas.append(*primera);
    else
        fallas = ReglasResguardo::revisaSeries(*m_partidas, m_series);
    if (fallas.isEmpty()) return true;
    for (const PartidasDocumento::Falla& f : std::as_const(fallas))
        m_context.messages.showMessage(f.mensaje, MsgStyle::Exclamation, f.argumentos);
    const PartidasDocumento::Falla& f = fallas.constFirst();
    grdDetalleMovim->setFocus();
    if (f.fila >= 0) grdDetalleMovim->irA(f.fila, f.campo);
    return false;
}

bool frmResgHerr::acepta(bool otro)
{
    bool guardado = false;
    modReportes::DatosRecibo recibo;
    trap(QStringLiteral("frmResgHerr.acepta"), [&] {
        if (cboEmpleados->id() <= 0 && !cboEmpleados->currentText().trimmed().isEmpty())
            cboEmpleados->elige(cboEmpleados->currentText());
        if (cboEmpleados->id() <= 0) {
            m_context.messages.showMessage(MsgSinEmpleado, MsgStyle::Exclamation);
            cboEmpleados->setFocus();
            return;
        }
        BusyCursor reloj(m_context.ui);
        clsSrvResguardos resguardos(m_context.database);
        resguardos.DescripcionResguardo(texto(TxtDescripcion));
        if (!revisa()) return;
        if (chkAplicaFechaLimite->isChecked() && cboFechaLimite->date() < cbodFechaMov->date()) {
            m_context.messages.showMessage(MsgFechaLimite, MsgStyle::Exclamation);
            cboFechaLimite->setFocus();
            return;
        }
        if (!revisaVencidos(true)) return;
        RecordSet master = resguardos.ObtenMasterResguardo();
        master.addNew();
        master.setValue(u"ID_USUARIO", qint64(m_context.state.userId));
        master.setValue(u"REFERENCIA", txtRef->text().trimmed());
        master.setValue(u"FECHA", cbodFechaMov->date());
        master.setValue(u"MONTO", Decimal4());
        master.setValue(u"ID_EMPLEADO", cboEmpleados->id());
        master.setValue(u"OBSERVACION", m_observacion);
        if (chkAplicaFechaLimite->isChecked()) master.setValue(u"FECHA_LIMITE", cboFechaLimite->date());
        master.update();
        const qint64 numero = resguardos.GuardaResguardo(master, m_lineas, m_series);
        m_ultimoGuardado = g_lngIDActivo = numero;
        g_HuboCambios = true;
        guardado = true;
        recibo.documento = numero;
        recibo.tipo = 1;
        recibo.fecha = cbodFechaMov->date();
        recibo.empleado = cboEmpleados->nombre();
        recibo.referencia = txtRef->text().trimmed();
        recibo.comentario = m_observacion;
        recibo.correo = cboEmpleados->correo();
    });
    if (!guardado) return false;
    ReciboResguardo::ofrece(m_context, recibo);
    if (!otro) {
        accept();
        return true;
    }
    trap(QStringLiteral("frmResgHerr.acepta"), [&] {
        nuevoDocumento();
        acotaFecha();
        cboEmpleados->setFocus();
    });
    return true;
}
