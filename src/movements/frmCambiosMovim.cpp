/*
 * Dialog for capturing a new movement document, entry or exit, or for showing a saved one
 * read-only, depending on esCaptura. inicia must run first. It settles the shared globals
 * g_TipoMovim and g_TipoMovGenerico, configures the GridPartidas columns, and fills the concepts
 * before either starting a blank document or loading the one numbered g_lngIDActivo. The grid
 * works on the PartidasDocumento kept in m_partidas, which wraps m_lineas. recalculaTotal and
 * muestraEstados keep the total, the buttons and the description label in step with it. Closing
 * writes the chosen concept back to the settings for the next capture of the same type.
 */
#include "frmCambiosMovim.h"

#include "AppState.h"
#include "CapturaTexto.h"
#include "ImageViewerRequest.h"
#include "ReportServices.h"
#include "ScreenRegistry.h"
#include "clsSrvCatalogos.h"
#include "clsSrvHerramientas.h"
#include "clsSrvMovimientos.h"
#include "frmNotas.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modReportes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int SeccionMovimientos = 8;
constexpr int SeccionPrincipal = 10;
constexpr int ReporteDocumento = 13;
constexpr int MsgDescartar = 2756;

// Drops the '&' shortcut markers from a caption; for example, "&Nuevo" becomes "Nuevo".
QString sinAmpersand(QString texto)
{
    return texto.remove(u'&');
}
} // namespace

frmCambiosMovim::frmCambiosMovim(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmCambiosMovim"));
    construye();
}

frmCambiosMovim::~frmCambiosMovim() = default;

// One source for the capture keys, used both to configure the grid and to build the key hint below
// it.
GridPartidas::Teclas frmCambiosMovim::teclasCaptura()
{
    return GridPartidas::teclasCaptura();
}

QString frmCambiosMovim::texto(int numero, int seccion) const
{
    return m_context.messages.text(numero, seccion);
}

void frmCambiosMovim::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(source, body);
}

void frmCambiosMovim::construye()
{
    cboTipoMov = new QComboBox(this);
    cboTipoMov->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboTipoMov->setMinimumContentsLength(28);
    cbodFechaMov = new QDateEdit(this);
    cbodFechaMov->setCalendarPopup(true);
    txtRef = new QLineEdit(this);
    txtRef->setMaxLength(ReglasMovimiento::LargoReferencia);
    // The regular expression refuses the same characters as
    // ReglasMovimiento::caracterReferenciaValido. The doubled escaping leaves a single backslash
    // in the character class.
    txtRef->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/,*.#@\\\\']*")), txtRef));
    grdDetalleMovim = new GridPartidas(m_context.messages, this);
    lblTotal = new QLabel(this);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = lblTotal->font();
    negrita.setBold(true);
    lblTotal->setFont(negrita);
    lblProductoDescrLarga = new QLabel(this);
    lblProductoDescrLarga->setMinimumWidth(100);
    // The Ignored horizontal policy keeps a long description from widening the dialog.
    // muestraEstados elides the text to whatever width the label is given.
    lblProductoDescrLarga->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblTeclas = new QLabel(this);
    lblTeclas->setEnabled(false);

    auto boton = [this](int numero, const char* icono) {
        auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icono)), texto(numero), this);
        // No button becomes the default, so Enter never presses a button implicitly; keyPressEvent
        // decides what Enter does.
        b->setAutoDefault(false);
        return b;
    };
    cmdNuevo = boton(2755, "document-new");
    cmdComentarios = boton(2756, "document-edit");
    cmdEditSeries = boton(2757, "view-list-details");
    cmdVerImagen = boton(2758, "image-x-generic");
    cmdAceptar = boton(2759, "dialog-ok");
    cmdCancelar = boton(2760, "dialog-cancel");
    cmdImprimir = boton(2761, "document-print");
    cmdCerrar = boton(2762, "window-close");

    // New and Accept share acepta, which is told apart only by its flag.
    connect(cmdNuevo, &QPushButton::clicked, this, [this] { acepta(true); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { acepta(false); });
    connect(cmdComentarios, &QPushButton::clicked, this, [this] { comentarios(); });
    connect(cmdEditSeries, &QPushButton::clicked, this, [this] { editaSeries(); });
    connect(cmdVerImagen, &QPushButton::clicked, this, [this] { verImagen(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cancela(); });
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { cancela(); });

    auto* cabecera = new QGridLayout;
    auto etiqueta = [this](int numero, QWidget* campo) {
        auto* l = new QLabel(texto(numero), this);
        l->setBuddy(campo);
        return l;
    };
    cabecera->addWidget(etiqueta(2750, cboTipoMov), 0, 0);
    cabecera->addWidget(cboTipoMov, 0, 1);
    cabecera->addWidget(etiqueta(2751, cbodFechaMov), 0, 2);
    cabecera->addWidget(cbodFechaMov, 0, 3);
    cabecera->addWidget(etiqueta(2752, txtRef), 1, 0);
    cabecera->addWidget(txtRef, 1, 1);
    cabecera->setColumnStretch(1, 1);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(texto(2754), this));
    pie->addWidget(lblProductoDescrLarga, 1);
    pie->addWidget(lblTotal);

    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {cmdNuevo, cmdComentarios, cmdEditSeries, cmdVerImagen, cmdImprimir})
        botones->addWidget(b);
    botones->addStretch(1);
    for (QPushButton* b : {cmdAceptar, cmdCancelar, cmdCerrar})
        botones->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecera);
    layout->addWidget(grdDetalleMovim, 1);
    layout->addLayout(pie);
    layout->addWidget(lblTeclas);
    layout->addLayout(botones);
    resize(900, 560);
}

