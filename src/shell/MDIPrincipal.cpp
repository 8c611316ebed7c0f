/*
 * Main window of the shell. It holds an MDI area for child screens, a menu bar, a toolbar, a left
 * list bar of module shortcuts and a four-panel status bar. All of these share one map of QActions
 * keyed by the upper-cased command id. The constructor builds the actions first, because the
 * menus, toolbar and list bar look them up. Texts arrive later through applyCaptions, which reads
 * section 10 of the message catalog for every id recorded in m_captions. InitializeMDIForm and
 * IniciaMDIForm restore geometry, bar visibility and captions from the settings, and
 * guardaEstadoBarras writes them back when the window closes. ConfiguraMenus switches the edit
 * commands and the reports menu as child screens change.
 */
#include "MDIPrincipal.h"

#include "AppState.h"
#include "ListScreen.h"
#include "MessageCatalog.h"
#include "ModuleTable.h"
#include "SettingText.h"
#include "WindowsValues.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modPermisos.h"
#include "modReportes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>

namespace {

// Catalog section of all menu, command and list-bar captions.
constexpr int MainSection = 10;
constexpr int ShellSection = 23;
// Text number in ShellSection shown on status panel 4.
constexpr int TxtBitacora = 2333;

// One static command: id, caption number in section 10 (0 means no caption), theme icon name
// (empty means none), and whether it toggles.
struct CommandDef
{
    const char* id;
    int caption;
    const char* icon;
    bool checkable;
};

// Every command but those that open a module (ModuleTable), with the caption text of section 10 and its
// picture.
constexpr CommandDef Commands[] = {
    {"ID_Mnucfg", 24, "document-properties", false},
    {"ID_MnuImprimir", 25, "document-print", false},
    {"ID_MnuSalir", 12, "application-exit", false},
    {"ID_MnuAgregar", 20, "document-new", false},
    {"ID_MnuModificar", 21, "document-edit", false},
    {"ID_MnuEliminar", 22, "edit-delete", false},
    {"ID_MnuConsultar", 23, "document-preview", false},
    {"ID_Undo", 33, "edit-undo", false},
    {"ID_MnuBuscar", 26, "edit-find", false},
    {"ID_MnuFiltrar", 27, "view-filter", false},
    {"ID_MnuActivarfiltro", 28, "dialog-ok-apply", true},
    {"ID_MnuVerImagen", 29, "image-x-generic", false},
    {"ID_MnuNota", 116, "note", false},
    {"ID_Serie", 120, "view-barcode-qr", false},
    {"ID_EnviaMail", 32, "mail-send", false},
    {"ID_MnuListBar", 30, "", true},
    {"ID_MnuEstatusBar", 31, "", true},
    {"ID_MnuDB", 50, "network-server-database", false},
    {"ID_MnuCambiaClaveBD", 2953, "dialog-password", false},
    {"ID_MnuUsuariosInv", 51, "system-users", false},
    {"ID_MnuRefresca", 52, "view-refresh", false},
    {"ID_MnuCursoEnVideo", 60, "media-playback-start", false},
    {"ID_MnuAcercaDe", 61, "help-about", false},
    {"ID_BTNREFRESCA", 52, "view-refresh", false},
    {"ID_BTNUSUARIO", 51, "system-users", false},
    {"ID_BTNCONEXION", 50, "network-server-database", false},
    {"ID_RESGHERR", 0, "", false},
    {"ID_DEVHERR", 0, "", false},
};

struct MenuDef
{
    const char* id;
    int caption;
};
// Top-level menus and the two Programas submenus. Each one's menuAction is registered as a command
// under the same id.
constexpr MenuDef Menus[] = {
    {"ID_MnuProgramas", 1}, {"ID_MnuEditar", 2}, {"ID_MnuVer", 3},           {"ID_MnuReportes", 4},
    {"ID_MnuUtilerias", 5}, {"ID_MnuAyuda", 6},  {"ID_MnuGrpCatalogos", 70}, {"ID_MnuGrpHerr", 71},
};

// The commands that the edit-command step of ConfiguraMenus switches together.
const char* const EditCommands[] = {
    "ID_MnuEditar",        "ID_Undo",       "ID_MnuAgregar", "ID_MnuModificar", "ID_MnuEliminar",
    "ID_MnuConsultar",     "ID_MnuFiltrar", "ID_MnuBuscar",  "ID_MnuVerImagen", "ID_MnuNota",
    "ID_MnuActivarfiltro", "ID_Serie",      "ID_EnviaMail",
};

// Ids are stored and looked up in upper case, so a lookup ignores the case of its spelling.
QString key(const QString& id)
{
    return id.toUpper();
}

// Strips the '&' mnemonic markers: "&Agregar" becomes "Agregar". The result is used for icon text,
// tooltips and list-bar labels.
QString plain(QString text)
{
    return text.remove(u'&');
}

} // namespace

