// MDIPrincipal: the command handler and the opening of modules.
#include "MDIPrincipal.h"

#include "AppState.h"
#include "ListScreen.h"
#include "ModuleTable.h"
#include "ScreenRegistry.h"
#include "Ui.h"
#include "frmAcercaDe.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>

namespace {

// Set to 0 each time a new list screen opens, so the filter command starts unmarked for every
// screen.
const QString ActivarFiltro = QStringLiteral("ID_MnuActivarfiltro");

// Ids are written in upper case because EjecutaComando compares them with the upper-cased command
// id. For example, "ID_MnuBuscar" becomes "ID_MNUBUSCAR" and reaches gClickBotton(4).
struct Route
{
    const char* id;
    int command; // gClickBotton with that code
};
// The data commands, handed to the open list screen. The commands that open a module are in ModuleTable.
constexpr Route Routes[] = {
    {"ID_MNUAGREGAR", 0}, {"ID_MNUMODIFICAR", 1}, {"ID_MNUELIMINAR", 2}, {"ID_MNUCONSULTAR", 3},
    {"ID_MNUBUSCAR", 4},  {"ID_MNUFILTRAR", 5},   {"ID_MNUIMPRIMIR", 6}, {"ID_MNUVERIMAGEN", 7},
    {"ID_MNUNOTA", 9},    {"ID_RESGHERR", 26},    {"ID_DEVHERR", 27},    {"ID_SERIE", 31},
    {"ID_UNDO", 36},
};

// Gives true only when the module is in ModuleTable and marked as refreshing. An unknown number
// gives false, so the refresh commands then do nothing.
bool refreshes(int module)
{
    const ModuleDef* def = ModuleTable::find(module);
    return def && def->refreshes;
}

} // namespace

ListScreen* MDIPrincipal::activeScreen() const
{
    return m_screen.data();
}

// Builds a new context on each call from the environment's callbacks, so it always reflects the
// database open at that moment. With no database it gives nullopt, and openModule stops before any
// screen is made. The image database may be null in a valid context.
std::optional<ScreenContext> MDIPrincipal::context()
{
    Database* db = m_env.database ? m_env.database() : nullptr;
    if (!db) return std::nullopt;
    Database* imagenes = m_env.imagenes ? m_env.imagenes() : nullptr;
    return ScreenContext{m_env.state,    *db,           m_env.settings, m_env.messages, m_env.ui,
                         m_env.permisos, m_env.screens, *this,          imagenes};
}

// With no open screen the call is dropped, so data commands do nothing while no list screen is
// open.
void MDIPrincipal::routeToScreen(const std::function<void(ListScreen&)>& call)
{
    if (ListScreen* screen = activeScreen()) call(*screen);
}

// Lookup order is module commands first, then the routed data commands, then the window and
// session commands. An id matching none of them does nothing. Everything runs inside trap, so an
// error is reported and the handler simply returns. The busy cursor lasts until the command has
// finished.
void MDIPrincipal::EjecutaComando(const QString& id)
{
    m_env.messages.trap(QStringLiteral("MDIPrincipal.EjecutaComando"), [&] {
        BusyCursor busy(m_env.ui);
        const QString upper = id.toUpper();
        if (const ModuleDef* module = ModuleTable::findByCommand(id)) {
            openModule(module->number);
            return;
        }
        for (const Route& r : Routes) {
            if (upper != QLatin1String(r.id)) continue;
            const int code = r.command;
            routeToScreen([code](ListScreen& s) { s.gClickBotton(code); });
            return;
        }
        if (upper == QLatin1String("ID_MNUACTIVARFILTRO")) {
            routeToScreen([](ListScreen& s) { s.ActivaFiltro(); });
        } else if (upper == QLatin1String("ID_MNUREFRESCA") || upper == QLatin1String("ID_BTNREFRESCA")) {
            // Refreshes only when the current module's table entry allows it; otherwise the
            // command is ignored even with a screen open.
            if (refreshes(m_env.state.currentModule)) routeToScreen([](ListScreen& s) { s.gRefreshData(); });
        } else if (upper == QLatin1String("ID_ENVIAMAIL")) {
            routeToScreen([](ListScreen& s) { s.gsbEnviaCorreo(); });
        } else if (upper == QLatin1String("ID_MNULISTBAR")) {
            // The bar follows the command's state as read after the click: it is shown when that
            // state reads 1 and hidden otherwise.
            listBar()->setVisible(commandState(QStringLiteral("ID_MnuListBar")) == 1);
        } else if (upper == QLatin1String("ID_MNUESTATUSBAR")) {
            statusBar()->setVisible(commandState(QStringLiteral("ID_MnuEstatusBar")) == 1);
        } else if (upper == QLatin1String("ID_MNUDB") || upper == QLatin1String("ID_BTNCONEXION")) {
            if (m_acciones.reconecta) m_acciones.reconecta();
        } else if (upper == QLatin1String("ID_MNUCAMBIACLAVEBD")) {
            if (m_acciones.cambiaClave) m_acciones.cambiaClave();
        } else if (upper == QLatin1String("ID_MNUUSUARIOSINV") || upper == QLatin1String("ID_BTNUSUARIO")) {
            if (m_acciones.cambiaUsuario) m_acciones.cambiaUsuario();
        } else if (upper == QLatin1String("ID_MNUCFG")) {
            printerSetup();
        } else if (upper == QLatin1String("ID_MNUCURSOENVIDEO")) {
            EjecutaCursoExe();
        } else if (upper == QLatin1String("ID_MNUACERCADE")) {
            showAbout();
        } else if (upper == QLatin1String("ID_MNUSALIR")) {
            // Closes through closeEvent, the same path as closing the window by hand.
            close();
        }
    });
}