void frmCambiosMovim::inicia()
{
    trap(QStringLiteral("frmCambiosMovim.inicia"), [&] {
        // Both globals are collapsed to the same value: exit if either one is an exit, otherwise
        // entry. For example, 0 and 2 become 2 and 2, while 0 and 0 become 1 and 1.
        g_TipoMovim = g_TipoMovGenerico =
            (g_TipoMovim == ReglasMovimiento::Salida || g_TipoMovGenerico == ReglasMovimiento::Salida)
                ? ReglasMovimiento::Salida
                : ReglasMovimiento::Entrada;
        const bool entrada = g_TipoMovim == ReglasMovimiento::Entrada;
        setWindowTitle(esCaptura()
                           ? sinAmpersand(texto(20, SeccionPrincipal)) + u' ' + texto(entrada ? 7 : 8)
                           : sinAmpersand(texto(23, SeccionPrincipal)) + u' ' + texto(83, SeccionPrincipal));
        const int decimalesCantidad = decimalesDeMascara(m_context.state.general.DecimalesCantidades);
        const int decimalesMoneda = decimalesDeMascara(m_context.state.general.DecimalesMoneda);
        using C = GridPartidas::Columna;
        using T = GridPartidas::Tipo;
        // The column order sets the indices used below: COSTO is 5, SUBTOTAL is 6, and the widths
        // apply to 0 through 2.
        grdDetalleMovim->configura({C{QStringLiteral("PARTIDA"), texto(9)},
                                    C{QStringLiteral("CLAVE_HERRAMIENTA"), texto(10), T::Clave},
                                    C{QStringLiteral("DESCRIPCION"), texto(11)},
                                    C{QStringLiteral("CANTIDAD"), texto(12), T::Cantidad, decimalesCantidad},
                                    C{QStringLiteral("UNIDAD"), texto(13)},
                                    C{QStringLiteral("COSTO"), texto(14), T::Costo, decimalesMoneda},
                                    C{QStringLiteral("SUBTOTAL"), texto(15), T::Fijo, decimalesMoneda}},
                                   teclasCaptura(), this);
        grdDetalleMovim->setPermiteAlta(m_context.state.general.PermitRegistCatEnLinea);
        // An exit hides cost, subtotal and the total.
        grdDetalleMovim->setColumnHidden(5, !entrada);
        grdDetalleMovim->setColumnHidden(6, !entrada);
        lblTotal->setVisible(entrada);
        const GridPartidas::Teclas t = teclasCaptura();
        // The hint fills its three placeholders in the order search key, new-line key, delete key,
        // each in the platform's native notation.
        lblTeclas->setText(modErrYMsg::fillPlaceholders(
            texto(2763), {QKeySequence(t.buscar).toString(QKeySequence::NativeText),
                          QKeySequence(t.nueva).toString(QKeySequence::NativeText),
                          QKeySequence(t.borrar).toString(QKeySequence::NativeText)}));

        // The concepts must be in the combo before cargaDocumento selects the saved concept by its
        // data.
        llenaConceptos();
        if (esCaptura())
            nuevoDocumento();
        else
            cargaDocumento();
        // The visibility and enabling below follow the mode. Capture shows New, Accept, Cancel and
        // the key hint, while view shows Print and Close and locks the header fields.
        for (QWidget* w : std::initializer_list<QWidget*>{cmdNuevo, cmdAceptar, cmdCancelar, lblTeclas})
            w->setVisible(esCaptura());
        for (QWidget* w : std::initializer_list<QWidget*>{cmdImprimir, cmdCerrar})
            w->setVisible(!esCaptura());
        for (QWidget* w : std::initializer_list<QWidget*>{cboTipoMov, cbodFechaMov, txtRef})
            w->setEnabled(esCaptura());
        grdDetalleMovim->setSoloLectura(!esCaptura());
        grdDetalleMovim->setColumnWidth(0, 50);
        grdDetalleMovim->setColumnWidth(1, 140);
        grdDetalleMovim->setColumnWidth(2, 300);
        // Only capture loads the tool list and bounds the date; view mode has already pinned the
        // date to the saved one.
        if (esCaptura()) {
            cargaHerramientas();
            acotaFecha();
        }
        muestraEstados();
    });
}