// Each build step below looks actions up with command(), so buildCommands must run before
// buildMenus, buildToolBar and buildListBar.
MDIPrincipal::MDIPrincipal(Entorno entorno, QWidget* parent)
    : QMainWindow(parent), m_env(std::move(entorno)), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIPrincipal"));
    m_applicationFolder = QCoreApplication::applicationDirPath();
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    buildCommands();
    buildMenus();
    buildToolBar();
    buildListBar();
    buildStatusBar();
    // No child screen is open yet: the data commands wait for one.
    editCommandsEnabled(false);
    // Printing and the reports menu stay off until ConfiguraMenus or llenaMenuReportes enables
    // them for a screen.
    command(QStringLiteral("ID_MnuImprimir"))->setEnabled(false);
    reportsMenu()->setEnabled(false);
    resize(1100, 720);
}

MDIPrincipal::~MDIPrincipal() = default;

QAction* MDIPrincipal::addCommand(const QString& id, int caption, const QString& icon, bool checkable)
{
    auto* action = new QAction(this);
    action->setObjectName(id);
    if (!icon.isEmpty()) action->setIcon(QIcon::fromTheme(icon));
    action->setCheckable(checkable);
    // A command without a caption (caption 0) is still registered but gets no text from
    // applyCaptions.
    m_commands.insert(key(id), action);
    if (caption > 0) m_captions.insert(key(id), caption);
    // The lambda captures id as given, not upper-cased, so EjecutaComando receives the original
    // spelling.
    connect(action, &QAction::triggered, this, [this, id] { EjecutaComando(id); });
    return action;
}

void MDIPrincipal::buildCommands()
{
    for (const CommandDef& c : Commands)
        addCommand(QString::fromLatin1(c.id), c.caption, QString::fromLatin1(c.icon), c.checkable);
    // Each module gets a menu command and, when it has a button id, a second command with the same
    // caption and icon.
    for (const ModuleDef& m : ModuleTable::all()) {
        addCommand(QString::fromLatin1(m.command), m.caption, QString::fromLatin1(m.commandIcon));
        if (m.button)
            addCommand(QString::fromLatin1(m.button), m.caption, QString::fromLatin1(m.commandIcon));
    }
    // Both bars start shown. IniciaMDIForm later overrides this from the settings.
    command(QStringLiteral("ID_MnuListBar"))->setChecked(true);
    command(QStringLiteral("ID_MnuEstatusBar"))->setChecked(true);
}

