/*
 * Lists one auxiliary catalogue at a time, chosen by a tab bar whose tabs carry the catalogue kind
 * kept in m_tipo. ObtenRegistros reads that kind's rows through ReglasCatalogosAux::filas, from
 * the images service for the images kind and from the catalogue service for the others. On each
 * row change filaCambiada fills the status panels, loads the chosen package's tools into a second
 * grid or the chosen picture into a preview, and recomputes command states, which ajustaEstados
 * narrows per tab. After a save, setIdActivo names the row to reselect and gRefrescaForma reloads;
 * cambiaPestana resets the detail widgets before reloading.
 */
#include "frmCatalogosAux.h"

#include "ListScreenHost.h"
#include "ReglasCatalogosAux.h"
#include "ServiceError.h"
#include "Ui.h"
#include "clsCDImage.h"
#include "clsSrvCatalogos.h"
#include "clsSrvEmpleados.h"
#include "clsSrvHerramientas.h"
#include "clsSrvImagenes.h"
#include "frmAddHerrPaqu.h"
#include "frmAltaCatalogo.h"
#include "frmBuscaImagenes.h"
#include "frmVisorImagenReal.h"
#include "modErrYMsg.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int SeccionCatalogos = 3;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionImagenes = 12;
constexpr int TxtClave = 10;
constexpr int TxtDescripcion = 11;
constexpr int TxtUnidad = 7; // section 1: "Unidad"
constexpr int SeccionHerramientas = 1;
constexpr int TxtCantidad = 14;
constexpr int TxtClasificacion = 5;
constexpr int TxtNotaImagen = 19;
constexpr int TxtQuitarHerramienta = 2722;
constexpr int MsgConfirmaElimina = 503;
constexpr int MsgConfirmaEliminaNombrado = 2663;
constexpr int MsgEnUso = 509;
constexpr int MsgSinHerramienta = 658;
constexpr int MsgYaNoExiste = 2702;
constexpr int MsgSinBaseImagenes = 2706;
constexpr int MsgEntradaNoExiste = 2133;
// Side, in pixels, of the square preview area; the label adds its frame width on each side, so the
// pixmap itself gets the full square.
constexpr int LadoImagen = 215;
using Reglas = ReglasCatalogosAux;

} // namespace

