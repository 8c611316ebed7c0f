// MDIPrincipal: the command handler and the opening of modules.
#include "MDIPrincipal.h"

#include "AppState.h"
#include "ListScreen.h"
#include "ScreenFactory.h"
#include "Ui.h"
#include "frmAcercaDe.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>

namespace {

constexpr int MsgNoDisponible = 2300;
const QString ActivarFiltro = QStringLiteral("ID_MnuActivarfiltro");

struct ModuleRight
{
    int module;
    int group;
    int rightsModule;
};
// The right (group, module) each module needs to open; modules 5 and 11 need none.
constexpr ModuleRight ModuleRights[] = {{1, 1, 1}, {2, 1, 2},   {3, 1, 3},   {8, 2, 8},
                                        {9, 2, 9}, {13, 2, 14}, {15, 2, 15}, {16, 2, 16}};

struct Route
{
    const char* id;
    int module;  // > 0: open that module
    int command; // >= 0: gClickBotton with that code
};
constexpr Route Routes[] = {
    {"ID_MNUCATHERR", 1, -1},     {"ID_MNUCATEMPL", 2, -1},   {"ID_MNUCATAUX", 3, -1},
    {"ID_MNUMOVIMIENTOS", 8, -1}, {"ID_MNURESGUARDO", 9, -1}, {"ID_MNUHISTORIALES", 13, -1},
    {"ID_EXISTVALU", 15, -1},     {"ID_EXISTEMPL", 16, -1},   {"ID_MNULIGACONQZ", 11, -1},
    {"ID_MNUOPCIONES", 5, -1},    {"ID_BTNOPCIONES", 5, -1},  {"ID_MNUAGREGAR", 0, 0},
    {"ID_MNUMODIFICAR", 0, 1},    {"ID_MNUELIMINAR", 0, 2},   {"ID_MNUCONSULTAR", 0, 3},
    {"ID_MNUBUSCAR", 0, 4},       {"ID_MNUFILTRAR", 0, 5},    {"ID_MNUIMPRIMIR", 0, 6},
    {"ID_MNUVERIMAGEN", 0, 7},    {"ID_MNUNOTA", 0, 9},       {"ID_RESGHERR", 0, 26},
    {"ID_DEVHERR", 0, 27},        {"ID_SERIE", 0, 31},        {"ID_UNDO", 0, 36},
};

bool refreshes(int module)
{
    return module == 1 || module == 2 || module == 8 || module == 9 || module == 13;
}

} // namespace

ListScreen* MDIPrincipal::activeScreen() const
{
    return m_screen.data();
}

std::optional<ScreenContext> MDIPrincipal::context()
{
    Database* db = m_env.database ? m_env.database() : nullptr;
    if (!db) return std::nullopt;
    Database* imagenes = m_env.imagenes ? m_env.imagenes() : nullptr;
    return ScreenContext{m_env.state,    *db,           m_env.settings, m_env.messages, m_env.ui,
                         m_env.permisos, m_env.dialogs, *this,          imagenes};
}

void MDIPrincipal::routeToScreen(const std::function<void(ListScreen&)>& call)
{
    if (ListScreen* screen = activeScreen()) call(*screen);
}

