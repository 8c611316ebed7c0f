/*
 * Builds a two-tab administration dialog with a users grid and a groups grid, each shown through a
 * RecordSetModel over the record sets m_usuarios and m_grupos, plus a rights grid for one owner
 * picked in cboPermisosDe. Every button runs its handler through messages.trap. Each handler calls
 * the clsSrvUsuarios service and then reloads through leeUsuarios or leeGrupos. Each reload
 * refills the owner list and the rights grid and re-enables the buttons. The module list has to be
 * given through defineModulos before gReFormLoad, because loading already fills the rights grid
 * from it. Closing the dialog by any route stores the window geometry.
 */
#include "frmUsuarios.h"

#include "AppState.h"
#include "ModuleTable.h"
#include "clsSrvUsuarios.h"
#include "frmUsuarioEditor.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Section numbers passed as the second argument of modErrYMsg::text, and message numbers passed to
// showMessage.
constexpr int SeccionHerramientas = 1;
constexpr int SeccionConfig = 7;
constexpr int SeccionOpcUsuarios = 6; // "OpcCfgUsuarios" of the screen settings
constexpr int MsgEliminaUsuario = 2854;
constexpr int MsgDeshabilitaEnLugar = 2853;
constexpr int MsgGrupoConUsuarios = 2855;
constexpr int MsgEliminaGrupo = 2856;
constexpr int MsgPermisosGuardados = 2858;
// Settings key under which the window geometry is stored as hex text.
const QString ClaveGeometria = QStringLiteral("GeometriaUsuarios");

