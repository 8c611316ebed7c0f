/*
 * Builds the custody editor's widgets and wiring, and runs the parts of its life cycle shown here.
 * The constructor only creates and lays out widgets; inicia then configures the line grid and key
 * hint, and calls nuevoDocumento and then acotaFecha to reset the document and bound its dates.
 * nuevoDocumento replaces the line and serial record sets and wraps the lines in a fresh
 * PartidasDocumento that the grid edits. muestraEstados reads the grid's current row from that
 * document to enable the serial and image buttons and show the description. revisaVencidos finds
 * the chosen employee's custody documents past their limit date and, depending on a database
 * setting, either warns or refuses.
 */
#include "frmResgHerr.h"

#include "AppState.h"
#include "CajaEmpleados.h"
#include "CapturaResguardo.h"
#include "CapturaTexto.h"
#include "CustodyRequests.h"
#include "ScreenRegistry.h"
#include "SettingText.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvHerramientas.h"
#include "clsSrvResguardos.h"
#include "frmNotas.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int SeccionPrincipal = 10;
constexpr int SeccionTitulos = 26;
constexpr int MsgVencidos = 2802;
constexpr int MsgVencidosRechazo = 2803;

// The database setting that turns the overdue warning into a refusal ("0" or missing: a warning).
bool rechazaVencidos(Database& db)
{
    clsSrvConfiguracion configuracion(db);
    configuracion.Refresca();
    // toBool gives no value for text it cannot read; value_or(false) then treats that like "0", a
    // warning only.
    return SettingText::toBool(configuracion.Lee(SeccionConfig::Herramientas,
                                                 QStringLiteral("RechazaResguardoConVencidos"),
                                                 QStringLiteral("0")))
        .value_or(false);
}
} // namespace

// Only widgets are created here; nothing is read from the database until inicia runs.
frmResgHerr::frmResgHerr(const ScreenContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmResgHerr"));
    construye();
}

frmResgHerr::~frmResgHerr() = default;

QString frmResgHerr::texto(int numero, int seccion) const
{
    return m_context.messages.text(numero, seccion);
}

void frmResgHerr::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(source, body);
}

void frmResgHerr::abre(CustodyCaptureRequest& request)
{
    // The editor lives only for this call; the e-mail address is copied in before ejecuta runs the
    // dialog.
    frmResgHerr editor(request.context);
    editor.g_CorreoElectronico = request.correoElectronico;
    CapturaResguardo::ejecuta(editor, request);
}