void MDIPrincipal::buildMenus()
{
    for (const MenuDef& m : Menus) {
        const QString id = QString::fromLatin1(m.id);
        auto* menu = new QMenu(this);
        menu->setObjectName(id);
        menu->menuAction()->setObjectName(id);
        m_menus.insert(key(id), menu);
        // Registering the menu action as a command lets EditCommands disable the whole Editar
        // menu, and it lets applyCaptions set the menu title.
        m_commands.insert(key(id), menu->menuAction());
        m_captions.insert(key(id), m.caption);
    }
    auto menu = [this](const char* id) { return m_menus.value(key(QString::fromLatin1(id))); };
    auto add = [this](QMenu* to, std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            to->addAction(command(QString::fromLatin1(id)));
    };

    QMenu* programs = menu("ID_MnuProgramas");
    programs->addMenu(menu("ID_MnuGrpCatalogos"));
    programs->addMenu(menu("ID_MnuGrpHerr"));
    QList<QAction*> utilityModules;
    for (const ModuleDef& m : ModuleTable::all()) {
        QAction* action = command(QString::fromLatin1(m.command));
        // A module with a menu group goes into that submenu. One without a group is added to
        // Utilerias after its separator.
        if (m.menuGroup)
            menu(m.menuGroup)->addAction(action);
        else
            utilityModules << action;
    }
    programs->addSeparator();
    add(programs, {"ID_Mnucfg", "ID_MnuImprimir"});
    programs->addSeparator();
    add(programs, {"ID_MnuSalir"});

    QMenu* edit = menu("ID_MnuEditar");
    add(edit, {"ID_MnuAgregar", "ID_MnuModificar", "ID_MnuEliminar", "ID_MnuConsultar", "ID_Undo"});
    edit->addSeparator();
    add(edit, {"ID_MnuBuscar", "ID_MnuFiltrar", "ID_MnuActivarfiltro"});
    edit->addSeparator();
    add(edit, {"ID_MnuVerImagen", "ID_MnuNota", "ID_Serie", "ID_EnviaMail"});

    add(menu("ID_MnuVer"), {"ID_MnuListBar", "ID_MnuEstatusBar"});

    QMenu* tools = menu("ID_MnuUtilerias");
    add(tools, {"ID_MnuDB", "ID_MnuCambiaClaveBD", "ID_MnuUsuariosInv", "ID_MnuRefresca"});
    tools->addSeparator();
    tools->addActions(utilityModules);

    add(menu("ID_MnuAyuda"), {"ID_MnuCursoEnVideo", "ID_MnuAcercaDe"});

    // ID_MnuReportes has no static entries. llenaMenuReportes fills it for the active module.
    for (const char* top :
         {"ID_MnuProgramas", "ID_MnuEditar", "ID_MnuVer", "ID_MnuReportes", "ID_MnuUtilerias", "ID_MnuAyuda"})
        menuBar()->addMenu(menu(top));
}

void MDIPrincipal::buildToolBar()
{
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("tbrPrincipal"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(22, 22));
    auto add = [this](std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            m_toolBar->addAction(command(QString::fromLatin1(id)));
    };
    add({"ID_MnuAgregar", "ID_MnuModificar", "ID_MnuEliminar", "ID_MnuConsultar", "ID_Undo"});
    m_toolBar->addSeparator();
    add({"ID_MnuBuscar", "ID_MnuFiltrar", "ID_MnuActivarfiltro", "ID_MnuImprimir"});
    m_toolBar->addSeparator();
    // The toolbar reuses the same QAction objects as the menus, so enabling or checking a command
    // updates both places.
    add({"ID_BTNREFRESCA", "ID_BTNUSUARIO", "ID_BTNCONEXION", "ID_BTNOPCIONES"});
}

void MDIPrincipal::buildListBar()
{
    m_listBarDock = new QDockWidget(this);
    m_listBarDock->setObjectName(QStringLiteral("ListBar"));
    // The dock cannot be moved, floated or closed by the user, and the empty title-bar widget
    // hides its title. Only the Ver command shows or hides it.
    m_listBarDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_listBarDock->setTitleBarWidget(new QWidget(m_listBarDock));
    m_listBar = new QToolBox(m_listBarDock);
    m_listBar->setMinimumWidth(170);
    auto addGroup = [this](const QString& groupKey, int caption) {
        auto* list = new QListWidget(m_listBar);
        list->setObjectName(groupKey);
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(32, 32));
        list->setGridSize(QSize(160, 72));
        list->setMovement(QListView::Static);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(false);
        list->setWordWrap(true);
        list->setFrameShape(QFrame::NoFrame);
        for (const ModuleDef& m : ModuleTable::all()) {
            // Only modules that have a list-bar key and belong to this group become items.
            if (!m.listBarKey || groupKey != QLatin1String(m.listBarGroup)) continue;
            auto* item =
                new QListWidgetItem(QIcon::fromTheme(QString::fromLatin1(m.listBarIcon)), QString(), list);
            // UserRole holds the key passed to clickListBarItem. UserRole+1 holds the caption
            // number used by applyCaptions.
            item->setData(Qt::UserRole, QString::fromLatin1(m.listBarKey));
            item->setData(Qt::UserRole + 1, m.caption);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { clickListBarItem(item->data(Qt::UserRole).toString()); });
        // From the keyboard: Enter (activation) or Space on the current item.
        connect(list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { clickListBarItem(item->data(Qt::UserRole).toString()); });
        // The filter lets eventFilter turn a Space key press into a click.
        list->installEventFilter(this);
        m_listBar->addItem(list, QString());
        // The page title is a placeholder number until applyCaptions sets the real caption.
        m_listBar->setItemText(m_listBar->count() - 1, QString::number(caption)); // replaced by the captions
        // Groups are keyed in upper case. openListBarGroup and listBarItems upper-case their
        // argument to match.
        m_listBarGroups.insert(groupKey, list);
    };
    addGroup(QStringLiteral("CATALOGOS"), 70);
    addGroup(QStringLiteral("ALMACEN"), 71);
    m_listBarDock->setWidget(m_listBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_listBarDock);
}