// Checks run in order: already open, unknown number, right, administrator flag, then open
// database. Each refusal returns false and leaves the current screen as it was. The old screen is
// closed only after the new one has been created, so a module without a built screen never leaves
// the window empty. Modal modules never touch the open screen.
bool MDIPrincipal::openModule(int module)
{
    bool opened = false;
    m_env.messages.trap(QStringLiteral("MDIPrincipal.AbreModulo"), [&] {
        if (module == m_env.state.currentModule) return;
        const ModuleDef* def = ModuleTable::find(module);
        if (!def) return;
        if (def->rightGroup > 0 &&
            !m_env.permisos.TienePermiso(def->rightGroup, def->rightModule, modPermisos::Ejecucion, true))
            return;
        // Without users everyone is the administrator; with users these modules need the flag.
        if (ModuleTable::needsAdministrator(module) && !m_env.state.isAdministrator) {
            m_env.messages.showMessage(523);
            return;
        }
        auto ctx = context();
        if (!ctx) return;
        if (def->modal) {
            opened = m_env.screens.runModalScreen(module, *ctx, this);
            if (!opened) ScreenRegistry::moduleNotAvailable(m_env.messages, module);
            return;
        }
        ListScreen* screen = m_env.screens.createListScreen(module, *ctx);
        if (!screen) {
            ScreenRegistry::moduleNotAvailable(m_env.messages, module);
            return;
        }
        closeActiveScreen();
        // Cleared before the new screen loads, so that screen can set the filter state for itself.
        setCommandState(ActivarFiltro, 0);
        m_screen = screen;
        m_subWindow = m_mdi->addSubWindow(screen, Qt::FramelessWindowHint);
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_subWindow->showMaximized();
        // Loaded after it is shown maximized, so the screen already has its final size while it
        // loads.
        screen->load();
        opened = true;
    });
    // Runs outside trap and after refusals too, so the highlight always matches the module
    // actually open.
    markListBarModule();
    return opened;
}

void MDIPrincipal::closeActiveScreen()
{
    // Unloaded before its window goes away, while the screen is still alive. Without a sub-window,
    // the screen itself is deleted directly.
    if (ListScreen* screen = activeScreen()) screen->unload();
    if (m_subWindow) {
        QMdiSubWindow* window = m_subWindow;
        m_subWindow = nullptr;
        window->close();
        m_mdi->removeSubWindow(window);
        delete window;
    } else if (m_screen) {
        delete m_screen.data();
    }
    m_screen = nullptr;
    MuestraEstado(QString()); // what the screen said in the status bar goes with it
}

// The list bar highlights the module whose screen is open, and nothing when none is (a module that is
// not available, or refused, leaves no highlight behind).
void MDIPrincipal::markListBarModule()
{
    const ModuleDef* open = ModuleTable::find(m_env.state.currentModule);
    for (QListWidget* list : std::as_const(m_listBarGroups)) {
        const QSignalBlocker block(list);
        list->clearSelection();
        for (int r = 0; r < list->count(); ++r) {
            QListWidgetItem* item = list->item(r);
            if (open && open->listBarKey &&
                item->data(Qt::UserRole).toString() == QLatin1String(open->listBarKey))
                item->setSelected(true);
        }
    }
}

QString MDIPrincipal::cursoPath() const
{
    // For example, application folder "C:/App" gives "C:/App/Cursos/Curso en videos QZ.exe".
    return QDir(m_applicationFolder).filePath(QStringLiteral("Cursos/Curso en videos QZ.exe"));
}

void MDIPrincipal::EjecutaCursoExe()
{
    const QString program = cursoPath();
    // A missing program is ignored silently; only a failed start shows message 2309 with the path.
    // The program runs detached in its own folder.
    if (!QFileInfo::exists(program)) return;
    if (!QProcess::startDetached(program, {QStringLiteral("her")}, QFileInfo(program).absolutePath()))
        m_env.messages.showMessage(2309, 48, {program});
}

QPrinter& MDIPrincipal::printer()
{
    // Created on first use and kept for the window's lifetime, so the choices made in printerSetup
    // carry over to later printing.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void MDIPrincipal::printerSetup()
{
    QPrintDialog dialog(&printer(), this);
    // Set-up only: the printer and its options, no page range or selection to print.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    m_env.ui.exec(dialog);
}

void MDIPrincipal::showAbout()
{
    frmAcercaDe about(m_env.messages, windowTitle(), QCoreApplication::applicationFilePath(), this);
    m_env.ui.exec(about);
}

void MDIPrincipal::clickListBarItem(const QString& itemKey)
{
    // Keys with no module in ModuleTable are ignored.
    if (const ModuleDef* module = ModuleTable::findByListBarKey(itemKey)) {
        BusyCursor busy(m_env.ui);
        openModule(module->number);
    }
}