// The order of the m_detalle pages (empty, package tools, image) is the one aplicaPestana selects
// by index 0, 1 and 2; changing one means changing the other.
frmCatalogosAux::frmCatalogosAux(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent), m_modeloHerramientas(new RecordSetModel(this))
{
    setObjectName(QStringLiteral("frmCatalogosAux"));
    tabCatalogos = new QTabBar(this);
    tabCatalogos->setObjectName(QStringLiteral("tabCatalogos"));
    for (const Reglas::Pestana& p : Reglas::pestanas()) {
        // The tab data holds the catalogue kind, so cambiaPestana can find a tab by kind and the
        // currentChanged handler passes a kind rather than a tab index.
        const int i = tabCatalogos->addTab(frmAltaCatalogo::sinAmpersand(texto(p.textoPestana)));
        tabCatalogos->setTabData(i, p.tipo);
    }

    // The unit caption is read from the tools section, the other captions from the catalogue
    // section through texto.
    m_modeloHerramientas->setColumns(
        {{QStringLiteral("CLAVE_HERRAMIENTA"), texto(TxtClave)},
         {QStringLiteral("DESCRIPCION"), texto(TxtDescripcion)},
         {QStringLiteral("UNIDAD"), context.messages.text(TxtUnidad, SeccionHerramientas)},
         {QStringLiteral("CANTIDAD"), texto(TxtCantidad), {}, 2}});
    // The model reads m_herramientas through this pointer, so the record set is replaced in place
    // and the model is told around it (aboutToChange/changed in leeHerramientas, reset in
    // aplicaPestana) instead of being given a new one.
    m_modeloHerramientas->setRecordSet(&m_herramientas);
    grdHerramientas = new QTableView(this);
    grdHerramientas->setObjectName(QStringLiteral("grdHerramientas"));
    grdHerramientas->setModel(m_modeloHerramientas);
    grdHerramientas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHerramientas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdHerramientas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHerramientas->verticalHeader()->hide();
    grdHerramientas->horizontalHeader()->setStretchLastSection(true);
    grdHerramientas->setColumnWidth(1, 260);
    connect(grdHerramientas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // A row change in the tools grid moves the record set's cursor, and that cursor is
                // the tool editaHerramienta and borraHerramienta act on.
                if (i.row() >= 0) m_herramientas.setAbsolutePosition(i.row());
            });
    connect(grdHerramientas, &QTableView::doubleClicked, this, [this] {
        // editaHerramienta returns at once unless the packages tab has a chosen package, so a
        // double click elsewhere does nothing.
        trap(QStringLiteral("grdHerramientas_DblClick"), [&] { editaHerramienta(CmdCambiarHerramienta); });
    });
    cmdBorraProd =
        new QPushButton(QIcon::fromTheme(QStringLiteral("list-remove")), texto(TxtQuitarHerramienta), this);
    cmdBorraProd->setObjectName(QStringLiteral("cmdBorraProd"));
    connect(cmdBorraProd, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdBorraProd"), [&] { borraHerramienta(); }); });
    auto* paquete = new QWidget(this);
    auto* paqueteLayout = new QVBoxLayout(paquete);
    paqueteLayout->setContentsMargins(0, 0, 0, 0);
    paqueteLayout->addWidget(grdHerramientas, 1);
    paqueteLayout->addWidget(cmdBorraProd, 0, Qt::AlignLeft);

    picImagen = new QLabel(this);
    picImagen->setObjectName(QStringLiteral("picImagen"));
    picImagen->setFrameShape(QFrame::StyledPanel);
    picImagen->setAlignment(Qt::AlignCenter);
    picImagen->setFixedSize(LadoImagen + 2 * picImagen->frameWidth(),
                            LadoImagen + 2 * picImagen->frameWidth());
    // The filter lets a double click on the preview open the full image viewer; see eventFilter.
    picImagen->installEventFilter(this);
    auto* imagen = new QWidget(this);
    auto* imagenLayout = new QVBoxLayout(imagen);
    imagenLayout->addWidget(picImagen, 0, Qt::AlignTop | Qt::AlignHCenter);
    imagenLayout->addStretch(1);

    m_detalle = new QStackedWidget(this);
    m_detalle->addWidget(new QWidget(this)); // units and classifications show nothing beside the grid
    m_detalle->addWidget(paquete);
    m_detalle->addWidget(imagen);

    // The grid moves into a splitter with the detail of the tab beside it; the tabs go above it.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // The base layout is taken to be a QVBoxLayout that holds grid(). The splitter takes the
    // grid's place with stretch 1, and inserting the tab bar at that same index afterwards puts it
    // just above the splitter.
    auto* caja = static_cast<QVBoxLayout*>(layout());
    const int posicion = caja->indexOf(grid());
    caja->removeWidget(grid());
    splitter->addWidget(grid());
    splitter->addWidget(m_detalle);
    // With factors 3 and 2, extra height is shared 3:2 between the main grid and the detail page.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    caja->insertWidget(posicion, splitter, 1);
    caja->insertWidget(posicion, tabCatalogos);
    filterSwitch()->hide(); // these catalogues have no filter

    // cambiaPestana blocks this signal while it moves the tab bar, so a tab change made in code
    // does not come back through here.
    connect(tabCatalogos, &QTabBar::currentChanged, this, [this](int i) {
        trap(QStringLiteral("tabCatalogos_Click"), [&] { cambiaPestana(tabCatalogos->tabData(i).toInt()); });
    });
    // Sets the columns and detail page for the initial kind, 1, in m_tipo.
    aplicaPestana();
}

// Static so it can build the spec handed to the base constructor. aplicaPestana copies these two
// columns on every tab change and retitles both.
ListScreen::Spec frmCatalogosAux::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section) { return m.text(number, section); };
    Spec s;
    s.module = 3;
    s.settingsSection = 3;
    s.rightsGroup = 1;
    s.rightsModule = 3;
    s.caption = t(82, SeccionPrincipal);
    s.groupCaption = t(70, SeccionPrincipal);
    // The count label is the catalogue caption without its ampersand, followed by a colon.
    s.countText = frmAltaCatalogo::sinAmpersand(t(1, SeccionCatalogos)) + u':';
    s.idField = QStringLiteral("ID");
    s.columns = {{QStringLiteral("DESCRIPCION"), frmAltaCatalogo::sinAmpersand(t(4, SeccionCatalogos))},
                 {QStringLiteral("CLASIFICACION_TEXTO"), t(2712, SeccionImagenes)}};
    s.commands = {
        {CmdAgregar, t(20, SeccionPrincipal), QStringLiteral("document-new")},
        {CmdModificar, t(21, SeccionPrincipal), QStringLiteral("document-edit")},
        {CmdEliminar, t(22, SeccionPrincipal), QStringLiteral("edit-delete")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
        {CmdAgregarHerramienta, t(2723, SeccionCatalogos), QStringLiteral("list-add")},
        {CmdCambiarHerramienta, t(2724, SeccionCatalogos), QStringLiteral("document-edit")},
    };
    return s;
}