void MDIPrincipal::buildStatusBar()
{
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("pnlEstado%1").arg(i + 1));
        m_panels[i]->setContentsMargins(6, 0, 6, 0);
        // The filter lets eventFilter report mouse releases on the panels to clickStatusPanel.
        m_panels[i]->installEventFilter(this);
        // Only panel 2, the connection panel, stretches with the window.
        statusBar()->addPermanentWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_panels[1]->setMinimumWidth(260);
    // Panel 4 stays hidden unless gActualizaStatusBar finds GuardaTransaccionPorUsuario set.
    m_panels[3]->hide();
}

QAction* MDIPrincipal::command(const QString& id) const
{
    // An unknown id returns nullptr.
    return m_commands.value(key(id));
}

QStringList MDIPrincipal::commandIds() const
{
    QStringList ids;
    // The list includes menu actions, because buildMenus registers them as commands.
    for (QAction* a : m_commands)
        ids << a->objectName();
    ids.sort();
    return ids;
}

QMenu* MDIPrincipal::reportsMenu() const
{
    // The literal is already upper case because it bypasses key().
    return m_menus.value(QStringLiteral("ID_MNUREPORTES"));
}

QLabel* MDIPrincipal::statusPanel(int number) const
{
    // Panels are numbered 1 to 4. Any other number returns nullptr.
    return number >= 1 && number <= 4 ? m_panels[number - 1] : nullptr;
}

int MDIPrincipal::commandState(const QString& id) const
{
    const QAction* a = command(id);
    // An unknown or unchecked command reads as 0.
    return a && a->isChecked() ? 1 : 0;
}

void MDIPrincipal::setCommandState(const QString& id, int state)
{
    if (QAction* a = command(id)) {
        // The blocker stops the toggled signal from reaching listeners. Setting a state this way
        // does not act as if the user had clicked.
        const QSignalBlocker block(a);
        a->setChecked(state != 0);
    }
}

void MDIPrincipal::setCommandAvailability(const QString& id, bool enabled, bool shown, const QString& toolTip)
{
    QAction* a = command(id);
    if (!a) return;
    a->setEnabled(enabled);
    a->setVisible(shown);
    // An empty tooltip keeps the current one rather than clearing it.
    if (!toolTip.isEmpty()) a->setToolTip(toolTip);
}

QString MDIPrincipal::captionFor(const QString& title, int major, int minor, int revision)
{
    // With title "T" and version 2, 5, 0, the caption is "T 2.5". A revision of 3 gives "T 2.5
    // (rev. 3)".
    QString caption = QStringLiteral("%1 %2.%3").arg(title).arg(major).arg(minor);
    if (revision > 0) caption += QStringLiteral(" (rev. %1)").arg(revision);
    return caption;
}

void MDIPrincipal::applyCaptions()
{
    const modErrYMsg& messages = m_env.messages;
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        QAction* a = m_commands.value(it.key());
        if (!a) continue;
        const QString caption = messages.text(it.value(), MainSection);
        // A menu shows its caption as its title. Any other command shows it as its text. Both get
        // the caption without '&' as icon text and tooltip.
        if (QMenu* menu = m_menus.value(it.key()))
            menu->setTitle(caption);
        else
            a->setText(caption);
        a->setIconText(plain(caption));
        a->setToolTip(plain(caption));
    }
    for (int i = 0; i < m_listBar->count(); ++i) {
        auto* list = static_cast<QListWidget*>(m_listBar->widget(i));
        m_listBar->setItemText(
            i, plain(messages.text(list->objectName() == QLatin1String("CATALOGOS") ? 70 : 71, MainSection)));
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem* item = list->item(r);
            item->setText(plain(messages.text(item->data(Qt::UserRole + 1).toInt(), MainSection)));
        }
    }
    m_panels[3]->setText(messages.text(TxtBitacora, ShellSection));
}