void frmCambiosMovim::llenaConceptos()
{
    cboTipoMov->clear();
    clsSrvCatalogos catalogos(m_context.database);
    RecordSet conceptos = catalogos.ObtenConceptos(g_TipoMovim);
    for (conceptos.moveFirst(); !conceptos.isEof(); conceptos.moveNext())
        cboTipoMov->addItem(conceptos.value(u"SECUENCIA").toString() + QStringLiteral(".- ") +
                                conceptos.value(u"DESCRIPCION").toString(),
                            conceptos.value(u"ID_CONCEPTO").toInt64());
    if (cboTipoMov->count() > 0) cboTipoMov->setCurrentIndex(0);
    // The key is Tipo7UltimoSelected when g_TipoMovim is 1 and Tipo8UltimoSelected otherwise,
    // matching what done writes. A stored id that is no longer in the combo leaves the first
    // concept selected.
    const QString ultimo = m_context.settings.read(
        SeccionMovimientos, QStringLiteral("Tipo%1UltimoSelected").arg(g_TipoMovim == 1 ? 7 : 8), QString(),
        modCfgAplicacion::ScreenForm);
    bool ok = false;
    const qint64 id = ultimo.toLongLong(&ok);
    const int donde = ok ? cboTipoMov->findData(id) : -1;
    if (donde >= 0) cboTipoMov->setCurrentIndex(donde);
}

qint64 frmCambiosMovim::conceptoElegido() const
{
    // Returns -1 when the combo is empty or nothing is chosen.
    return cboTipoMov->currentIndex() < 0 ? -1 : cboTipoMov->currentData().toLongLong();
}

