/*
 * Runs the image catalogue dialog: a one-column grid over the m_imagenes record set (through
 * m_modelo), a fixed-size preview label and command buttons whose handlers, apart from Cancelar
 * and Cerrar, run inside trap so that errors are reported under a named source. lee reloads the
 * whole list from the image service and reselects a row. Each current-row change moves the record
 * set's cursor and calls filaCambiada, which has muestra fetch and decode that image into m_bytes
 * and m_vista. acepta copies these into the public outputs before closing. The record set cursor,
 * the grid's current index and m_idVista are the shared state, and inicia must run after the
 * inputs are set and before exec.
 */
#include "frmControlImagenes.h"

#include "AltaMasivaImagenes.h"
#include "ImageCatalogRequest.h"
#include "RecordSetModel.h"
#include "ServiceError.h"
#include "Ui.h"
#include "clsCDImage.h"
#include "clsSrvImagenes.h"
#include "frmBuscaImagenes.h"
#include "frmBuscar.h"
#include "frmVisorImagenReal.h"
#include "modErrYMsg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Section and text numbers passed to the messages catalogue's text lookup; Vista is the preview's
// inner side in pixels.
constexpr int SeccionHerramientas = 1;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionImagenes = 12;
constexpr int TxtTitulo = 2721;
constexpr int TxtDescripcion = 4;
constexpr int TxtAgregarVarias = 2718;
constexpr int TxtAgregando = 2719;
constexpr int TxtCerrar = 2720;
constexpr int MsgImagenIlegible = 2374;
constexpr int MsgSinBaseImagenes = 2706;
constexpr int MsgRechazados = 2707;
constexpr int Vista = 215;

} // namespace