void MDIPrincipal::applyShortcuts()
{
    // The settings' keys first (shown in the menu), then the desktop's standard ones.
    const AppearanceSettings& a = m_env.state.appearance;
    // A virtual key that maps to no Qt key is ignored. A key already in the standard list is not
    // added twice, so a Delete setting with {Delete} stays one entry.
    auto set = [this](const char* id, quint32 vk, QList<QKeySequence> standard) {
        const Qt::Key k = WindowsValues::keyFromVirtualKey(vk);
        // The settings key goes first because a menu shows the first shortcut of an action.
        if (k != Qt::Key_unknown && !standard.contains(QKeySequence(k))) standard.prepend(QKeySequence(k));
        command(QString::fromLatin1(id))->setShortcuts(standard);
    };
    set("ID_MnuAgregar", a.LastKeyInsert, {});
    set("ID_MnuBuscar", a.LastKeyFind, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    set("ID_MnuEliminar", a.LastKeyDelete, {QKeySequence(Qt::Key_Delete)});
    command(QStringLiteral("ID_MnuImprimir"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    command(QStringLiteral("ID_MnuRefresca"))->setShortcut(QKeySequence(Qt::Key_F5));
    command(QStringLiteral("ID_MnuSalir"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void MDIPrincipal::InitializeMDIForm()
{
    setWindowTitle(captionFor(MessageCatalog::applicationTitle(), PROJECT_VERSION_MAJOR,
                              PROJECT_VERSION_MINOR, PROJECT_VERSION_PATCH));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("tools")));
    // An empty or unreadable stored value makes restoreGeometry and restoreState fail, which
    // leaves the defaults in place.
    restoreGeometry(
        QByteArray::fromBase64(m_env.settings.read(0, QStringLiteral("VentanaPrincipal"), {}).toLatin1()));
    restoreState(QByteArray::fromBase64(
        m_env.settings.read(0, QStringLiteral("VentanaPrincipalBarras"), {}).toLatin1()));
    applyColours();
    // When nothing is stored, the CATALOGOS group opens. An unknown stored key leaves the current
    // group.
    openListBarGroup(
        m_env.settings.read(0, QStringLiteral("HerramientasKeyListBarInicial"), QStringLiteral("CATALOGOS")));
    statusBar()->setVisible(command(QStringLiteral("ID_MnuEstatusBar"))->isChecked());
    m_listBarDock->setVisible(command(QStringLiteral("ID_MnuListBar"))->isChecked());
    // Captions and shortcuts are applied last, after the state restore.
    applyCaptions();
    applyShortcuts();
}

void MDIPrincipal::ReaplicaConfiguracion()
{
    // Every step runs inside one trap, so an error stops the remaining steps and is reported under
    // this name.
    m_env.messages.trap(QStringLiteral("MDIPrincipal.Configuracion"), [&] {
        applyColours();
        applyCaptions();
        applyShortcuts();
        gActualizaStatusBar();
        // The date format shows in the rows: the open screen reloads them as well.
        if (ListScreen* screen = activeScreen()) {
            screen->reaplicaApariencia();
            screen->gRefreshData();
        }
    });
}

void MDIPrincipal::applyColours()
{
    const QPalette base = QApplication::palette();
    const QColor back = WindowsValues::colorFromColorRef(m_env.state.appearance.BackColorFormMDI, base);
    if (back.isValid()) m_mdi->setBackground(back);
    const QColor barBack = WindowsValues::colorFromColorRef(m_env.state.appearance.BackColorListBar, base);
    if (barBack.isValid()) {
        for (QListWidget* list : std::as_const(m_listBarGroups)) {
            QPalette p = list->palette();
            p.setColor(QPalette::Base, barBack);
            list->setPalette(p);
        }
    }
}

void MDIPrincipal::IniciaMDIForm()
{
    // A stored value of "1", or one that is missing, unreadable or outside the int32 range, reads
    // as 1, meaning shown. Any other number, for example "0", reads as hidden.
    auto stateOf = [this](const char* key) {
        return SettingText::toInteger(m_env.settings.read(0, QString::fromLatin1(key), QStringLiteral("1")),
                                      std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
            .value_or(1);
    };
    setCommandState(QStringLiteral("ID_MnuEstatusBar"), int(stateOf("HerrMnuEstatusBar")) == 1 ? 1 : 0);
    setCommandState(QStringLiteral("ID_MnuListBar"), int(stateOf("HerrMnuListBar")) == 1 ? 1 : 0);
    // This command exists only when ModuleTable defines it. It is shown only when the link
    // reference file exists.
    command(QStringLiteral("ID_MnuLigaConQZ"))
        ->setVisible(QFileInfo::exists(m_env.state.folders.linkReferenceFile()));
    // The video course is offered only where it is installed.
    command(QStringLiteral("ID_MnuCursoEnVideo"))->setEnabled(QFileInfo::exists(cursoPath()));
    gActualizaStatusBar();
    // Visibility follows the restored checked states, not the defaults set in buildCommands.
    m_listBarDock->setVisible(commandState(QStringLiteral("ID_MnuListBar")) == 1);
    statusBar()->setVisible(commandState(QStringLiteral("ID_MnuEstatusBar")) == 1);
}

void MDIPrincipal::MuestraEstado(const QString& text)
{
    // An empty text clears the temporary message, so the permanent panels show again.
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void MDIPrincipal::gActualizaStatusBar()
{
    const AppState& s = m_env.state;
    m_panels[0]->setText(s.company.Nombre);
    m_panels[1]->setText(s.connection.description);
    m_panels[1]->setToolTip(s.connection.description);
    // The two leading spaces pad the user name away from the panel edge.
    m_panels[2]->setText(QStringLiteral("  ") + s.userName);
    m_panels[3]->setVisible(s.general.GuardaTransaccionPorUsuario);
}

void MDIPrincipal::editCommandsEnabled(bool enabled)
{
    // Ids without a registered command are skipped.
    for (const char* id : EditCommands)
        if (QAction* a = command(QString::fromLatin1(id))) a->setEnabled(enabled);
}

void MDIPrincipal::ConfiguraMenus(int state, int kind, int module, const QString& caption)
{
    Q_UNUSED(caption);
    // Kind 2 disables printing and empties the reports menu whatever the module. The edit commands
    // go off only when state is 1.
    if (kind == 2) {
        command(QStringLiteral("ID_MnuImprimir"))->setEnabled(false);
        applyCaptions();
        if (state == 1) editCommandsEnabled(false);
        llenaMenuReportes(0);
        return;
    }
    if (state == 1) {
        // When state is 1, the edit commands come on only for kind 1, and the reports menu is
        // filled for module.
        editCommandsEnabled(kind == 1);
        llenaMenuReportes(module);
    }
    // Captions are re-applied on state 1 and for modules 1 and 8.
    if (state == 1 || module == 1 || module == 8) applyCaptions();
    m_toolBar->update();
}

QString MDIPrincipal::listBarGroup() const
{
    QWidget* current = m_listBar->currentWidget();
    return current ? current->objectName() : QString();
}

void MDIPrincipal::openListBarGroup(const QString& groupKey)
{
    // The key is upper-cased to match the stored group names. An unknown key changes nothing.
    if (QListWidget* list = m_listBarGroups.value(groupKey.toUpper())) m_listBar->setCurrentWidget(list);
}

QStringList MDIPrincipal::listBarItems(const QString& group) const
{
    QStringList keys;
    // An unknown group yields an empty list.
    if (QListWidget* list = m_listBarGroups.value(group.toUpper()))
        for (int r = 0; r < list->count(); ++r)
            keys << list->item(r)->data(Qt::UserRole).toString();
    return keys;
}

void MDIPrincipal::guardaEstadoBarras()
{
    // Size, position and the list bar's width, for this workstation.
    m_env.settings.write(0, QStringLiteral("VentanaPrincipal"),
                         QString::fromLatin1(saveGeometry().toBase64()));
    m_env.settings.write(0, QStringLiteral("VentanaPrincipalBarras"),
                         QString::fromLatin1(saveState().toBase64()));
    // The stored group is the object name of the current page, which openListBarGroup reads back
    // at start-up.
    m_env.settings.write(0, QStringLiteral("HerramientasKeyListBarInicial"), listBarGroup());
    m_env.settings.write(0, QStringLiteral("HerrMnuEstatusBar"),
                         QString::number(commandState(QStringLiteral("ID_MnuEstatusBar"))));
    m_env.settings.write(0, QStringLiteral("HerrMnuListBar"),
                         QString::number(commandState(QStringLiteral("ID_MnuListBar"))));
}

void MDIPrincipal::closeEvent(QCloseEvent* event)
{
    // The flag makes a second close request during this close accept at once without saving again.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    // The active screen is closed first. Then the bar state is saved. Then the cierre action runs.
    closeActiveScreen();
    m_env.messages.trap(QStringLiteral("MDIPrincipal.Unload"), [&] { guardaEstadoBarras(); });
    // The cierre action is optional. It runs in its own trap, so an error while saving does not
    // stop it.
    if (m_acciones.cierre) m_env.messages.trap(QStringLiteral("MDIPrincipal.Unload"), m_acciones.cierre);
    event->accept();
}

bool MDIPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        auto* list = qobject_cast<QListWidget*>(watched);
        // Only the list-bar lists, those found in m_listBarGroups, handle Space, and only when
        // they have a current item. Returning true stops the list from also handling the key.
        if (list && m_listBarGroups.key(list).size() > 0 && list->currentItem()) {
            clickListBarItem(list->currentItem()->data(Qt::UserRole).toString());
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i) {
            if (watched == m_panels[i]) {
                // Releases on a panel are consumed here. Panel numbers passed on are 1-based.
                clickStatusPanel(i + 1, static_cast<QMouseEvent*>(event)->button());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIPrincipal::clickStatusPanel(int number, Qt::MouseButton button)
{
    m_env.messages.trap(QStringLiteral("MDIPrincipal.StatusBar"), [&] {
        // Panel 2 reconnects on a left click and shows connection information on any other button.
        // Panel 3 calls soloAcceso on any button. Panels 1 and 4, or an unset action, do nothing.
        if (number == 2 && button == Qt::LeftButton && m_acciones.reconecta)
            m_acciones.reconecta();
        else if (number == 2 && button != Qt::LeftButton && m_acciones.infoConexion)
            m_acciones.infoConexion();
        else if (number == 3 && m_acciones.soloAcceso)
            m_acciones.soloAcceso();
    });
}

bool MDIPrincipal::ImprimeReporte(int TipoReporte, const RecordSet* rsRepSel, const QList<Value>& Parametros)
{
    // m_env.database is an optional callable. Without it, or when it returns no database, nothing
    // prints and the result is false.
    Database* db = m_env.database ? m_env.database() : nullptr;
    if (!db) return false;
    Database* imagenes = m_env.imagenes ? m_env.imagenes() : nullptr;
    // The image database may be absent and is then passed as nullptr.
    const ReportServices services{m_env.state, *db, m_env.messages.catalog(), m_env.ui, imagenes, &printer()};
    return modReportes::ImprimeReporte(services, TipoReporte, rsRepSel, false, 0, {}, {}, {}, Parametros);
}

// The catalogue reports of `module` (none for 0); choosing one prints it, errors reported. A database
// without a report catalogue (not yet upgraded) offers none.
void MDIPrincipal::llenaMenuReportes(int module)
{
    // The menu is emptied and disabled first, so a module of 0, a missing table or a trapped error
    // leaves it disabled. LlenaMenuReportes enables it only when it adds reports.
    QMenu* menu = reportsMenu();
    menu->clear();
    menu->setEnabled(false);
    Database* db = m_env.database ? m_env.database() : nullptr;
    if (module == 0 || !db) return;
    m_env.messages.trap(QStringLiteral("MDIPrincipal.Reportes"), [&] {
        if (!db->tableExists(QStringLiteral("CatReportes"))) return;
        // Choosing a report prints it in its own trap with no record set, so errors are reported
        // when the report is chosen, not when the menu is filled.
        modReportes::LlenaMenuReportes(*menu, *db, module, [this](int tipo) {
            m_env.messages.trap(QStringLiteral("MDIPrincipal.Reportes"),
                                [&] { ImprimeReporte(tipo, nullptr); });
        });
    });
}