QString frmCatalogosAux::texto(int numero) const
{
    return context().messages.text(numero, SeccionCatalogos);
}

void frmCatalogosAux::trap(const QString& source, const std::function<void()>& body)
{
    context().messages.trap(QStringLiteral("frmCatalogosAux.") + source, body);
}

// Reloads the current kind through the base, which calls ObtenRegistros and then filaCambiada.
void frmCatalogosAux::gRefrescaForma()
{
    gRefreshData();
}

void frmCatalogosAux::cambiaPestana(int tipo)
{
    // When the kind is already current, its tab is the selected one and the screen is loaded, only
    // the rows are reread; the active id and the detail widgets are left as they are.
    if (tipo == m_tipo && tabCatalogos->tabData(tabCatalogos->currentIndex()).toInt() == tipo && isLoaded()) {
        gRefrescaForma();
        return;
    }
    m_tipo = tipo;
    for (int i = 0; i < tabCatalogos->count(); ++i)
        if (tabCatalogos->tabData(i).toInt() == tipo && tabCatalogos->currentIndex() != i) {
            const QSignalBlocker bloqueo(tabCatalogos);
            tabCatalogos->setCurrentIndex(i);
        }
    // The detail is reset and the active id cleared before the reload, so no id from the previous
    // catalogue is looked for in the new one.
    aplicaPestana();
    setIdActivo(-1);
    gRefrescaForma();
}

void frmCatalogosAux::aplicaPestana()
{
    // Starting again from the spec's columns keeps an earlier tab's captions from carrying over.
    // Column 1 (classification) is shown only for images. Clearing the tools and the picture
    // empties the previous tab's detail until filaCambiada reads the new row.
    const Reglas::Pestana& p = Reglas::pestana(m_tipo);
    QList<RecordSetModel::ColumnSpec> columnas = spec().columns;
    columnas[0].caption = frmAltaCatalogo::sinAmpersand(texto(p.textoColumna));
    columnas[1].caption = frmAltaCatalogo::sinAmpersand(texto(TxtClasificacion));
    model().setColumns(columnas);
    grid()->setColumnHidden(1, m_tipo != Reglas::Imagenes);
    m_detalle->setCurrentIndex(m_tipo == Reglas::Paquetes ? 1 : m_tipo == Reglas::Imagenes ? 2 : 0);
    m_herramientas = RecordSet();
    m_modeloHerramientas->reset();
    m_imagen = QImage();
    picImagen->setPixmap(QPixmap());
}

// The condition is ignored: the filter switch is hidden, so every entry of the kind is listed.
// With no images database, the images kind throws MsgSinBaseImagenes instead of returning rows.
RecordSet frmCatalogosAux::ObtenRegistros(const QString& condition)
{
    Q_UNUSED(condition);
    if (m_tipo == Reglas::Imagenes) {
        if (!context().imagenes) throw ServiceError(MsgSinBaseImagenes);
        const modErrYMsg& m = context().messages;
        return Reglas::filas(m_tipo, clsSrvImagenes(*context().imagenes).ObtenImagenes(),
                             {m.text(2, SeccionImagenes), m.text(3, SeccionImagenes)});
    }
    return Reglas::filas(m_tipo, clsSrvCatalogos(context().database).ObtenCatalogo(m_tipo, 0));
}