void MDIPrincipal::EjecutaComando(const QString& id)
{
    m_env.messages.trap(QStringLiteral("MDIPrincipal.EjecutaComando"), [&] {
        BusyCursor busy(m_env.ui);
        const QString upper = id.toUpper();
        for (const Route& r : Routes) {
            if (upper != QLatin1String(r.id)) continue;
            if (r.module > 0) {
                openModule(r.module);
            } else {
                const int code = r.command;
                routeToScreen([code](ListScreen& s) { s.gClickBotton(code); });
            }
            return;
        }
        if (upper == QLatin1String("ID_MNUACTIVARFILTRO")) {
            routeToScreen([](ListScreen& s) { s.ActivaFiltro(); });
        } else if (upper == QLatin1String("ID_MNUREFRESCA") || upper == QLatin1String("ID_BTNREFRESCA")) {
            if (refreshes(m_env.state.currentModule)) routeToScreen([](ListScreen& s) { s.gRefreshData(); });
        } else if (upper == QLatin1String("ID_ENVIAMAIL")) {
            routeToScreen([](ListScreen& s) { s.gsbEnviaCorreo(); });
        } else if (upper == QLatin1String("ID_MNULISTBAR")) {
            listBar()->setVisible(commandState(QStringLiteral("ID_MnuListBar")) == 1);
        } else if (upper == QLatin1String("ID_MNUESTATUSBAR")) {
            statusBar()->setVisible(commandState(QStringLiteral("ID_MnuEstatusBar")) == 1);
        } else if (upper == QLatin1String("ID_MNUDB") || upper == QLatin1String("ID_BTNCONEXION")) {
            if (m_acciones.reconecta) m_acciones.reconecta();
        } else if (upper == QLatin1String("ID_MNUUSUARIOSINV") || upper == QLatin1String("ID_BTNUSUARIO")) {
            if (m_acciones.cambiaUsuario) m_acciones.cambiaUsuario();
        } else if (upper == QLatin1String("ID_MNUCFG")) {
            printerSetup();
        } else if (upper == QLatin1String("ID_MNUCURSOENVIDEO")) {
            EjecutaCursoExe();
        } else if (upper == QLatin1String("ID_MNUACERCADE")) {
            showAbout();
        } else if (upper == QLatin1String("ID_MNUSALIR")) {
            close();
        }
    });
}

bool MDIPrincipal::openModule(int module)
{
    bool opened = false;
    m_env.messages.trap(QStringLiteral("MDIPrincipal.AbreModulo"), [&] {
        if (module == m_env.state.currentModule) return;
        for (const ModuleRight& r : ModuleRights) {
            if (r.module == module &&
                !m_env.permisos.TienePermiso(r.group, r.rightsModule, modPermisos::Ejecucion, true))
                return;
        }
        auto ctx = context();
        if (!ctx) return;
        if (module == 5 || module == 11) {
            opened = m_env.screens.execModalScreen(module, *ctx, this);
            if (!opened) m_env.messages.showMessage(MsgNoDisponible, 64, {ScreenFactory::screenName(module)});
            return;
        }
        ListScreen* screen = m_env.screens.createListScreen(module, *ctx);
        if (!screen) {
            m_env.messages.showMessage(MsgNoDisponible, 64, {ScreenFactory::screenName(module)});
            return;
        }
        closeActiveScreen();
        setCommandState(ActivarFiltro, 0);
        m_screen = screen;
        m_subWindow = m_mdi->addSubWindow(screen, Qt::FramelessWindowHint);
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_subWindow->showMaximized();
        screen->load();
        opened = true;
    });
    return opened;
}

void MDIPrincipal::closeActiveScreen()
{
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
}

QString MDIPrincipal::cursoPath() const
{
    return QDir(m_applicationFolder).filePath(QStringLiteral("Cursos/Curso en videos QZ.exe"));
}

void MDIPrincipal::EjecutaCursoExe()
{
    const QString program = cursoPath();
    if (!QFileInfo::exists(program)) return;
    if (!QProcess::startDetached(program, {QStringLiteral("her")}, QFileInfo(program).absolutePath()))
        m_env.messages.showMessage(2309, 48, {program});
}

QPrinter& MDIPrincipal::printer()
{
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
    static const std::pair<const char*, int> items[] = {
        {"CAT_HERR", 1},  {"CAT_EMPL", 2}, {"CAT_AUX", 3},    {"ALM_MOVIM", 8},
        {"ALM_HIST", 13}, {"ALM_RESG", 9}, {"ALM_EXIST", 15}, {"ALM_EXIST_EMP", 16}};
    for (const auto& [name, module] : items) {
        if (itemKey.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            BusyCursor busy(m_env.ui);
            openModule(module);
            return;
        }
    }
}
