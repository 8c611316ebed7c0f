/*
 * Capture dialog for returning tools held in custody. Choosing an employee fills m_filas from that
 * employee's pending lines. Lines are then marked for return by scanning, by the Space key or
 * checkbox, or a whole document at once, and keys 1 to 5 set a line's return state. Accepting runs
 * guarda, which writes a return master, the lines and an optional movement built by
 * ReglasResguardo::baja in one GuardaResguardo call; the dialog then offers the receipt and either
 * closes or clears for another return. m_filas is shown through ModeloDevolucion, so each reload
 * detaches the model first and reattaches it after.
 */
#include "frmResgDev.h"

#include "AppState.h"
#include "CajaEmpleados.h"
#include "CapturaResguardo.h"
#include "CapturaTexto.h"
#include "CustodyRequests.h"
#include "ModeloDevolucion.h"
#include "ReciboResguardo.h"
#include "ScreenRegistry.h"
#include "ServiceError.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"
#include "frmNotas.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int SeccionPrincipal = 10;
constexpr int SeccionTitulos = 26;
constexpr int MsgSinFilas = 700;
constexpr int MsgNadaMarcado = 701;
constexpr int MsgNadaPendiente = 702;
constexpr int MsgSinEmpleado = 717;
constexpr int MsgRechazada = 2806;
constexpr int MsgNoEscaneada = 2807;
// Text numbers for the description given to the return and for the word inside the movement
// reference.
constexpr int TxtDescripcion = 38;
constexpr int TxtDevolucion = 39;
} // namespace

// Only the widgets are built here. inicia sets the title, decimals and date range and loads the
// first blank capture.
frmResgDev::frmResgDev(const ScreenContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmResgDev"));
    construye();
}

frmResgDev::~frmResgDev() = default;

QString frmResgDev::texto(int numero, int seccion) const
{
    return m_context.messages.text(numero, seccion);
}

// g_FechaResguardo is set before CapturaResguardo::ejecuta runs the dialog, which exists only for
// that call.
void frmResgDev::abre(ReturnCaptureRequest& request)
{
    frmResgDev pantalla(request.context);
    pantalla.g_FechaResguardo = request.fechaResguardo;
    CapturaResguardo::ejecuta(pantalla, request);
}