// Panel 1 shows the kind's row count. Panel 2 shows the tab name and the chosen description, or
// stays blank when there is no row or the description is empty. Each detail load is trapped on its
// own, so a failure there still leaves the panels and command states updated.
void frmCatalogosAux::filaCambiada()
{
    const Reglas::Pestana& p = Reglas::pestana(m_tipo);
    statusPanel(1)->setText(frmAltaCatalogo::sinAmpersand(texto(p.textoEstado)) + QStringLiteral(": ") +
                            QString::number(recordSet().recordCount()));
    const qint64 id = currentRowId();
    if (m_tipo == Reglas::Paquetes)
        trap(QStringLiteral("LeeHerramientas"), [&] { leeHerramientas(); });
    else if (m_tipo == Reglas::Imagenes)
        trap(QStringLiteral("MuestraImagen"), [&] { muestraImagen(id); });
    const QString descripcion = id < 0 ? QString() : recordSet().value(u"DESCRIPCION").toString();
    statusPanel(2)->setText(descripcion.isEmpty() ? QString()
                                                  : frmAltaCatalogo::sinAmpersand(texto(p.textoPestana)) +
                                                        QStringLiteral(": ") + descripcion);
    // Runs last because ajustaEstados reads m_herramientas, which leeHerramientas has just
    // refilled.
    recalculaEstados();
}

// With no chosen package the tools grid is emptied. Making the first tool current fires
// currentRowChanged, which puts the record set's cursor on row 0 as well, so cursor and selection
// agree.
void frmCatalogosAux::leeHerramientas()
{
    m_modeloHerramientas->aboutToChange();
    const qint64 id = currentRowId();
    m_herramientas = id < 0 ? RecordSet() : clsSrvCatalogos(context().database).ObtenHerramientasPaquete(id);
    m_herramientas.moveFirst();
    m_modeloHerramientas->changed();
    if (m_herramientas.recordCount() > 0) grdHerramientas->setCurrentIndex(m_modeloHerramientas->index(0, 0));
}

// The preview is cleared first, so an id of -1, a missing images database, an image with no bytes
// or a decode failure all leave it blank. A decode ServiceError is rethrown as message 2374 with
// the id, keeping the original detail.
void frmCatalogosAux::muestraImagen(qint64 id)
{
    m_imagen = QImage();
    picImagen->setPixmap(QPixmap());
    if (id < 0 || !context().imagenes) return;
    const QByteArray bytes = clsSrvImagenes(*context().imagenes).ObtenImagen(id);
    if (bytes.isEmpty()) return;
    try {
        m_imagen = clsCDImage::LoadPictureData(bytes);
    } catch (const ServiceError& e) {
        throw ServiceError(2374, {QString::number(id)}, e.detail());
    }
    // The image is scaled to the box times the device pixel ratio, never above its own size, and
    // the ratio of the result is set to its width over the box width, so it always fills the box
    // on screen. With a 215x107 box and dpr 2, a 1000x500 image gives 430x214 at ratio 2; a 100x50
    // image stays 100x50 at ratio 100/215 ≈ 0.47, and is shown stretched to 215 wide.
    const qreal dpr = devicePixelRatioF();
    const QRect caja = clsCDImage::thumbnailRect(m_imagen.size(), QSize(LadoImagen, LadoImagen));
    QImage dibujada = m_imagen.scaled((QSizeF(caja.size()) * dpr).toSize().boundedTo(m_imagen.size()),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dibujada.setDevicePixelRatio(qreal(dibujada.width()) / caja.width());
    picImagen->setPixmap(QPixmap::fromImage(dibujada));
}

// The two package commands are shown only on the packages tab. Adding a tool needs a chosen
// package and the Add right; changing one needs a listed tool and the Modify right, because each
// is tied to the base state already computed. The remove-tool button follows Delete the same way.
void frmCatalogosAux::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    const bool paquetes = m_tipo == Reglas::Paquetes;
    const bool fila = currentRowId() >= 0;
    const bool herramientas = paquetes && m_herramientas.recordCount() > 0;
    for (int code : {int(CmdAgregarHerramienta), int(CmdCambiarHerramienta)})
        if (states.contains(code)) states[code].shown = paquetes;
    if (states.contains(CmdAgregarHerramienta))
        states[CmdAgregarHerramienta].enabled = paquetes && fila && states[CmdAgregar].enabled;
    if (states.contains(CmdCambiarHerramienta))
        states[CmdCambiarHerramienta].enabled = herramientas && states[CmdModificar].enabled;
    // An image has nothing to change: its picture and description come from its file.
    if (m_tipo == Reglas::Imagenes && states.contains(CmdModificar)) states[CmdModificar].enabled = false;
    // Without an images database, add, delete and print on the images tab would each throw
    // MsgSinBaseImagenes, so they are disabled.
    if (m_tipo == Reglas::Imagenes && !context().imagenes)
        for (int code : {int(CmdAgregar), int(CmdEliminar), int(CmdImprimir)})
            if (states.contains(code)) states[code].enabled = false;
    cmdBorraProd->setEnabled(herramientas && states.value(CmdEliminar).enabled);
}

