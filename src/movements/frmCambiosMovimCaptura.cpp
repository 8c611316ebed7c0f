// frmCambiosMovim: what the line grid asks of the editor, the serial numbers of a line, the checks and
// the save.

#include "AppState.h"
#include "ImageViewerRequest.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "ToolEditorRequest.h"
#include "clsSrvMovimientos.h"
#include "frmCambiosMovim.h"
#include "frmSeriesIniciales.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Message numbers used by the quantity checks below: the first when an exit asks for more than the
// line's stock, the second when serial numbers are asked for on a line whose quantity is under
// one.
constexpr int MsgExcedeExistencia = 705;
constexpr int MsgCantidadSeries = 684;
} // namespace

// The grid passes its candidate tools, and the chooser opens on them through the screen registry;
// whatever id the request carries once the chooser closes goes back to the grid, because the
// result of open is not checked here.
qint64 frmCambiosMovim::eligeHerramienta(RecordSet& candidatas)
{
    ToolChooserRequest elige{m_context, candidatas};
    m_context.screens.open(elige);
    return elige.idHerramienta;
}

// Returns -1 when the editor does not open or saves nothing. After a save, the drop-down tools are
// reloaded before the new id is returned, so the grid can find the new tool among them.
qint64 frmCambiosMovim::agregaHerramienta()
{
    ToolEditorRequest alta{m_context, ToolEditorRequest::Agregar};
    if (!m_context.screens.open(alta) || !alta.uvoCambios) return -1;
    cargaHerramientas();
    return alta.idActivo;
}

// Serial rows in m_series are keyed by tool id. When a line switches from one tool to another, for
// example from 12 to 15, the rows of tool 12 are dropped so they cannot be saved under the new
// tool.
void frmCambiosMovim::herramientaPuesta(int fila, qint64 anterior)
{
    const qint64 id = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
    if (anterior > 0 && anterior != id) ReglasMovimiento::quitaSeries(m_series, anterior);
    muestraEstados();
}

// Returns false to keep the grid on the cell. An exit of 5 against a stock of 3 is refused: the
// message appears, the quantity goes back to zero and the cursor returns to the quantity cell. An
// entry keeps any quantity.
bool frmCambiosMovim::cantidadCambiada(int fila, bool conEnter)
{
    Q_UNUSED(conEnter);
    const Decimal4 cantidad = m_partidas->valor(fila, u"CANTIDAD").toDecimal();
    if (g_TipoMovim == ReglasMovimiento::Salida &&
        m_partidas->valor(fila, u"EXISTENCIAS").toDecimal() < cantidad) {
        m_context.messages.showMessage(MsgExcedeExistencia, MsgStyle::Exclamation);
        m_partidas->ponValor(fila, u"CANTIDAD", Decimal4());
        grdDetalleMovim->refresca();
        grdDetalleMovim->irA(fila, QStringLiteral("CANTIDAD"), true);
        return false;
    }
    recalculaTotal();
    // A serial-numbered line with a positive quantity goes straight to serial capture, so the
    // serials are entered while the quantity is still fresh.
    if (m_partidas->valor(fila, u"SERIE").toBool() && cantidad > Decimal4()) seriesDeLinea(fila);
    return true;
}

// A cost change only moves the total; nothing else depends on the cost here.
bool frmCambiosMovim::costoCambiado(int fila, bool conEnter)
{
    Q_UNUSED(fila);
    Q_UNUSED(conEnter);
    recalculaTotal();
    return true;
}

// A deleted line takes its tool's serial rows with it before the total is recomputed.
void frmCambiosMovim::partidaBorrada(qint64 idHerramienta)
{
    ReglasMovimiento::quitaSeries(m_series, idHerramienta);
    recalculaTotal();
}

void frmCambiosMovim::filaCambiada(int fila)
{
    Q_UNUSED(fila);
    muestraEstados();
}

// Needs a current, non-blank line. In a query it opens the serial screen in process 4 on the saved
// line's tool and detail id. In capture it hands over to seriesDeLinea.
void frmCambiosMovim::editaSeries()
{
    trap(QStringLiteral("frmCambiosMovim.editaSeries"), [&] {
        const int fila = grdDetalleMovim->filaActual();
        if (!m_partidas || fila < 0 || m_partidas->esBlanco(fila)) return;
        if (!esCaptura()) {
            frmSeriesIniciales pantalla(m_context, this);
            pantalla.g_TipoProceso = 4;
            pantalla.g_IdHerramientas = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
            pantalla.g_IdDetalleMovim = m_partidas->valor(fila, u"ID_DETALLEMOV").toInt64();
            pantalla.inicia();
            m_context.ui.exec(pantalla);
            return;
        }
        seriesDeLinea(fila);
    });
}