void frmResgDev::construye()
{
    cboEmpleados = new CajaEmpleados(m_context, this);
    // The image button belongs to the employee box; the dialog only keeps a pointer to it.
    cmdVerImagenEmp = cboEmpleados->botonImagen();
    cbodFechaMov = new QDateEdit(this);
    cbodFechaMov->setCalendarPopup(true);
    txtEscanea = new QLineEdit(this);
    txtEscanea->setClearButtonEnabled(true);
    // The scan field and the grid are both filtered, so Enter, digits and Space reach eventFilter
    // before the widgets.
    txtEscanea->installEventFilter(this);

    m_modelo = new ModeloDevolucion(
        {texto(1), texto(16), texto(17), texto(18), texto(19), texto(39), texto(28), texto(6)},
        {texto(31), texto(32), texto(33), texto(34), texto(35)}, this);
    grdDetalleMovim = new QTableView(this);
    grdDetalleMovim->setModel(m_modelo);
    // ColEstado gets its own editor, opened by double-click or the edit key. The digit shortcuts
    // in eventFilter set the state without opening it.
    grdDetalleMovim->setItemDelegateForColumn(ModeloDevolucion::ColEstado,
                                              new DelegadoEstado(grdDetalleMovim));
    grdDetalleMovim->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetalleMovim->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDetalleMovim->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid instead of moving between cells.
    grdDetalleMovim->setTabKeyNavigation(false);
    grdDetalleMovim->verticalHeader()->hide();
    grdDetalleMovim->horizontalHeader()->setStretchLastSection(true);
    grdDetalleMovim->installEventFilter(this);
    lblProductoDescrLarga = new QLabel(this);
    lblProductoDescrLarga->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblMarcadas = new QLabel(this);

    auto boton = [this](const QString& caption, const char* icono) {
        return CapturaResguardo::boton(this, caption, icono);
    };
    cmdMarcaDocumento = boton(texto(2820), "checkbox");
    cmdNotasUnidad = boton(texto(2822), "view-pim-notes");
    cmdComentariosDevol = boton(texto(2818), "document-edit");
    cmdVerImagen = boton(texto(29, SeccionPrincipal), "image-x-generic");
    cmdOtro = boton(texto(2816), "document-new");
    cmdAceptar = boton(texto(2050, 20), "dialog-ok");
    cmdCancelar = boton(texto(2051, 20), "dialog-cancel");

    // Choosing an employee reloads the lines at once, which discards any marks made so far.
    connect(cboEmpleados, &CajaEmpleados::elegido, this, [this](qint64 id) { cargaPendientes(id); });
    connect(cmdMarcaDocumento, &QPushButton::clicked, this, [this] { marcaDocumento(); });
    connect(cmdNotasUnidad, &QPushButton::clicked, this, [this] { notasUnidad(); });
    connect(cmdComentariosDevol, &QPushButton::clicked, this, [this] { comentarios(); });
    connect(cmdVerImagen, &QPushButton::clicked, this, [this] { verImagen(); });
    connect(cmdOtro, &QPushButton::clicked, this, [this] { acepta(true); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { acepta(false); });
    connect(cmdCancelar, &QPushButton::clicked, this, &frmResgDev::reject);
    // A mark change and a change of current row both refresh the description, the buttons and the
    // marked count.
    connect(m_modelo, &ModeloDevolucion::marcasCambiadas, this, [this] { muestraEstados(); });
    connect(grdDetalleMovim->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { muestraEstados(); });

    QGridLayout* cabecera = CapturaResguardo::cabecera(this, m_context.messages, cboEmpleados, cbodFechaMov);
    // The scan field and the mark-document button go on row 1 of the shared header grid.
    cabecera->addWidget(CapturaResguardo::etiqueta(this, texto(2821), txtEscanea), 1, 0);
    cabecera->addWidget(txtEscanea, 1, 1);
    cabecera->addWidget(cmdMarcaDocumento, 1, 2, 1, 2);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(texto(17) + u':', this));
    pie->addWidget(lblProductoDescrLarga, 1);
    pie->addWidget(lblMarcadas);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {cmdNotasUnidad, cmdComentariosDevol, cmdVerImagen})
        botones->addWidget(b);
    botones->addStretch(1);
    for (QPushButton* b : {cmdOtro, cmdAceptar, cmdCancelar})
        botones->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecera);
    layout->addWidget(grdDetalleMovim, 1);
    layout->addLayout(pie);
    layout->addLayout(botones);
    resize(980, 580);
}

void frmResgDev::inicia()
{
    m_context.messages.trap(QStringLiteral("frmResgDev.inicia"), [&] {
        setWindowTitle(texto(2801, SeccionTitulos));
        // The quantity decimals come from the configured mask before any rows load.
        m_modelo->setDecimales(decimalesDeMascara(m_context.state.general.DecimalesCantidades));
        // The range is applied to cbodFechaMov again after each save made with "another".
        m_rango = CapturaResguardo::acotaFecha(m_context, *cbodFechaMov);
        limpia();
        // Widths are set after limpia, once the model has rows attached.
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColDocumento, 80);
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColClave, 130);
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColDescripcion, 260);
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColCantidad, 70);
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColDevolver, 80);
        grdDetalleMovim->setColumnWidth(ModeloDevolucion::ColSerie, 130);
    });
}

void frmResgDev::limpia()
{
    // The model is detached before m_filas is replaced and reattached after, so it never reads a
    // record set while it is being reassigned.
    m_modelo->setFilas(nullptr);
    clsSrvResguardos resguardos(m_context.database);
    m_filas = resguardos.ObtenDetalleDevolucion();
    m_observacion.clear();
    // Also resets the employee list, the scan text and the return's notes, and puts the focus back
    // on the employee box.
    cboEmpleados->carga();
    txtEscanea->clear();
    m_modelo->setFilas(&m_filas);
    muestraEstados();
    cboEmpleados->setFocus();
}