void frmCambiosMovim::nuevoDocumento()
{
    clsSrvMovimientos movimientos(m_context.database);
    // The grid drops its pointer before make_unique below destroys the old PartidasDocumento.
    grdDetalleMovim->setDocumento(nullptr);
    m_lineas = movimientos.ObtenDetalleVacio();
    m_series = movimientos.ObtenSeriesVacias();
    m_observacion.clear();
    m_partidas = std::make_unique<PartidasDocumento>(m_lineas, texto(16));
    // Capture starts with one blank line, and the cursor is placed on its key column.
    m_partidas->agregaBlanco();
    grdDetalleMovim->setDocumento(m_partidas.get());
    grdDetalleMovim->irA(0, QStringLiteral("CLAVE_HERRAMIENTA"));
    recalculaTotal();
}

void frmCambiosMovim::cargaDocumento()
{
    clsSrvMovimientos movimientos(m_context.database);
    m_master = movimientos.ObtenMovimientos(
        QStringLiteral("MovimientosMaster.ID_MASTERMOVIMIENTO = %1").arg(g_lngIDActivo), g_TipoMovim);
    m_lineas = movimientos.ObtenDetalleMovimiento(g_lngIDActivo, g_TipoMovim);
    // With no document name, the id stands in; the name is one of the print parameters.
    if (g_strDocumento.isEmpty()) g_strDocumento = QString::number(g_lngIDActivo);
    if (m_master.recordCount() > 0) {
        m_master.moveFirst();
        txtRef->setText(m_master.value(u"Referencia").toString());
        const QDate fecha = m_master.value(u"Fecha").toDate();
        // The range is narrowed to the single saved date, so the date edit cannot show any other.
        cbodFechaMov->setDateRange(fecha, fecha);
        cbodFechaMov->setDate(fecha);
        const int donde = cboTipoMov->findData(m_master.value(u"ID_CONCEPTO").toInt64());
        if (donde >= 0) cboTipoMov->setCurrentIndex(donde);
        m_observacion = m_master.value(u"OBSERVACION").toString();
    }
    m_partidas = std::make_unique<PartidasDocumento>(m_lineas, texto(16));
    grdDetalleMovim->setDocumento(m_partidas.get());
    recalculaTotal();
}

void frmCambiosMovim::cargaHerramientas()
{
    clsSrvHerramientas servicio(m_context.database);
    m_herramientas = servicio.ObtenHerramientasExistencia(0);
    m_herramientas.setSort(QStringLiteral("CLAVE_HERRAMIENTA ASC"));
    grdDetalleMovim->setHerramientas(&m_herramientas, {{QStringLiteral("CLAVE_HERRAMIENTA"), texto(10)},
                                                       {QStringLiteral("DESCRIPCION"), texto(11)},
                                                       {QStringLiteral("EXISTENCIAS"), texto(35)}});
}

void frmCambiosMovim::acotaFecha()
{
    clsSrvMovimientos movimientos(m_context.database);
    // The allowed range comes from today and the earliest movement date the service gives for
    // today. The result is kept in m_rango.
    m_rango = FechaDocumento::acota(m_context, *cbodFechaMov,
                                    movimientos.ObtenFechaMinimaMovimiento(FechaDocumento::hoy(m_context)));
}

void frmCambiosMovim::recalculaTotal()
{
    // With no document, the total is zero. The grid is refreshed so that the subtotals shown agree
    // with the new total.
    m_total = m_partidas ? m_partidas->calculaTotal() : Decimal4();
    const int decimales = decimalesDeMascara(m_context.state.general.DecimalesMoneda);
    lblTotal->setText(texto(2753) + u' ' +
                      QLocale().toCurrencyString(m_total.toDouble(), QString(), decimales));
    grdDetalleMovim->refresca();
}