void frmCambiosMovim::seriesDeLinea(int fila)
{
    const Decimal4 cantidad = m_partidas->valor(fila, u"CANTIDAD").toDecimal();
    if (cantidad < Decimal4::fromInt(1)) {
        m_context.messages.showMessage(MsgCantidadSeries, MsgStyle::Exclamation);
        grdDetalleMovim->irA(fila, QStringLiteral("CANTIDAD"), true);
        return;
    }
    const qint64 id = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
    const int unidades = int(cantidad.raw() / Decimal4::Scale);
    const bool entrada = g_TipoMovim == ReglasMovimiento::Entrada;
    if (entrada) ReglasMovimiento::ajustaSeriesEntrada(m_series, id, m_partidas->partida(fila), unidades);
    // The filter shows the serial screen only this tool's rows. QuitaFiltro clears it when the
    // function leaves, even if the screen throws, so later saves and lines see every row.
    m_series.setFilter(QStringLiteral("ID_HERRAMIENTA = %1").arg(id));
    struct QuitaFiltro
    {
        RecordSet& rs;
        ~QuitaFiltro() { rs.setFilter({}); }
    } quita{m_series};
    frmSeriesIniciales pantalla(m_context, this);
    pantalla.g_TipoProceso = entrada ? 1 : 5;
    pantalla.g_IdHerramientas = id;
    pantalla.g_Series = &m_series;
    pantalla.g_Cantidad = unidades;
    pantalla.g_Partida = m_partidas->partida(fila);
    pantalla.inicia();
    m_context.ui.exec(pantalla);
}

// Line checks run first. Serial numbers are validated by the movements service only when every
// line passes. Every failure is shown. A line failure puts the cursor on its own cell; a serial
// failure puts it on the current row's tool key.
bool frmCambiosMovim::revisa()
{
    std::optional<PartidasDocumento::Falla> primera =
        m_partidas->revisa(ReglasMovimiento::mensajes(g_TipoMovim));
    QList<PartidasDocumento::Falla> fallas;
    if (primera) {
        fallas.append(*primera);
    } else {
        clsSrvMovimientos movimientos(m_context.database);
        fallas =
            ReglasMovimiento::revisaSeries(*m_partidas, m_series, g_TipoMovim, [&](const RecordSet& filas) {
                return movimientos.ValidaSeries(filas);
            });
    }
    if (fallas.isEmpty()) return true;
    const int actual = grdDetalleMovim->filaActual();
    for (const PartidasDocumento::Falla& f : std::as_const(fallas))
        m_context.messages.showMessage(f.mensaje, MsgStyle::Exclamation, f.argumentos);
    grdDetalleMovim->setFocus();
    const PartidasDocumento::Falla& f = fallas.constFirst();
    if (f.fila >= 0 && primera)
        grdDetalleMovim->irA(f.fila, f.campo);
    else if (actual >= 0)
        grdDetalleMovim->irA(actual, QStringLiteral("CLAVE_HERRAMIENTA"));
    return false;
}

// Everything up to the save runs inside the trap. Any throw leaves guardado false and the screen
// and the g_ fields untouched. The total is recomputed before the checks so that MONTO matches the
// lines.
bool frmCambiosMovim::acepta(bool nuevo)
{
    bool guardado = false;
    trap(QStringLiteral("frmCambiosMovim.acepta"), [&] {
        if (!esCaptura()) return;
        BusyCursor reloj(m_context.ui);
        clsSrvMovimientos movimientos(m_context.database);
        movimientos.DescripcionMovimiento(texto(g_TipoMovim == ReglasMovimiento::Entrada ? 36 : 37));
        recalculaTotal();
        if (!revisa()) return;
        RecordSet master = movimientos.ObtenMasterVacio();
        master.addNew();
        master.setValue(u"TIPO", qint64(g_TipoMovim));
        master.setValue(u"ID_CONCEPTO", conceptoElegido());
        master.setValue(u"ID_USUARIO", qint64(m_context.state.userId));
        master.setValue(u"REFERENCIA", ReglasMovimiento::limpiaReferencia(txtRef->text()));
        master.setValue(u"FECHA", cbodFechaMov->date());
        master.setValue(u"OBSERVACION", m_observacion);
        master.setValue(u"MONTO", m_total);
        master.update();
        // The master, lines and serials are saved in one call. The returned number becomes the
        // active id and the document text; for example, 1045 becomes "1045".
        const qint64 numero = movimientos.GuardaMovimiento(master, m_lineas, m_series);
        m_ultimoGuardado = g_lngIDActivo = numero;
        g_strDocumento = QString::number(numero);
        g_HuboCambios = true;
        guardado = true;
    });
    if (!guardado) return false;
    if (!nuevo) {
        accept();
        return true;
    }
    // The reset for the next document has its own trap, so the document already saved still makes
    // acepta return true even if the reset fails.
    trap(QStringLiteral("frmCambiosMovim.acepta"), [&] {
        txtRef->clear();
        nuevoDocumento();
        cargaHerramientas();
        muestraEstados();
        txtRef->setFocus();
    });
    return true;
}