void frmResgDev::cargaPendientes(qint64 idEmpleado)
{
    m_context.messages.trap(QStringLiteral("frmResgDev.cargaPendientes"), [&] {
        BusyCursor reloj(m_context.ui);
        clsSrvResguardos resguardos(m_context.database);
        m_modelo->setFilas(nullptr);
        m_filas = resguardos.ObtenDetalleDevolucion();
        // An id of 0 or less leaves the fresh detail with no pending lines. A real employee with
        // nothing pending gets an information message.
        if (idEmpleado > 0) {
            const RecordSet pendientes = resguardos.ObtenPendientesEmpleado(idEmpleado);
            // Fills m_filas from the pending lines, using the employee name the box shows.
            ReglasResguardo::llenaDevolucion(m_filas, pendientes, cboEmpleados->nombre());
            if (pendientes.recordCount() == 0)
                m_context.messages.showMessage(MsgNadaPendiente, MsgStyle::Information);
        }
        m_modelo->setFilas(&m_filas);
        // Moves to the first line's return column so Space and the digits act on it at once.
        if (m_filas.recordCount() > 0) irA(0);
    });
    // Runs outside the trap so the labels and buttons refresh even when loading failed.
    muestraEstados();
}

int frmResgDev::filaActual() const
{
    const QModelIndex actual = grdDetalleMovim->currentIndex();
    // -1 means no current row, and every caller treats it as "nothing to act on".
    return actual.isValid() ? actual.row() : -1;
}

void frmResgDev::irA(int fila)
{
    // Rows out of range are ignored, including the -1 from filaNombrada when no unit matched.
    if (fila < 0 || fila >= m_filas.recordCount()) return;
    const QModelIndex index = m_modelo->index(fila, ModeloDevolucion::ColDevolver);
    grdDetalleMovim->setCurrentIndex(index);
    grdDetalleMovim->scrollTo(index);
}