// Builds and wires the widgets only; no data is read until inicia, so the grid starts empty.
frmControlImagenes::frmControlImagenes(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_modelo(new RecordSetModel(this))
{
    setObjectName(QStringLiteral("frmControlImagenes"));
    const modErrYMsg& m = context.messages;
    // t looks up a catalogue text by number and section; it captures m by reference, so it is only
    // usable inside the constructor.
    auto t = [&m](int n, int s) { return m.text(n, s); };
    setWindowTitle(t(TxtTitulo, SeccionImagenes));

    m_modelo->setColumns({{QStringLiteral("DESCRIPCION"), t(TxtDescripcion, SeccionImagenes)}});
    // The model reads rows straight from m_imagenes, which is why lee brackets each reassignment
    // of the record set with aboutToChange and changed.
    m_modelo->setRecordSet(&m_imagenes);
    grdImagenes = new QTableView(this);
    grdImagenes->setObjectName(QStringLiteral("grdImagenes"));
    grdImagenes->setModel(m_modelo);
    grdImagenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection keeps exactly one current row to mirror the record set's single cursor.
    grdImagenes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdImagenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImagenes->verticalHeader()->hide();
    grdImagenes->horizontalHeader()->setStretchLastSection(true);
    grdImagenes->setMinimumWidth(260);
    // The event filters on the grid and the preview send Enter and double-click to eventFilter.
    grdImagenes->installEventFilter(this);
    picVistaPrevia = new QLabel(this);
    picVistaPrevia->setObjectName(QStringLiteral("picVistaPrevia"));
    picVistaPrevia->setFrameShape(QFrame::StyledPanel);
    picVistaPrevia->setFrameShadow(QFrame::Sunken);
    picVistaPrevia->setAlignment(Qt::AlignCenter);
    // The frame is added on both sides so the pixmap area stays Vista by Vista; for example, a
    // frame width of 2 gives a 219 by 219 label.
    picVistaPrevia->setFixedSize(Vista + 2 * picVistaPrevia->frameWidth(),
                                 Vista + 2 * picVistaPrevia->frameWidth());
    picVistaPrevia->installEventFilter(this);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    const auto boton = [this](const QString& texto, const char* icono) {
        return new QPushButton(QIcon::fromTheme(QString::fromLatin1(icono)), texto, this);
    };
    cmdAgregar = boton(t(20, SeccionPrincipal), "document-new");
    cmdAgregarVarias = boton(t(TxtAgregarVarias, SeccionImagenes), "document-open");
    cmdBuscar = boton(t(26, SeccionPrincipal), "edit-find");
    cmdAceptar = new QPushButton(t(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(t(2356, SeccionHerramientas), this);
    cmdCerrar = new QPushButton(t(TxtCerrar, SeccionImagenes), this);
    cmdAceptar->setDefault(true);

    auto* comandos = new QHBoxLayout;
    comandos->addWidget(cmdAgregar);
    comandos->addWidget(cmdAgregarVarias);
    comandos->addWidget(cmdBuscar);
    comandos->addStretch(1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(grdImagenes, 1);
    cuerpo->addWidget(picVistaPrevia, 0, Qt::AlignTop);
    auto* botones = new QHBoxLayout;
    botones->addWidget(lblEstado, 1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandos);
    layout->addLayout(cuerpo, 1);
    layout->addLayout(botones);

    // Moves the record set cursor before filaCambiada reads it; an invalid index (row -1) leaves
    // the cursor where it was.
    connect(grdImagenes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (actual.row() >= 0) m_imagenes.setAbsolutePosition(actual.row());
                trap(QStringLiteral("grdImagenes_RowColChange"), [&] { filaCambiada(); });
            });
    connect(grdImagenes, &QTableView::doubleClicked, this,
            [this] { trap(QStringLiteral("grdImagenes_DblClick"), [&] { acepta(); }); });
    connect(cmdAgregar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAgregar"), [&] { agrega(); }); });
    connect(cmdAgregarVarias, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAgregarVarias"), [&] { agregaVarias(); }); });
    connect(cmdBuscar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdBuscar"), [&] { busca(); }); });
    connect(cmdAceptar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAceptar"), [&] { acepta(); }); });
    // Cancelar and Cerrar reject without touching the outputs, so gCancelo stays true and
    // gIDImagen stays -1 as initialised.
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 420);
}

// Prefixes the source with the class name so a reported error names the handler that raised it.
void frmControlImagenes::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmControlImagenes.") + source, body);
}

void frmControlImagenes::inicia()
{
    const bool lectura = gbolSoloLectura;
    // Read-only mode hides the list and every command except Cerrar, leaving only the preview, and
    // the resize fits the window around it.
    for (QWidget* w : {static_cast<QWidget*>(grdImagenes), static_cast<QWidget*>(cmdAgregar),
                       static_cast<QWidget*>(cmdAgregarVarias), static_cast<QWidget*>(cmdBuscar),
                       static_cast<QWidget*>(cmdAceptar), static_cast<QWidget*>(cmdCancelar)})
        w->setVisible(!lectura);
    cmdCerrar->setVisible(lectura);
    if (lectura) {
        cmdCerrar->setDefault(true);
        resize(picVistaPrevia->width() + 40, picVistaPrevia->height() + 80);
    }
    // With no image database the load throws MsgSinBaseImagenes, trap reports it, and estados
    // still runs, leaving the add buttons disabled.
    trap(QStringLiteral("Form_Load"), [&] {
        if (!m_context.imagenes) throw ServiceError(MsgSinBaseImagenes);
        if (lectura)
            muestra(gIDImageSelected);
        else
            lee(gIDImageSelected);
    });
    estados();
}

void frmControlImagenes::abre(ImageCatalogRequest& request)
{
    // The dialog lives on the stack, so its results are copied into the request after exec
    // returns.
    frmControlImagenes dialogo(request.context);
    dialogo.gIDImageSelected = request.idImagen;
    dialogo.gbolSoloLectura = request.modo == ImageCatalogRequest::Consulta;
    dialogo.inicia();
    request.context.ui.exec(dialogo);
    // In Consulta mode the request's cancelado, idImagen and imagen are left untouched.
    if (dialogo.gbolSoloLectura) return;
    request.cancelado = dialogo.gCancelo;
    if (dialogo.gCancelo) return;
    request.idImagen = dialogo.gIDImagen;
    request.imagen = dialogo.gImagen;
}

void frmControlImagenes::lee(qint64 seleccion)
{
    m_modelo->aboutToChange();
    m_imagenes = clsSrvImagenes(*m_context.imagenes).ObtenImagenes();
    m_modelo->changed();
    // Defaults to the first row, or -1 when the list is empty, and the scan overrides that when
    // seleccion is found; for example, seleccion 42 on row 3 gives fila 3, while a seleccion of 0
    // or less skips the scan.
    int fila = m_imagenes.recordCount() > 0 ? 0 : -1;
    for (int i = 0; seleccion > 0 && i < m_imagenes.recordCount(); ++i)
        if (m_imagenes.valueAt(i, m_imagenes.fieldIndex(u"ID_Imagen")).toInt64() == seleccion) fila = i;
    if (fila >= 0) {
        // Setting the grid index may emit currentRowChanged, but the explicit cursor move and the
        // filaCambiada call below keep the preview and buttons right even when no signal fires.
        grdImagenes->setCurrentIndex(m_modelo->index(fila, 0));
        m_imagenes.setAbsolutePosition(fila);
    }
    filaCambiada();
    estados();
}

qint64 frmControlImagenes::idActual() const
{
    // An empty set, or a cursor before the first or after the last row, has no current record.
    if (m_imagenes.isBof() || m_imagenes.isEof()) return -1;
    return m_imagenes.value(u"ID_Imagen").toInt64();
}

void frmControlImagenes::filaCambiada()
{
    // The preview and status text follow the current row; with no row, both are cleared.
    muestra(idActual());
    lblEstado->setText(idActual() < 0 ? QString() : m_imagenes.value(u"DESCRIPCION").toString());
    estados();
}

void frmControlImagenes::muestra(qint64 idImagen)
{
    // The preview is cleared first, so an id of 0 or less, a missing database or empty bytes all
    // leave it empty, while m_idVista still records the requested id.
    m_bytes.clear();
    m_vista = QImage();
    m_idVista = idImagen;
    picVistaPrevia->setPixmap(QPixmap());
    if (idImagen <= 0 || !m_context.imagenes) return;
    m_bytes = clsSrvImagenes(*m_context.imagenes).ObtenImagen(idImagen);
    if (m_bytes.isEmpty()) return;
    try {
        m_vista = clsCDImage::LoadPictureData(m_bytes);
    } catch (const ServiceError& e) {
        // A decode failure is rethrown as MsgImagenIlegible, with the id as its argument and the
        // original detail kept.
        throw ServiceError(MsgImagenIlegible, {QString::number(idImagen)}, e.detail());
    }
    // The image is scaled to the thumbnail box times the device pixel ratio but never beyond the
    // original, then tagged with the ratio width/box width so it paints at the box's logical size;
    // if the box is 215 by 108 at ratio 2, the request is 430 by 216, and a 300 by 150 picture
    // caps it at 300 by 150 with a ratio of about 1.4.
    const qreal dpr = devicePixelRatioF();
    const QRect caja = clsCDImage::thumbnailRect(m_vista.size(), QSize(Vista, Vista));
    QImage dibujada = m_vista.scaled((QSizeF(caja.size()) * dpr).toSize().boundedTo(m_vista.size()),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dibujada.setDevicePixelRatio(qreal(dibujada.width()) / caja.width());
    picVistaPrevia->setPixmap(QPixmap::fromImage(dibujada));
}

void frmControlImagenes::estados()
{
    // Accepting needs a real id, searching needs rows and adding needs the image database.
    const bool fila = idActual() > 0;
    cmdAceptar->setEnabled(fila);
    cmdBuscar->setEnabled(m_imagenes.recordCount() > 0);
    const bool base = m_context.imagenes != nullptr;
    cmdAgregar->setEnabled(base);
    cmdAgregarVarias->setEnabled(base);
}

void frmControlImagenes::agrega()
{
    // The single-add dialog starts with this catalogue's classification; if it is cancelled,
    // nothing is stored or reloaded.
    frmBuscaImagenes busca(m_context, this);
    busca.gClasificacionImagen = gClasificacion;
    busca.inicia();
    m_context.ui.exec(busca);
    if (busca.gCanceloFrm) return;
    const qint64 id =
        clsSrvImagenes(*m_context.imagenes)
            .AgregaImagen(busca.gImagenArchivoConRuta, busca.gDescripcion, busca.gClasificacionImagen);
    // Reloads the list and selects the new image by the id the service returned.
    lee(id);
}

void frmControlImagenes::agregaVarias()
{
    // A multi-select file dialog; cancelling it or choosing nothing returns before any work.
    clsCDImage selector(m_context.ui);
    selector.setMultiSelect(true);
    selector.ShowOpenFileDialog();
    const QStringList archivos = selector.getArrayFilesMultiSelect();
    if (archivos.isEmpty()) return;

    // The window-modal progress runs from 0 to the file count and only appears if the work lasts
    // over 500 ms.
    QProgressDialog avance(m_context.messages.text(TxtAgregando, SeccionImagenes),
                           m_context.messages.text(2356, SeccionHerramientas), 0, int(archivos.size()), this);
    avance.setWindowModality(Qt::WindowModal);
    avance.setMinimumDuration(500);
    AltaMasivaImagenes::Resultado r;
    {
        BusyCursor reloj(m_context.ui);
        // Called during the batch (its second argument is ignored): it updates the bar and
        // processes events so a Cancel click registers, and returning false stops the batch.
        r = AltaMasivaImagenes::agrega(*m_context.imagenes, archivos, gClasificacion, [&](int hechos, int) {
            avance.setValue(hechos);
            QCoreApplication::processEvents();
            return !avance.wasCanceled();
        });
    }
    avance.close();
    // Selects the last image added; when none was added, it reselects the current id (-1 with no
    // row, which falls back to the first row).
    lee(r.agregadas.isEmpty() ? idActual() : r.agregadas.last());
    if (r.rechazos.isEmpty()) return;
    QStringList lineas;
    // Each refusal's text comes from the catalogue by its message number, with the revision's
    // arguments plus the described cause filled into the placeholders; a missing entry gives an
    // empty line.
    for (const AltaMasivaImagenes::Rechazo& x : r.rechazos) {
        QStringList argumentos = x.revision.argumentos;
        if (x.revision.causa) argumentos << m_context.messages.describe(*x.revision.causa);
        const QString motivo = modErrYMsg::fillPlaceholders(
            m_context.messages.catalog().findMessage(14, x.revision.mensaje).value_or(QString()), argumentos);
        lineas << motivo;
    }
    // All refusal reasons are shown together in one detail box.
    m_context.messages.detailBox(MsgRechazados, lineas);
}

void frmControlImagenes::busca()
{
    // The search runs over the DESCRIPCION column of this same record set; when frmBuscar reports
    // a match, the grid follows the record set's new position, and currentRowChanged refreshes the
    // preview.
    frmBuscar dialogo(
        m_context, m_imagenes,
        {{QStringLiteral("DESCRIPCION"), m_context.messages.text(TxtDescripcion, SeccionImagenes)}}, this);
    connect(&dialogo, &frmBuscar::encontrado, this,
            [this] { grdImagenes->setCurrentIndex(m_modelo->index(m_imagenes.absolutePosition(), 0)); });
    m_context.ui.exec(dialogo);
    grdImagenes->setFocus();
}

void frmControlImagenes::acepta()
{
    // In the read-only viewer, or with no row, Enter, double-click and Aceptar do nothing.
    if (gbolSoloLectura || idActual() <= 0) return;
    // Reloads when the preview belongs to another id, so the returned bytes always match
    // gIDImagen.
    if (m_idVista != idActual()) muestra(idActual());
    gIDImagen = idActual();
    gImagen = m_bytes;
    gCancelo = false;
    accept();
}

void frmControlImagenes::abreVisor()
{
    // With nothing decoded there is nothing to enlarge.
    if (m_vista.isNull()) return;
    frmVisorImagenReal visor(m_context, this);
    visor.setImagen(m_vista);
    m_context.ui.exec(visor);
}

bool frmControlImagenes::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the preview opens the full-size viewer and is consumed.
    if (watched == picVistaPrevia && event->type() == QEvent::MouseButtonDblClick) {
        trap(QStringLiteral("picVistaPrevia_DblClick"), [&] { abreVisor(); });
        return true;
    }
    if (watched == grdImagenes && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter on the grid accepts the current row instead of moving; other keys get the default
        // handling.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            trap(QStringLiteral("grdImagenes_KeyPress"), [&] { acepta(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