// Read-only grid that selects whole rows, one at a time. idSeleccionado depends on this, because
// it takes the record from the row of the current index.
QTableView* nuevaRejilla(QWidget* parent, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

frmUsuarios::frmUsuarios(const ScreenContext& context, std::shared_ptr<const UsuariosClave> clave,
                         QWidget* parent)
    : QDialog(parent), m_context(context), m_clave(std::move(clave))
{
    setObjectName(QStringLiteral("frmUsuarios"));
    const modErrYMsg& m = context.messages;
    // Shorthand for texts of the configuration section; the captions, headers and buttons below
    // take their texts through it.
    auto t = [&](int n) { return m.text(n, SeccionConfig); };
    setWindowTitle(t(2860));
    auto* layout = new QVBoxLayout(this);
    tabOpciones = new QTabWidget(this);
    layout->addWidget(tabOpciones);

    // Users.
    m_modeloUsuarios.setColumns(
        {{QStringLiteral("NOMBRE"), t(2863)},
         {QStringLiteral("GRUPO"), t(2864)},
         {QStringLiteral("ES_ADMINISTRADOR"), t(2865), RecordSetModel::ColumnSpec::Display::Check},
         {QStringLiteral("DESHABILITADO"), t(2866), RecordSetModel::ColumnSpec::Display::Check}});
    auto* usuarios = new QWidget(tabOpciones);
    auto* filaUsuarios = new QHBoxLayout(usuarios);
    grdUsuarios = nuevaRejilla(usuarios, &m_modeloUsuarios);
    grdUsuarios->setObjectName(QStringLiteral("grdUsuarios"));
    filaUsuarios->addWidget(grdUsuarios, 1);
    auto* botonesUsuarios = new QVBoxLayout;
    cmdAgregar = new QPushButton(t(2867), usuarios);
    cmdModificar = new QPushButton(t(2868), usuarios);
    cmdClave = new QPushButton(t(2872), usuarios);
    cmdEliminar = new QPushButton(t(2869), usuarios);
    cmdDeshabilitar = new QPushButton(t(2870), usuarios);
    for (QPushButton* b : {cmdAgregar, cmdModificar, cmdClave, cmdEliminar, cmdDeshabilitar})
        botonesUsuarios->addWidget(b);
    botonesUsuarios->addStretch(1);
    filaUsuarios->addLayout(botonesUsuarios);
    tabOpciones->addTab(usuarios, t(2861));

    // Groups and rights.
    m_modeloGrupos.setColumns(
        {{QStringLiteral("DESCRIPCION"), m.text(6, SeccionHerramientas)},
         {QStringLiteral("ADMINISTRADOR"), t(2865), RecordSetModel::ColumnSpec::Display::Check}});
    auto* grupos = new QWidget(tabOpciones);
    auto* columnas = new QHBoxLayout(grupos);
    auto* izquierda = new QVBoxLayout;
    grdGrupos = nuevaRejilla(grupos, &m_modeloGrupos);
    grdGrupos->setObjectName(QStringLiteral("grdGrupos"));
    izquierda->addWidget(grdGrupos, 1);
    auto* botonesGrupos = new QHBoxLayout;
    cmdAgregarGrupo = new QPushButton(t(2867), grupos);
    cmdModificarGrupo = new QPushButton(t(2868), grupos);
    cmdEliminarGrupo = new QPushButton(t(2869), grupos);
    for (QPushButton* b : {cmdAgregarGrupo, cmdModificarGrupo, cmdEliminarGrupo})
        botonesGrupos->addWidget(b);
    izquierda->addLayout(botonesGrupos);
    columnas->addLayout(izquierda, 2);
    auto* derecha = new QVBoxLayout;
    auto* filaDueno = new QHBoxLayout;
    cboPermisosDe = new QComboBox(grupos);
    auto* etiquetaDueno = new QLabel(t(2878), grupos);
    etiquetaDueno->setBuddy(cboPermisosDe);
    filaDueno->addWidget(etiquetaDueno);
    filaDueno->addWidget(cboPermisosDe, 1);
    derecha->addLayout(filaDueno);
    grdPermisos = new QTableWidget(grupos);
    grdPermisos->setObjectName(QStringLiteral("grdPermisos"));
    grdPermisos->setColumnCount(6);
    grdPermisos->setHorizontalHeaderLabels({t(2879), t(2880), t(2881), t(2882), t(2883), t(2884)});
    grdPermisos->verticalHeader()->hide();
    grdPermisos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    derecha->addWidget(grdPermisos, 1);
    cmdGuardarPermisos = new QPushButton(t(2885), grupos);
    derecha->addWidget(cmdGuardarPermisos, 0, Qt::AlignRight);
    columnas->addLayout(derecha, 3);
    tabOpciones->addTab(grupos, t(2862));

    cmdCerrar = new QPushButton(t(2873), this);
    layout->addWidget(cmdCerrar, 0, Qt::AlignRight);
    resize(780, 460);

    // Wraps a handler so that a click runs it inside messages.trap under the given source name.
    // The name is a string literal captured as a pointer.
    auto trap = [this](const char* fuente, auto body) {
        return [this, fuente, body] { m_context.messages.trap(QString::fromLatin1(fuente), body); };
    };
    connect(cmdAgregar, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdAgregar", [this] { editaUsuario(frmUsuarioEditor::AgregaUsuario); }));
    connect(cmdModificar, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdModificar", [this] { editaUsuario(frmUsuarioEditor::ModificaUsuario); }));
    connect(cmdClave, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdClave", [this] { editaUsuario(frmUsuarioEditor::CambiaClave); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdEliminar", [this] { eliminaUsuario(); }));
    connect(cmdDeshabilitar, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdDeshabilitar", [this] { deshabilitaUsuario(); }));
    connect(cmdAgregarGrupo, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdAgregarGrupo", [this] { editaGrupo(frmUsuarioEditor::AgregaGrupo); }));
    connect(cmdModificarGrupo, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdModificarGrupo", [this] { editaGrupo(frmUsuarioEditor::ModificaGrupo); }));
    connect(cmdEliminarGrupo, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdEliminarGrupo", [this] { eliminaGrupo(); }));
    connect(cmdGuardarPermisos, &QPushButton::clicked, this,
            trap("frmUsuarios.cmdGuardarPermisos", [this] { guardaPermisos(); }));
    // A user's change of owner redraws the rights grid. llenaDuenos blocks this signal while it
    // refills the list and then redraws the grid itself, only once.
    connect(cboPermisosDe, &QComboBox::currentIndexChanged, this,
            trap("frmUsuarios.cboPermisosDe", [this] { muestraPermisos(); }));
    // accept goes through done, so the geometry is also saved when the dialog is closed with this
    // button.
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // The double click goes through the button, so it obeys the button's enabled state and its
    // trap.
    connect(grdUsuarios, &QTableView::doubleClicked, this, [this] {
        if (cmdModificar->isEnabled()) cmdModificar->click();
    });
    connect(grdGrupos, &QTableView::doubleClicked, this, [this] {
        if (cmdModificarGrupo->isEnabled()) cmdModificarGrupo->click();
    });
    // Enter on either grid is caught in eventFilter.
    grdUsuarios->installEventFilter(this);
    grdGrupos->installEventFilter(this);
}

frmUsuarios::~frmUsuarios() = default;

void frmUsuarios::abre(const ScreenContext& context, QWidget* parent)
{
    frmUsuarios d(context, UsuariosClave::predeterminada(), parent);
    QList<ReglasUsuarios::Modulo> modulos;
    for (const ModuleDef& m : ModuleTable::all()) {
        // Only modules with a rights group above zero appear as rows of the rights grid.
        if (m.rightGroup > 0)
            modulos.append({m.rightGroup, m.rightModule, ModuleTable::caption(context.messages, m)});
    }
    // Must come before gReFormLoad, since loading fills the rights grid from these modules.
    d.defineModulos(modulos);
    d.gReFormLoad();
    context.ui.exec(d);
}

void frmUsuarios::gReFormLoad()
{
    m_context.messages.trap(QStringLiteral("frmUsuarios.Form_Load"), [&] {
        // The geometry is stored as hex text. An empty value (no geometry saved yet) keeps the
        // default size set in the constructor.
        const QByteArray geometria = QByteArray::fromHex(
            m_context.settings.read(SeccionOpcUsuarios, ClaveGeometria, {}, modCfgAplicacion::ScreenForm)
                .toLatin1());
        if (!geometria.isEmpty()) restoreGeometry(geometria);
        // -1 matches no id, so each list falls back to its first row. leeUsuarios leaves tab 0
        // showing and leeGrupos keeps it, so the dialog opens on the users tab.
        leeUsuarios(-1);
        leeGrupos(-1);
        grdUsuarios->setFocus();
    });
}

void frmUsuarios::done(int result)
{
    // Runs on every close, including Escape, because QDialog::reject also ends in done.
    m_context.settings.write(SeccionOpcUsuarios, ClaveGeometria, QString::fromLatin1(saveGeometry().toHex()),
                             modCfgAplicacion::ScreenForm);
    QDialog::done(result);
}

bool frmUsuarios::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a grid acts like that grid's Modify button. The key is consumed even when the
    // button is disabled, so it goes no further.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the two grids have this filter, so anything other than grdUsuarios is
            // grdGrupos.
            QPushButton* abrir = watched == grdUsuarios ? cmdModificar : cmdModificarGrupo;
            if (abrir->isEnabled()) abrir->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Moves the cursor of `rs` to the selected row as a side effect. Callers then read other fields of
// that same record with rs.value, for example NOMBRE in eliminaUsuario and DESHABILITADO in
// ajustaBotones. Example: current row 2 of 5 positions the record set at 2 and returns its id.
// With no current index, or a row past the end, it returns -1.
qint64 frmUsuarios::idSeleccionado(QTableView* grid, RecordSet& rs, const char* campo) const
{
    const int fila = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    if (fila < 0 || fila >= rs.recordCount()) return -1;
    rs.setAbsolutePosition(fila);
    return rs.value(QString::fromLatin1(campo)).toInt64();
}

// The row of `rs` whose `campo` is `id`, or -1.
static int filaDe(const RecordSet& rs, QStringView campo, qint64 id)
{
    // A linear scan over all records; it returns the first match.
    const int columna = rs.fieldIndex(campo);
    for (int i = 0; i < rs.recordCount(); ++i) {
        if (rs.valueAt(i, columna).toInt64() == id) return i;
    }
    return -1;
}

bool frmUsuarios::seleccionaUsuario(qint64 idUsuario)
{
    // Switches the tab first, even when the id is not found.
    tabOpciones->setCurrentIndex(0);
    const int fila = filaDe(m_usuarios, u"ID_USUARIO", idUsuario);
    // When the id is not listed, the grid keeps its current row.
    if (fila >= 0) grdUsuarios->setCurrentIndex(m_modeloUsuarios.index(fila, 0));
    ajustaBotones();
    return fila >= 0;
}

bool frmUsuarios::seleccionaGrupo(qint64 idGrupo)
{
    tabOpciones->setCurrentIndex(1);
    const int fila = filaDe(m_grupos, u"ID_GRUPO_USUARIO", idGrupo);
    if (fila >= 0) grdGrupos->setCurrentIndex(m_modeloGrupos.index(fila, 0));
    ajustaBotones();
    return fila >= 0;
}

void frmUsuarios::leeUsuarios(qint64 seleccion)
{
    // aboutToChange and changed bracket the replacement of the record set the model shows.
    m_modeloUsuarios.aboutToChange();
    m_usuarios = clsSrvUsuarios(m_context.database, m_clave).ObtenUsuarios();
    m_modeloUsuarios.setRecordSet(&m_usuarios);
    m_modeloUsuarios.changed();
    // When the requested id is not listed (for example -1), the first row is selected, if there is
    // one.
    if (!seleccionaUsuario(seleccion) && m_usuarios.recordCount() > 0)
        grdUsuarios->setCurrentIndex(m_modeloUsuarios.index(0, 0));
    // UniqueConnection keeps repeated reloads from stacking the same connection.
    connect(grdUsuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmUsuarios::ajustaBotones, Qt::UniqueConnection);
    // Always leaves the users tab showing. leeGrupos, by contrast, restores whatever tab was
    // current.
    tabOpciones->setCurrentIndex(0);
    // The owner list is built from both record sets, so it is refilled after either one is read.
    llenaDuenos();
    ajustaBotones();
}

void frmUsuarios::leeGrupos(qint64 seleccion)
{
    // Remembered because seleccionaGrupo switches to tab 1.
    const int pestana = tabOpciones->currentIndex();
    m_modeloGrupos.aboutToChange();
    m_grupos = clsSrvUsuarios(m_context.database, m_clave).ObtenGrupos();
    m_modeloGrupos.setRecordSet(&m_grupos);
    m_modeloGrupos.changed();
    if (!seleccionaGrupo(seleccion) && m_grupos.recordCount() > 0)
        grdGrupos->setCurrentIndex(m_modeloGrupos.index(0, 0));
    connect(grdGrupos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmUsuarios::ajustaBotones, Qt::UniqueConnection);
    tabOpciones->setCurrentIndex(pestana);
    llenaDuenos();
    ajustaBotones();
}

// The owners whose rights count: groups without the administrator flag, and users without group who are
// not administrators (an administrator has every right whatever the rows say).
void frmUsuarios::llenaDuenos()
{
    // The previous owner key, for example "G3" or "U12", is found again after the refill when it
    // is still listed; otherwise the first entry is chosen. With no entries at all, nothing is
    // current and muestraPermisos disables saving.
    const QVariant antes = cboPermisosDe->currentData();
    const QSignalBlocker bloqueo(cboPermisosDe);
    cboPermisosDe->clear();
    const modErrYMsg& m = m_context.messages;
    for (int i = 0; i < m_grupos.recordCount(); ++i) {
        if (m_grupos.valueAt(i, m_grupos.fieldIndex(u"ADMINISTRADOR")).toBool()) continue;
        cboPermisosDe->addItem(modErrYMsg::fillPlaceholders(
                                   m.text(2886, SeccionConfig),
                                   {m_grupos.valueAt(i, m_grupos.fieldIndex(u"DESCRIPCION")).toString()}),
                               QStringLiteral("G%1").arg(
                                   m_grupos.valueAt(i, m_grupos.fieldIndex(u"ID_GRUPO_USUARIO")).toInt64()));
    }
    for (int i = 0; i < m_usuarios.recordCount(); ++i) {
        // Users in a group are skipped, as are administrators.
        if (m_usuarios.valueAt(i, m_usuarios.fieldIndex(u"ES_ADMINISTRADOR")).toBool() ||
            !m_usuarios.valueAt(i, m_usuarios.fieldIndex(u"ID_GRUPO_USUARIO")).isNull())
            continue;
        cboPermisosDe->addItem(
            modErrYMsg::fillPlaceholders(
                m.text(2887, SeccionConfig),
                {m_usuarios.valueAt(i, m_usuarios.fieldIndex(u"NOMBRE")).toString()}),
            QStringLiteral("U%1").arg(m_usuarios.valueAt(i, m_usuarios.fieldIndex(u"ID_USUARIO")).toInt64()));
    }
    const int indice = cboPermisosDe->findData(antes);
    cboPermisosDe->setCurrentIndex(indice >= 0 ? indice : 0);
    muestraPermisos();
}

void frmUsuarios::muestraPermisos()
{
    // Clearing first leaves the grid empty when there is no owner.
    grdPermisos->setRowCount(0);
    const QString dueno = cboPermisosDe->currentData().toString();
    cmdGuardarPermisos->setEnabled(!dueno.isEmpty());
    if (dueno.isEmpty()) return;
    // The prefix chooses the mode and the rest is the id: "G3" gives PorGrupo with owner 3.
    const int modo = dueno.startsWith(u'G') ? clsSrvUsuarios::PorGrupo : clsSrvUsuarios::PorUsuario;
    const RecordSet guardados =
        clsSrvUsuarios(m_context.database, m_clave).ObtenPermisos(modo, dueno.mid(1).toLongLong());
    // The rows come from the module list combined with the owner's saved rights. The five rights
    // are read by position, at columns 3 to 7 of this record set.
    const RecordSet rejilla = ReglasUsuarios::rejillaPermisos(m_modulos, guardados);
    grdPermisos->setRowCount(rejilla.recordCount());
    for (int fila = 0; fila < rejilla.recordCount(); ++fila) {
        auto* modulo = new QTableWidgetItem(rejilla.valueAt(fila, rejilla.fieldIndex(u"MODULO")).toString());
        modulo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The module keys ride on the caption cell so that guardaPermisos can rebuild each row.
        modulo->setData(Qt::UserRole, rejilla.valueAt(fila, rejilla.fieldIndex(u"ID_GRUPO")).toInt64());
        modulo->setData(Qt::UserRole + 1, rejilla.valueAt(fila, rejilla.fieldIndex(u"ID_MODULO")).toInt64());
        grdPermisos->setItem(fila, 0, modulo);
        for (int d = 0; d < 5; ++d) {
            auto* derecho = new QTableWidgetItem;
            // The rights can be checked but not edited as text.
            derecho->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            derecho->setCheckState(rejilla.valueAt(fila, 3 + d).toBool() ? Qt::Checked : Qt::Unchecked);
            grdPermisos->setItem(fila, PrimeraColumnaDerecho + d, derecho);
        }
    }
}

void frmUsuarios::ajustaBotones()
{
    // This positions m_usuarios on the selected user, so the DESHABILITADO read below belongs to
    // that user.
    const qint64 usuario = idSeleccionado(grdUsuarios, m_usuarios, "ID_USUARIO");
    const bool hay = usuario >= 0;
    // Any nonzero rule number from validaRetiro turns off delete and disable. The same check
    // guards eliminaUsuario and deshabilitaUsuario, which show the number as a message. Change and
    // password stay available.
    const bool propio = hay && ReglasUsuarios::validaRetiro(usuario, m_context.state.userId) != 0;
    cmdModificar->setEnabled(hay);
    cmdClave->setEnabled(hay);
    cmdEliminar->setEnabled(hay && !propio);
    cmdDeshabilitar->setEnabled(hay && !propio);
    const bool deshabilitado = hay && m_usuarios.value(u"DESHABILITADO").toBool();
    // The caption switches between the two texts according to the user's disabled mark.
    cmdDeshabilitar->setText(m_context.messages.text(deshabilitado ? 2871 : 2870, SeccionConfig));
    // This also moves the m_grupos cursor to the selected group.
    const bool grupo = idSeleccionado(grdGrupos, m_grupos, "ID_GRUPO_USUARIO") >= 0;
    cmdModificarGrupo->setEnabled(grupo);
    cmdEliminarGrupo->setEnabled(grupo);
}

void frmUsuarios::editaUsuario(int tipo)
{
    frmUsuarioEditor editor(m_context, m_clave, this);
    editor.gTipo = static_cast<frmUsuarioEditor::Tipo>(tipo);
    if (tipo != frmUsuarioEditor::AgregaUsuario) {
        editor.gIdActual = idSeleccionado(grdUsuarios, m_usuarios, "ID_USUARIO");
        // Without a selected user nothing opens.
        if (editor.gIdActual < 0) return;
        // Editing one's own record makes the editor ask for the current password first.
        editor.gPropia = editor.gIdActual == m_context.state.userId;
    }
    // Called after gTipo, gIdActual and gPropia are set, because loading reads them.
    editor.gReFormLoad();
    m_context.ui.exec(editor);
    // For an added user the editor leaves the new id in gIdActual, so the reload selects that
    // user.
    if (editor.g_HuboCambios) leeUsuarios(editor.gIdActual);
}

void frmUsuarios::editaGrupo(int tipo)
{
    frmUsuarioEditor editor(m_context, m_clave, this);
    editor.gTipo = static_cast<frmUsuarioEditor::Tipo>(tipo);
    if (tipo == frmUsuarioEditor::ModificaGrupo) {
        editor.gIdActual = idSeleccionado(grdGrupos, m_grupos, "ID_GRUPO_USUARIO");
        if (editor.gIdActual < 0) return;
    }
    editor.gReFormLoad();
    m_context.ui.exec(editor);
    if (!editor.g_HuboCambios) return;
    // Users are read first because leeUsuarios forces tab 0. The groups tab is then shown again
    // explicitly.
    leeUsuarios(-1); // a group's name and flag show in the users' list too
    leeGrupos(editor.gIdActual);
    tabOpciones->setCurrentIndex(1);
}

void frmUsuarios::eliminaUsuario()
{
    const qint64 id = idSeleccionado(grdUsuarios, m_usuarios, "ID_USUARIO");
    if (id < 0) return;
    // Read here because idSeleccionado just positioned m_usuarios on this user.
    const QString nombre = m_usuarios.value(u"NOMBRE").toString();
    if (const int regla = ReglasUsuarios::validaRetiro(id, m_context.state.userId)) {
        m_context.messages.showMessage(regla, MsgStyle::Exclamation);
        return;
    }
    if (m_context.messages.showMessage(MsgEliminaUsuario, MsgStyle::YesNo, {nombre}) != MsgButton::Yes)
        return;
    clsSrvUsuarios srv(m_context.database, m_clave);
    // When the service refuses the deletion, the user is offered disabling instead. A "yes"
    // disables the user and keeps the user selected.
    if (!srv.EliminaUsuario(id)) {
        if (m_context.messages.showMessage(MsgDeshabilitaEnLugar, MsgStyle::YesNo, {nombre}) !=
            MsgButton::Yes)
            return;
        srv.DeshabilitaUsuario(id, true);
        leeUsuarios(id);
        return;
    }
    // The deleted id is gone, so the first row is selected.
    leeUsuarios(-1);
}

void frmUsuarios::deshabilitaUsuario()
{
    const qint64 id = idSeleccionado(grdUsuarios, m_usuarios, "ID_USUARIO");
    if (id < 0) return;
    if (const int regla = ReglasUsuarios::validaRetiro(id, m_context.state.userId)) {
        m_context.messages.showMessage(regla, MsgStyle::Exclamation);
        return;
    }
    // Sends the opposite of the current mark, so the button toggles. m_usuarios is still on the
    // row chosen at the top of this method.
    clsSrvUsuarios(m_context.database, m_clave)
        .DeshabilitaUsuario(id, !m_usuarios.value(u"DESHABILITADO").toBool());
    leeUsuarios(id);
}

void frmUsuarios::eliminaGrupo()
{
    const qint64 id = idSeleccionado(grdGrupos, m_grupos, "ID_GRUPO_USUARIO");
    if (id < 0) return;
    const QString nombre = m_grupos.value(u"DESCRIPCION").toString();
    if (m_context.messages.showMessage(MsgEliminaGrupo, MsgStyle::YesNo, {nombre}) != MsgButton::Yes) return;
    // A refusal is reported as a group that still has users.
    if (!clsSrvUsuarios(m_context.database, m_clave).EliminaGrupo(id)) {
        m_context.messages.showMessage(MsgGrupoConUsuarios, MsgStyle::Exclamation, {nombre});
        return;
    }
    leeGrupos(-1);
}

void frmUsuarios::guardaPermisos()
{
    const QString dueno = cboPermisosDe->currentData().toString();
    if (dueno.isEmpty()) return;
    // The whole grid is rebuilt as records with ID_GRUPO, ID_MODULO and the five rights at columns
    // 2 to 6. It relies on every row having all six cells, as muestraPermisos creates them.
    RecordSet permisos(clsSrvUsuarios::columnasPermisos());
    for (int fila = 0; fila < grdPermisos->rowCount(); ++fila) {
        permisos.addNew();
        permisos.setValue(u"ID_GRUPO", grdPermisos->item(fila, 0)->data(Qt::UserRole).toLongLong());
        permisos.setValue(u"ID_MODULO", grdPermisos->item(fila, 0)->data(Qt::UserRole + 1).toLongLong());
        for (int d = 0; d < 5; ++d)
            permisos.setValue(2 + d, grdPermisos->item(fila, PrimeraColumnaDerecho + d)->checkState() ==
                                         Qt::Checked);
        permisos.update();
    }
    const int modo = dueno.startsWith(u'G') ? clsSrvUsuarios::PorGrupo : clsSrvUsuarios::PorUsuario;
    {
        // The busy cursor is scoped so that it ends before the confirmation message appears.
        BusyCursor busy(m_context.ui);
        clsSrvUsuarios(m_context.database, m_clave).GuardaPermisos(modo, dueno.mid(1).toLongLong(), permisos);
    }
    // The message names the owner by its caption in cboPermisosDe.
    m_context.messages.showMessage(MsgPermisosGuardados, MsgStyle::Information,
                                   {cboPermisosDe->currentText()});
}