void frmResgDev::marca(int fila, bool devolver)
{
    // Goes through the model as a checkbox click would, rather than writing m_filas directly.
    m_modelo->setData(m_modelo->index(fila, ModeloDevolucion::ColDevolver),
                      devolver ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void frmResgDev::ponEstado(int fila, int estado)
{
    // eventFilter passes codes 1 to 5 from the digit keys.
    m_modelo->setData(m_modelo->index(fila, ModeloDevolucion::ColEstado), estado, Qt::EditRole);
}

bool frmResgDev::marcaEscaneo(const QString& escrito)
{
    const QString buscado = escrito.trimmed();
    // Blank input does nothing. Text that matches no row beeps, shows MsgNoEscaneada with the text
    // and selects it so the next scan replaces it. A match marks the row, moves to it and clears
    // the field.
    if (buscado.isEmpty()) return false;
    const int fila = ReglasResguardo::filaEscaneada(m_filas, buscado);
    if (fila < 0) {
        m_context.ui.beep();
        m_context.messages.showMessage(MsgNoEscaneada, MsgStyle::Exclamation, {buscado});
        txtEscanea->selectAll();
        return false;
    }
    marca(fila, true);
    irA(fila);
    txtEscanea->clear();
    return true;
}

void frmResgDev::marcaDocumento()
{
    const int fila = filaActual();
    if (fila < 0) return;
    // Marks every line of the current row's document. m_filas changes directly, so the model is
    // told with refresca and the count is redrawn here.
    const qint64 documento = m_filas.valueAt(fila, m_filas.fieldIndex(u"DOCUMENTO")).toInt64();
    ReglasResguardo::marcaDocumento(m_filas, documento);
    m_modelo->refresca();
    muestraEstados();
}

void frmResgDev::muestraEstados()
{
    const int fila = filaActual();
    // Also requires the current row to fall within m_filas.
    const bool hay = fila >= 0 && fila < m_filas.recordCount();
    const QString descripcion =
        hay ? m_filas.valueAt(fila, m_filas.fieldIndex(u"DESCRIPCION")).toString() : QString();
    lblProductoDescrLarga->setText(descripcion);
    lblProductoDescrLarga->setToolTip(descripcion);
    const Value imagen = hay ? m_filas.valueAt(fila, m_filas.fieldIndex(u"ID_IMAGEN")) : Value();
    // The picture button needs a non-null, positive ID_IMAGEN on the current line.
    cmdVerImagen->setEnabled(hay && !imagen.isNull() && imagen.toInt64() > 0);
    cmdMarcaDocumento->setEnabled(hay);
    cmdNotasUnidad->setEnabled(hay);
    // Scanning is allowed whenever there are lines, even with no current row.
    txtEscanea->setEnabled(m_filas.recordCount() > 0);
    // Example: 3 of 12 lines marked shows "3 / 12".
    lblMarcadas->setText(
        QStringLiteral("%1 / %2").arg(ReglasResguardo::marcadas(m_filas)).arg(m_filas.recordCount()));
}

void frmResgDev::comentarios()
{
    m_context.messages.trap(QStringLiteral("frmResgDev.comentarios"), [&] {
        // The edited text replaces m_observacion, which guarda writes as the master's note.
        m_observacion = frmNotas::muestra(m_context.ui, m_context.messages, m_observacion, false, this);
    });
}

void frmResgDev::notasUnidad()
{
    m_context.messages.trap(QStringLiteral("frmResgDev.notasUnidad"), [&] {
        const int fila = filaActual();
        if (fila < 0) return;
        m_filas.setAbsolutePosition(fila);
        const QString notas = frmNotas::muestra(m_context.ui, m_context.messages,
                                                m_filas.value(u"OBSERVACION").toString(), false, this);
        // Repositioned after the notes dialog so that setValue and update act on the row the notes
        // belong to.
        m_filas.setAbsolutePosition(fila);
        m_filas.setValue(u"OBSERVACION", notas);
        // TIENE_OBSERVACIONES follows whether the notes contain any non-blank text.
        m_filas.setValue(u"TIENE_OBSERVACIONES", !notas.trimmed().isEmpty());
        m_filas.update();
        m_modelo->refresca();
    });
}

void frmResgDev::verImagen()
{
    m_context.messages.trap(QStringLiteral("frmResgDev.verImagen"), [&] {
        const int fila = filaActual();
        if (fila < 0) return;
        CapturaResguardo::muestraImagen(m_context,
                                        m_filas.valueAt(fila, m_filas.fieldIndex(u"ID_IMAGEN")).toInt64());
    });
}

// Returns the saved document number, or 0 after saying why nothing was saved. The checks run in
// order: employee, any lines, any marked line.
qint64 frmResgDev::guarda()
{
    // Text typed without being chosen from the list is resolved by name first. If it still matches
    // no employee, the save stops.
    if (cboEmpleados->id() <= 0 && !cboEmpleados->currentText().trimmed().isEmpty())
        cboEmpleados->elige(cboEmpleados->currentText());
    if (cboEmpleados->id() <= 0) {
        m_context.messages.showMessage(MsgSinEmpleado, MsgStyle::Exclamation);
        cboEmpleados->setFocus();
        return 0;
    }
    BusyCursor reloj(m_context.ui);
    clsSrvResguardos resguardos(m_context.database);
    resguardos.DescripcionResguardo(texto(TxtDescripcion));
    if (m_filas.recordCount() == 0) {
        m_context.messages.showMessage(MsgSinFilas, MsgStyle::Exclamation);
        cboEmpleados->setFocus();
        return 0;
    }
    if (ReglasResguardo::marcadas(m_filas) == 0) {
        m_context.messages.showMessage(MsgNadaMarcado, MsgStyle::Exclamation);
        grdDetalleMovim->setFocus();
        return 0;
    }
    // The master's first row gets the user, date, notes and employee before it is saved together
    // with the lines.
    RecordSet master = resguardos.ObtenMasterDevolucion();
    master.moveFirst();
    master.setValue(u"ID_USUARIO", qint64(m_context.state.userId));
    master.setValue(u"FECHA", cbodFechaMov->date());
    master.setValue(u"OBSERVACION", m_observacion);
    master.setValue(u"ID_EMPLEADO", cboEmpleados->id());
    master.update();
    clsSrvMovimientos movimientos(m_context.database);
    // The reference is the employee name, the return word and a "#<?>" marker, passed unchanged to
    // ReglasResguardo::baja.
    const QString referencia =
        cboEmpleados->nombre() + QStringLiteral(" (") + texto(TxtDevolucion) + QStringLiteral(" #<?>)");
    // When baja returns nothing, GuardaResguardo receives a null pointer instead of a movement.
    const std::optional<BajaDevolucion> baja = ReglasResguardo::baja(
        m_filas, movimientos.ObtenMasterVacio(), movimientos.ObtenDetalleVacio(),
        movimientos.ObtenSeriesVacias(), referencia, qint64(m_context.state.userId), cbodFechaMov->date());
    try {
        return resguardos.GuardaResguardo(master, m_filas, RecordSet(), baja ? &*baja : nullptr);
    } catch (const ServiceError& error) {
        // Say which unit the library refused, and put the cursor on it.
        const int fila = ReglasResguardo::filaNombrada(m_filas, error.arguments());
        const QString clave = fila >= 0
                                  ? m_filas.valueAt(fila, m_filas.fieldIndex(u"CLAVE_HERRAMIENTA")).toString()
                                  : QString();
        const QString serie =
            fila >= 0 ? m_filas.valueAt(fila, m_filas.fieldIndex(u"SERIE_DESCRIP")).toString() : QString();
        m_context.messages.showMessage(MsgRechazada, MsgStyle::Exclamation,
                                       {m_context.messages.describe(error), clave, serie});
        // When no unit matched, fila is -1 and irA leaves the cursor where it was.
        irA(fila);
        return 0;
    }
}

bool frmResgDev::acepta(bool otro)
{
    qint64 numero = 0;
    // An exception other than ServiceError is caught by trap and leaves numero at 0, so nothing
    // below runs.
    m_context.messages.trap(QStringLiteral("frmResgDev.acepta"), [&] { numero = guarda(); });
    if (numero <= 0) return false;
    // m_ultimoGuardado remembers the last saved document so that a later cancel restores
    // g_lngIDActivo to it.
    m_ultimoGuardado = g_lngIDActivo = numero;
    g_HuboCambios = true;
    modReportes::DatosRecibo recibo;
    recibo.documento = numero;
    recibo.tipo = 2;
    recibo.fecha = cbodFechaMov->date();
    recibo.empleado = cboEmpleados->nombre();
    recibo.comentario = m_observacion;
    recibo.correo = cboEmpleados->correo();
    // The receipt is offered only after the save has succeeded, and tipo 2 marks it as a return.
    ReciboResguardo::ofrece(m_context, recibo);
    if (!otro) {
        accept();
        return true;
    }
    // For another return, the capture is cleared and the date range applied again while the dialog
    // stays open.
    m_context.messages.trap(QStringLiteral("frmResgDev.acepta"), [&] {
        limpia();
        m_rango = CapturaResguardo::acotaFecha(m_context, *cbodFechaMov);
    });
    return true;
}

void frmResgDev::reject()
{
    // Asks before discarding only when some line is marked. A refusal keeps the dialog open.
    if (!CapturaResguardo::descartaCaptura(m_context, ReglasResguardo::marcadas(m_filas) > 0)) return;
    g_lngIDActivo = m_ultimoGuardado;
    QDialog::reject();
}

bool frmResgDev::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter in the scan field is consumed even when the scan fails, so it never reaches the
    // dialog's own key handling.
    if (watched == txtEscanea && enter) {
        marcaEscaneo(txtEscanea->text());
        return true;
    }
    if (watched == grdDetalleMovim) { // an open editor gets its keys itself
        const int fila = filaActual();
        // Example: key 3 sets the current line's state to 3 (Key_3 minus Key_0).
        if (fila >= 0 && tecla->key() >= Qt::Key_1 && tecla->key() <= Qt::Key_5) {
            ponEstado(fila, tecla->key() - Qt::Key_0);
            return true;
        }
        // Space flips the line's current DEVOLVER value as read from m_filas.
        if (fila >= 0 && tecla->key() == Qt::Key_Space) {
            marca(fila, !m_filas.valueAt(fila, m_filas.fieldIndex(u"DEVOLVER")).toBool());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmResgDev::keyPressEvent(QKeyEvent* event)
{
    // Keys that teclaDialogo does not take fall through to QDialog; its cancel path goes through
    // reject and its discard check.
    if (!CapturaResguardo::teclaDialogo(*this, event, [this] { reject(); })) QDialog::keyPressEvent(event);
}