void frmResgHerr::construye()
{
    cboEmpleados = new CajaEmpleados(m_context, this);
    cmdVerImagenEmp = cboEmpleados->botonImagen();
    txtRef = new QLineEdit(this);
    txtRef->setMaxLength(20);
    cbodFechaMov = new QDateEdit(this);
    cbodFechaMov->setCalendarPopup(true);
    chkAplicaFechaLimite = new QCheckBox(texto(2815), this);
    cboFechaLimite = new QDateEdit(this);
    cboFechaLimite->setCalendarPopup(true);
    // Stays disabled until the limit-date check box is ticked (see the toggled connection below).
    cboFechaLimite->setEnabled(false);
    grdDetalleMovim = new GridPartidas(m_context.messages, this);
    lblProductoDescrLarga = new QLabel(this);
    lblProductoDescrLarga->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblTeclas = new QLabel(this);
    lblTeclas->setEnabled(false);

    auto boton = [this](const QString& caption, const char* icono) {
        return CapturaResguardo::boton(this, caption, icono);
    };
    cmdOtro = boton(texto(2816), "document-new");
    cmdImportaHerrDePaquete = boton(texto(2817), "package-x-generic");
    cmdComentarios = boton(texto(2818), "document-edit");
    cmdEditSeries = boton(texto(2819), "view-list-details");
    cmdVerImagen = boton(texto(29, SeccionPrincipal), "image-x-generic");
    cmdAceptar = boton(texto(2050, 20), "dialog-ok");
    cmdCancelar = boton(texto(2051, 20), "dialog-cancel");

    connect(cmdOtro, &QPushButton::clicked, this, [this] { acepta(true); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { acepta(false); });
    connect(cmdImportaHerrDePaquete, &QPushButton::clicked, this, [this] { importaPaquete(); });
    connect(cmdComentarios, &QPushButton::clicked, this, [this] { comentarios(); });
    connect(cmdEditSeries, &QPushButton::clicked, this, [this] { editaSeries(); });
    connect(cmdVerImagen, &QPushButton::clicked, this, [this] { verImagen(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &frmResgHerr::reject);
    // An id of 0 or less skips the overdue check, but the button states are refreshed either way.
    connect(cboEmpleados, &CajaEmpleados::elegido, this, [this](qint64 id) {
        if (id > 0) revisaVencidos(false);
        muestraEstados();
    });
    connect(chkAplicaFechaLimite, &QCheckBox::toggled, cboFechaLimite, &QWidget::setEnabled);
    // Raising the minimum also moves a limit date that now falls below it up to the new document
    // date. For example, if the limit is day 5 and the document date moves to day 10, the limit
    // becomes day 10.
    connect(cbodFechaMov, &QDateEdit::dateChanged, this, [this](const QDate& fecha) {
        // The limit date may never fall before the document date.
        cboFechaLimite->setMinimumDate(fecha);
    });

    QGridLayout* cabecera = CapturaResguardo::cabecera(this, m_context.messages, cboEmpleados, cbodFechaMov);
    // The reference and the limit date go on row 1 of the shared header grid.
    cabecera->addWidget(CapturaResguardo::etiqueta(this, texto(2814), txtRef), 1, 0);
    cabecera->addWidget(txtRef, 1, 1);
    cabecera->addWidget(chkAplicaFechaLimite, 1, 2);
    cabecera->addWidget(cboFechaLimite, 1, 3);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(texto(17) + u':', this));
    pie->addWidget(lblProductoDescrLarga, 1);

    auto* botones = new QHBoxLayout;
    // Line tools sit on the left; after the stretch come the save and cancel buttons on the right.
    for (QPushButton* b : {cmdImportaHerrDePaquete, cmdComentarios, cmdEditSeries, cmdVerImagen})
        botones->addWidget(b);
    botones->addStretch(1);
    for (QPushButton* b : {cmdOtro, cmdAceptar, cmdCancelar})
        botones->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecera);
    layout->addWidget(grdDetalleMovim, 1);
    layout->addLayout(pie);
    layout->addWidget(lblTeclas);
    layout->addLayout(botones);
    resize(900, 560);
}

void frmResgHerr::inicia()
{
    trap(QStringLiteral("frmResgHerr.inicia"), [&] {
        setWindowTitle(texto(2800, SeccionTitulos));
        // The quantity column's decimals follow the general quantity mask.
        const int decimales = decimalesDeMascara(m_context.state.general.DecimalesCantidades);
        using C = GridPartidas::Columna;
        using T = GridPartidas::Tipo;
        grdDetalleMovim->configura({C{QStringLiteral("PARTIDA"), texto(15)},
                                    C{QStringLiteral("CLAVE_HERRAMIENTA"), texto(16), T::Clave},
                                    C{QStringLiteral("DESCRIPCION"), texto(17)},
                                    C{QStringLiteral("CANTIDAD"), texto(18), T::Cantidad, decimales},
                                    C{QStringLiteral("UNIDAD"), texto(19)}},
                                   GridPartidas::teclasCaptura(), this);
        grdDetalleMovim->setPermiteAlta(m_context.state.general.PermitRegistCatEnLinea);
        // Widths are set by index: 0 is PARTIDA, 1 CLAVE_HERRAMIENTA, 2 DESCRIPCION, in the order
        // passed to configura.
        grdDetalleMovim->setColumnWidth(0, 60);
        grdDetalleMovim->setColumnWidth(1, 150);
        grdDetalleMovim->setColumnWidth(2, 360);
        // The hint uses the same teclasCaptura that configura received, so it names the keys the
        // grid actually uses. The placeholders of message 2823 are filled in this order: find,
        // new, delete, employee registration.
        const GridPartidas::Teclas t = GridPartidas::teclasCaptura();
        auto nombre = [](QKeyCombination k) { return QKeySequence(k).toString(QKeySequence::NativeText); };
        const Qt::Key alta = cboEmpleados->teclaAlta();
        lblTeclas->setText(
            modErrYMsg::fillPlaceholders(texto(2823), {nombre(t.buscar), nombre(t.nueva), nombre(t.borrar),
                                                       nombre(QKeyCombination(alta))}));
        // nuevoDocumento unticks the limit date before acotaFecha gives it its minimum and
        // starting value, so a new document always starts with the limit set to the shown document
        // date.
        nuevoDocumento();
        acotaFecha();
        cboEmpleados->setFocus();
    });
}

void frmResgHerr::nuevoDocumento()
{
    clsSrvResguardos resguardos(m_context.database);
    grdDetalleMovim->setDocumento(nullptr);
    m_lineas = resguardos.ObtenDetalleResguardo();
    m_series = resguardos.ObtenSeriesResguardo();
    m_observacion.clear();
    m_partidas = std::make_unique<PartidasDocumento>(m_lineas, texto(14));
    // One blank row lets the user type the first line at once; muestraEstados treats blank rows as
    // having no tool.
    m_partidas->agregaBlanco();
    grdDetalleMovim->setDocumento(m_partidas.get());
    cboEmpleados->carga();
    cargaHerramientas();
    txtRef->clear();
    chkAplicaFechaLimite->setChecked(false);
    cmdImportaHerrDePaquete->setEnabled(true);
    muestraEstados();
}

bool frmResgHerr::revisaVencidos(bool alGuardar)
{
    clsSrvResguardos resguardos(m_context.database);
    // The filter keeps only documents with ESTATUS below 3 whose FECHA_LIMITE is before today.
    // Today is written as an ISO date between # signs.
    const RecordSet vencidos = resguardos.ObtenListaResguardos(
        1, QStringLiteral("ID_EMPLEADO = %1 AND ESTATUS < 3 AND FECHA_LIMITE < #%2#")
               .arg(cboEmpleados->id())
               .arg(FechaDocumento::hoy(m_context).toString(Qt::ISODate)));
    // No overdue documents: the check passes with no message.
    if (vencidos.recordCount() == 0) return true;
    // A refusal applies both when an employee is chosen and when saving. In warning mode the
    // message shows only when an employee is chosen. Example: with the setting at "0" and 2
    // overdue documents, choosing the employee shows 2802 with the name and "2", and a later save
    // passes silently.
    if (rechazaVencidos(m_context.database)) {
        m_context.messages.showMessage(MsgVencidosRechazo, MsgStyle::Exclamation, {cboEmpleados->nombre()});
        return false;
    }
    if (!alGuardar)
        m_context.messages.showMessage(MsgVencidos, MsgStyle::Exclamation,
                                       {cboEmpleados->nombre(), QString::number(vencidos.recordCount())});
    return true;
}

void frmResgHerr::cargaHerramientas()
{
    clsSrvHerramientas servicio(m_context.database);
    m_herramientas = servicio.ObtenHerramientasExistencia(0);
    // Sorting by key gives the grid's search list in key order.
    m_herramientas.setSort(QStringLiteral("CLAVE_HERRAMIENTA ASC"));
    // The grid gets the member's address, so each reload reassigns the same object and hands it
    // over again.
    grdDetalleMovim->setHerramientas(&m_herramientas, {{QStringLiteral("CLAVE_HERRAMIENTA"), texto(16)},
                                                       {QStringLiteral("DESCRIPCION"), texto(17)},
                                                       {QStringLiteral("EXISTENCIAS"), texto(36)}});
}

void frmResgHerr::acotaFecha()
{
    // The limit date copies the document date's display format and starts at the document's shown
    // date, which is also its minimum.
    m_rango = CapturaResguardo::acotaFecha(m_context, *cbodFechaMov);
    cboFechaLimite->setDisplayFormat(cbodFechaMov->displayFormat());
    cboFechaLimite->setMinimumDate(m_rango.mostrada);
    cboFechaLimite->setDate(m_rango.mostrada);
}

void frmResgHerr::muestraEstados()
{
    const int fila = grdDetalleMovim->filaActual();
    // Values are read only from a row that is in range and not blank. The serial button needs
    // SERIE to be true, and the image button needs an ID_IMAGEN above 0.
    const bool numerada =
        m_partidas && fila >= 0 && fila < m_partidas->filas() && !m_partidas->esBlanco(fila);
    cmdEditSeries->setEnabled(numerada && m_partidas->valor(fila, u"SERIE").toBool());
    cmdVerImagen->setEnabled(numerada && m_partidas->valor(fila, u"ID_IMAGEN").toInt64() > 0);
    const QString descripcion = numerada ? m_partidas->valor(fila, u"DESCRIPCION").toString() : QString();
    lblProductoDescrLarga->setText(descripcion);
    lblProductoDescrLarga->setToolTip(descripcion);
}

void frmResgHerr::comentarios()
{
    trap(QStringLiteral("frmResgHerr.comentarios"), [&] {
        m_observacion = frmNotas::muestra(m_context.ui, m_context.messages, m_observacion, false, this);
    });
}

void frmResgHerr::verImagen()
{
    trap(QStringLiteral("frmResgHerr.verImagen"), [&] {
        const int fila = grdDetalleMovim->filaActual();
        // With no document or no current row there is nothing to show.
        if (!m_partidas || fila < 0) return;
        CapturaResguardo::muestraImagen(m_context, m_partidas->valor(fila, u"ID_IMAGEN").toInt64());
    });
}

void frmResgHerr::reject()
{
    // Confirmation is asked only when numbered lines exist; if the user declines, the dialog stays
    // open with everything kept.
    if (!CapturaResguardo::descartaCaptura(m_context, m_partidas && m_partidas->numeradas() > 0)) return;
    // After "save and another" followed by cancel, the caller still learns the id of the last
    // saved document.
    g_lngIDActivo = m_ultimoGuardado;
    QDialog::reject();
}

void frmResgHerr::keyPressEvent(QKeyEvent* event)
{
    // Keys that teclaDialogo does not handle go to QDialog's default handling.
    if (!CapturaResguardo::teclaDialogo(*this, event, [this] { reject(); })) QDialog::keyPressEvent(event);
}