void frmCatalogosAux::EjecutaComando(int code)
{
    // Codes not listed here are ignored.
    switch (code) {
    case CmdAgregar:
        agrega();
        break;
    case CmdModificar:
        modifica();
        break;
    case CmdEliminar:
        elimina();
        break;
    case CmdImprimir:
        imprime();
        break;
    case CmdAgregarHerramienta:
    case CmdCambiarHerramienta:
        editaHerramienta(code);
        break;
    default:
        break;
    }
}

// For images, the search dialog gives a file, description and classification, and the id returned
// by the images service becomes the row to reselect. Other kinds use the catalogue entry dialog
// with process 0 and reselect the id it reports. A cancelled dialog changes nothing.
void frmCatalogosAux::agrega()
{
    if (m_tipo == Reglas::Imagenes) {
        if (!context().imagenes) throw ServiceError(MsgSinBaseImagenes);
        frmBuscaImagenes busca(context(), this);
        busca.inicia();
        context().ui.exec(busca);
        if (busca.gCanceloFrm) return;
        const qint64 id =
            clsSrvImagenes(*context().imagenes)
                .AgregaImagen(busca.gImagenArchivoConRuta, busca.gDescripcion, busca.gClasificacionImagen);
        setIdActivo(id);
        gRefrescaForma();
        return;
    }
    frmAltaCatalogo alta(context(), this);
    alta.glbytCatalogoDe = m_tipo;
    alta.glbytTipoDeProceso = 0;
    alta.gReFormLoad();
    context().ui.exec(alta);
    if (alta.gFormaCancelada) return;
    setIdActivo(alta.gIdCatalogoActual);
    gRefrescaForma();
}

void frmCatalogosAux::modifica()
{
    const qint64 id = currentRowId();
    // Images are refused here as well as disabled in ajustaEstados. The dialog runs with process 1
    // on the chosen id, and that same id is reselected after the reload.
    if (id < 0 || m_tipo == Reglas::Imagenes) return;
    frmAltaCatalogo alta(context(), this);
    alta.glbytCatalogoDe = m_tipo;
    alta.glbytTipoDeProceso = 1;
    alta.gIdCatalogoActual = id;
    alta.gReFormLoad();
    context().ui.exec(alta);
    if (alta.gFormaCancelada) return;
    setIdActivo(id);
    gRefrescaForma();
}

void frmCatalogosAux::elimina()
{
    const qint64 id = currentRowId();
    if (id < 0) return;
    // The question names the entry, and No is the default: Enter alone deletes nothing.
    if (!context().messages.confirmaSiNo(MsgConfirmaEliminaNombrado,
                                         {recordSet().value(u"DESCRIPCION").toString()}))
        return;
    // For images, eliminaImagen does the delete and clears the selection and preview itself, so
    // this path returns here.
    if (m_tipo == Reglas::Imagenes) {
        eliminaImagen(id);
        return;
    }
    clsSrvCatalogos srv(context().database);
    srv.AsignaTextoProceso(frmAltaCatalogo::sinAmpersand(texto(Reglas::pestana(m_tipo).textoPestana)));
    try {
        // A refusal (eliminado false) shows MsgEnUso and keeps the list as it was. An entry that
        // is already gone (MsgEntradaNoExiste) shows MsgYaNoExiste and still reloads, since the
        // row shown is out of date. Any other ServiceError is rethrown.
        if (!srv.EliminaCatalogo(m_tipo, id).eliminado) {
            context().messages.showMessage(MsgEnUso, MsgStyle::Exclamation);
            return;
        }
    } catch (const ServiceError& e) {
        if (e.messageNumber() != MsgEntradaNoExiste) throw;
        context().messages.showMessage(MsgYaNoExiste, MsgStyle::Exclamation);
    }
    setIdActivo(-1);
    gRefrescaForma();
}

void frmCatalogosAux::eliminaImagen(qint64 id)
{
    if (!context().imagenes) throw ServiceError(MsgSinBaseImagenes);
    // References first, then the picture: a failure between leaves an unused picture, never a tool or an
    // employee pointing at a missing one.
    const QString nota = texto(TxtNotaImagen) + u' ' + recordSet().value(u"DESCRIPCION").toString();
    // The same note, built from the chosen row's description before the selection is cleared, goes
    // to both services.
    clsSrvHerramientas(context().database).QuitaImagenHerramientas(id, nota);
    clsSrvEmpleados(context().database).QuitaImagenEmpleados(id, nota);
    clsSrvImagenes(*context().imagenes).EliminaImagen(id);
    m_imagen = QImage();
    picImagen->setPixmap(QPixmap());
    setIdActivo(-1);
    gRefrescaForma();
}