void frmCambiosMovim::muestraEstados()
{
    const int fila = grdDetalleMovim->filaActual();
    // A row counts only when it is inside the document and not blank. Series and image are enabled
    // only for such a row.
    const bool numerada =
        m_partidas && fila >= 0 && fila < m_partidas->filas() && !m_partidas->esBlanco(fila);
    const bool serie = numerada && m_partidas->valor(fila, u"SERIE").toBool();
    const bool imagen = numerada && m_partidas->valor(fila, u"ID_IMAGEN").toInt64() > 0;
    cmdEditSeries->setEnabled(serie);
    cmdVerImagen->setEnabled(imagen);
    // In view mode, Comments is enabled only when there is an observation to read.
    cmdComentarios->setEnabled(esCaptura() || !m_observacion.trimmed().isEmpty());
    cmdImprimir->setEnabled(m_partidas && m_partidas->filas() > 0);
    const QString descripcion = numerada ? m_partidas->valor(fila, u"DESCRIPCION").toString() : QString();
    // The label shows the description cut to its current width, and the tooltip keeps the full
    // text.
    lblProductoDescrLarga->setText(lblProductoDescrLarga->fontMetrics().elidedText(
        descripcion, Qt::ElideRight, lblProductoDescrLarga->width()));
    lblProductoDescrLarga->setToolTip(descripcion);
}

void frmCambiosMovim::comentarios()
{
    trap(QStringLiteral("frmCambiosMovim.comentarios"), [&] {
        // In view mode the notes open read-only. Whatever frmNotas returns replaces the
        // observation.
        m_observacion =
            frmNotas::muestra(m_context.ui, m_context.messages, m_observacion, !esCaptura(), this);
    });
}

void frmCambiosMovim::verImagen()
{
    trap(QStringLiteral("frmCambiosMovim.verImagen"), [&] {
        const int fila = grdDetalleMovim->filaActual();
        if (!m_partidas || fila < 0) return;
        const qint64 imagen = m_partidas->valor(fila, u"ID_IMAGEN").toInt64();
        // A line with no positive image id opens nothing.
        if (imagen <= 0) return;
        ImageViewerRequest visor{m_context, imagen};
        m_context.screens.open(visor);
    });
}

void frmCambiosMovim::imprime()
{
    trap(QStringLiteral("frmCambiosMovim.imprime"), [&] {
        ReportServices servicios{m_context.state, m_context.database, m_context.messages.catalog(),
                                 m_context.ui, m_context.imagenes};
        // The report parameters are passed in this order: concept text, reference, date, document
        // name.
        const QList<Value> parametros = {cboTipoMov->currentText(), txtRef->text(), cbodFechaMov->date(),
                                         g_strDocumento};
        modReportes::ImprimeReporte(servicios, ReporteDocumento, &m_lineas, false, 0, {}, {}, {}, parametros);
    });
}

void frmCambiosMovim::cancela()
{
    // g_lngIDActivo is set back to m_ultimoGuardado on every close. Capture rejects while view
    // accepts, so both close buttons share this path.
    g_lngIDActivo = m_ultimoGuardado;
    if (esCaptura())
        reject();
    else
        accept();
}

void frmCambiosMovim::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc asks for confirmation only in capture with at least one numbered line. Otherwise, it
        // closes straight away.
        const bool tecleado = esCaptura() && m_partidas && m_partidas->numeradas() > 0;
        if (!tecleado || m_context.messages.showMessage(MsgDescartar, MsgStyle::YesNo) == MsgButton::Yes)
            cancela();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter moves through the header; it never presses a button the user is not on.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
            b->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCambiosMovim::done(int result)
{
    // The concept is remembered on any close in capture, cancel included, but only when a concept
    // with a positive id is chosen.
    if (esCaptura() && conceptoElegido() > 0) {
        m_context.settings.write(SeccionMovimientos,
                                 QStringLiteral("Tipo%1UltimoSelected").arg(g_TipoMovim == 1 ? 7 : 8),
                                 QString::number(conceptoElegido()), modCfgAplicacion::ScreenForm);
    }
    QDialog::done(result);
}
