#pragma once
// MDIPrincipal: the main window — menus, tool bar, list bar, status bar, and the one open list screen.
//
// Every command has a text id ("ID_MnuAgregar"), compared without regard to case, and goes through one
// handler (EjecutaComando): module commands open the module's screen (after the right to open it), data
// commands are handed to the open list screen by number (gClickBotton), and the rest act on the window or
// the session (reconnect, change of user, printer set-up, about, exit). At most one list screen is open:
// opening a module closes the open one first; opening the module already open does nothing. Module 5
// (configuration) and 11 (external links) are modal and leave the open screen in place.
//
// The window is also the list screens' host (ListScreenHost): they adapt its commands with
// ConfiguraMenus and set the commands' enabled state from their buttons. What a session command does
// (reconnect, log-in, shutdown) is given by the start-up object through Acciones, so the window itself
// holds no connection. Errors in the handler are reported; the window stays as it was.
//
// Printing goes through the report subsystem: a list screen asks the window (ImprimeReporte), and the
// "Reportes" menu lists the catalogue reports of the open screen's module, refilled each time a screen
// loads (one read of the report catalogue) and emptied when it unloads.

#include "ListScreenHost.h"
#include "ScreenContext.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QToolBar;
class QToolBox;
class ListScreen;
class ScreenRegistry;
struct AppState;

class MDIPrincipal : public QMainWindow, public ListScreenHost
{
    Q_OBJECT
public:
    struct Entorno
    {
        AppState& state;
        modCfgAplicacion& settings;
        modErrYMsg& messages;
        Ui& ui;
        modPermisos& permisos;
        const ScreenRegistry& screens;
        std::function<Database*()> database; // the open database; null before the first connect
        std::function<Database*()> imagenes; // its image database; null when none is open
    };
    // What the session commands do; each may be empty.
    struct Acciones
    {
        std::function<void()> reconecta;     // ID_MnuDB, ID_BTNCONEXION, a click on panel 2
        std::function<void()> cambiaUsuario; // ID_MnuUsuariosInv, ID_BTNUSUARIO
        std::function<void()> soloAcceso;    // a click on panel 3
        std::function<void()> infoConexion;  // another button on panel 2
        std::function<void()> cierre;        // shutdown steps after the bar states are saved
        std::function<void()> cambiaClave;   // ID_MnuCambiaClaveBD
    };

    explicit MDIPrincipal(Entorno entorno, QWidget* parent = nullptr);
    ~MDIPrincipal() override;

    // What a screen opened now would reach; nothing while no database is open.
    std::optional<ScreenContext> context();

    void setAcciones(Acciones acciones) { m_acciones = std::move(acciones); }

    // --- the public operations ---
    void InitializeMDIForm();
    void IniciaMDIForm();
    void gActualizaStatusBar();
    void ConfiguraMenus(int state, int kind, int module, const QString& caption) override;
    static QString QuotedStr(const QString& text) { return u'"' + text + u'"'; }
    void EjecutaCursoExe();

    // The handler of every command, tool and button.
    void EjecutaComando(const QString& id);
    // Opens module `module` as the handler does; true when its screen is open (or ran, when modal).
    bool openModule(int module);
    // Unloads and closes the open list screen, if any.
    void closeActiveScreen();
    ListScreen* activeScreen() const;

    // --- ListScreenHost ---
    int commandState(const QString& id) const override;
    void setCommandState(const QString& id, int state) override;
    void setCommandAvailability(const QString& id, bool enabled, bool shown, const QString& toolTip) override;
    // The general configuration changed: the background, the command keys and the open screen.
    void ReaplicaConfiguracion() override;
    void MuestraEstado(const QString& text) override;
    bool ImprimeReporte(int TipoReporte, const RecordSet* rsRepSel,
                        const QList<Value>& Parametros = {}) override;

    // --- parts, for the start-up and tests ---
    QAction* command(const QString& id) const;
    QStringList commandIds() const;
    QLabel* statusPanel(int number) const; // 1 to 4
    QDockWidget* listBar() const { return m_listBarDock; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* reportsMenu() const;
    QString listBarGroup() const;
    void openListBarGroup(const QString& key);
    // Acts as a click on a list bar item ("CAT_HERR" …).
    void clickListBarItem(const QString& key);
    QStringList listBarItems(const QString& group) const;
    QMdiArea* mdiArea() const { return m_mdi; }
    QPrinter& printer();

    // The caption: title, a blank, major "." minor, and " (rev. N)" when the revision is above 0.
    static QString captionFor(const QString& title, int major, int minor, int revision);
    // The video course program: "Cursos/Curso en videos QZ.exe" below the application folder.
    QString cursoPath() const;
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }
    // Shutdown step 1: the open list bar group and the two bar states, in the application settings.
    void guardaEstadoBarras();
    // A click on a status panel (1 to 4) with `button`, as the mouse gives it.
    void clickStatusPanel(int number, Qt::MouseButton button);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCommands();
    void buildMenus();
    void buildToolBar();
    void buildListBar();
    void buildStatusBar();
    void applyCaptions();
    void applyShortcuts();
    void applyColours();
    void editCommandsEnabled(bool enabled);
    QAction* addCommand(const QString& id, int caption, const QString& icon, bool checkable = false);
    void showAbout();
    void printerSetup();
    void routeToScreen(const std::function<void(ListScreen&)>& call);
    void llenaMenuReportes(int module);
    void markListBarModule();

    Entorno m_env;
    Acciones m_acciones;
    QHash<QString, QAction*> m_commands; // by upper-case id
    QHash<QString, int> m_captions;      // upper-case id -> caption number (section 10)
    QHash<QString, QMenu*> m_menus;
    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    QDockWidget* m_listBarDock = nullptr;
    QToolBox* m_listBar = nullptr;
    QHash<QString, QListWidget*> m_listBarGroups;
    QLabel* m_panels[4] = {};
    QPointer<ListScreen> m_screen;
    QPointer<QMdiSubWindow> m_subWindow;
    std::unique_ptr<QPrinter> m_printer;
    QString m_applicationFolder;
    bool m_closing = false;
};