void frmCatalogosAux::imprime()
{
    // The report number comes from the tab's rules. Packages and images print from their own
    // report queries; the other kinds print from the same catalogue read (kind, 0) that fills the
    // grid. The busy cursor lasts until the function returns.
    const int reporte = Reglas::pestana(m_tipo).reporte;
    BusyCursor reloj(context().ui);
    if (m_tipo == Reglas::Paquetes) {
        const RecordSet paquetes = clsSrvCatalogos(context().database).ObtenPaquetesReporte();
        context().host.ImprimeReporte(reporte, &paquetes);
    } else if (m_tipo == Reglas::Imagenes) {
        if (!context().imagenes) throw ServiceError(MsgSinBaseImagenes);
        const RecordSet imagenes = clsSrvImagenes(*context().imagenes).ObtenImagenesReporte();
        context().host.ImprimeReporte(reporte, &imagenes);
    } else {
        const RecordSet catalogo = clsSrvCatalogos(context().database).ObtenCatalogo(m_tipo, 0);
        context().host.ImprimeReporte(reporte, &catalogo);
    }
}

// A code other than CmdCambiarHerramienta adds a tool and passes only the package. Changing also
// passes the tool under the tools cursor, with process 1, and shows MsgSinHerramienta when no tool
// is there. After a save the package is reselected, so its tool list is read again.
void frmCatalogosAux::editaHerramienta(int modo)
{
    if (m_tipo != Reglas::Paquetes || currentRowId() < 0) return;
    frmAddHerrPaqu dialogo(context(), this);
    dialogo.glngIDPaqueteActivo = currentRowId();
    dialogo.gDescPaquete = recordSet().value(u"DESCRIPCION").toString();
    if (modo == CmdCambiarHerramienta) {
        if (m_herramientas.isEof() || m_herramientas.isBof() || m_herramientas.recordCount() == 0) {
            context().messages.showMessage(MsgSinHerramienta, MsgStyle::Exclamation);
            return;
        }
        dialogo.gTipoProceso = 1;
        dialogo.glngIDHerrActiva = m_herramientas.value(u"ID_HERRAMIENTA").toInt64();
        dialogo.gClavHerramienta = m_herramientas.value(u"CLAVE_HERRAMIENTA").toString();
        dialogo.gDescHerramienta = m_herramientas.value(u"DESCRIPCION").toString();
        dialogo.gUnidadHerramienta = m_herramientas.value(u"UNIDAD").toString();
        dialogo.gCantidadHerr = m_herramientas.value(u"CANTIDAD").toDecimal();
    }
    dialogo.inicia();
    context().ui.exec(dialogo);
    if (!dialogo.gUvoCambios) return;
    setIdActivo(currentRowId());
    gRefrescaForma();
}

void frmCatalogosAux::borraHerramienta()
{
    // Returns silently when there is no package or the tools cursor is off its rows. After the
    // confirmation, a false from the service leaves the screen untouched; otherwise the package is
    // reselected and its tools reread.
    if (m_tipo != Reglas::Paquetes || currentRowId() < 0 || m_herramientas.isEof() || m_herramientas.isBof())
        return;
    if (!context().messages.confirmaSiNo(MsgConfirmaElimina)) return;
    clsSrvCatalogos srv(context().database);
    if (!srv.QuitaHerramientaPaquete(currentRowId(), m_herramientas.value(u"ID_HERRAMIENTA").toInt64()))
        return;
    setIdActivo(currentRowId());
    gRefrescaForma();
}

bool frmCatalogosAux::eventFilter(QObject* watched, QEvent* event)
{
    // Every double click on the preview is consumed, with or without a picture; the viewer gets
    // the full decoded image, not the scaled thumbnail.
    if (watched == picImagen && event->type() == QEvent::MouseButtonDblClick) {
        if (!m_imagen.isNull())
            trap(QStringLiteral("picImagen_DblClick"), [&] {
                frmVisorImagenReal visor(context(), this);
                visor.setImagen(m_imagen);
                context().ui.exec(visor);
            });
        return true;
    }
    return ListScreen::eventFilter(watched, event);
}
