#pragma once
// Capturas: the hidden `--screenshots DIR` run of the program. Once the main window is up it opens the
// tool list and saves what a user sees as PNG pictures in DIR — the main window with the list
// (main-herramientas.png), the tool editor on the first tool (editor-herramienta.png), the filter
// builder (filtro.png), the stock lists (main-existencias.png, main-existencias-empleado.png), the movement
// list's views (main-entradas.png, main-salidas.png, main-kardex.png), the history by employee and by tool
// (main-historial-empleado.png, main-historial-herramienta.png), the general
// configuration (cfg-general.png), users and rights (usuarios.png), the CSV import's dry run with a
// refused row (importar-csv.png), the employee list (main-empleados.png), its editor
// (editor-empleado.png), the image picker it opens (selector-imagen.png) and the auxiliary catalogues on
// the packages tab (main-paquetes.png), a custody being captured with a package (resguardo.png), the
// returns screen with units marked in several states (devolucion.png), the custody list on its three tabs
// (main-resguardos.png, main-devoluciones.png, main-vencidos.png) and a custody document's query
// (consulta-resguardo.png) — then closes the window, which ends the program the normal way.
//
// It drives the program as a user would, through the main window's commands: each dialog is opened by
// its command and, once it shows as the active modal window, pictured and cancelled. Nothing is saved
// to the database. Out of the normal path: only main() creates it, and only with the option.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class MDIPrincipal;
class MessageCatalog;
class QDialog;
class QWidget;

class Capturas : public QObject
{
    Q_OBJECT
public:
    Capturas(MDIPrincipal& window, const MessageCatalog& catalog, QString folder);

    // Starts the run on the event loop; the program's exit status is failed() afterwards.
    void start();
    bool failed() const { return m_failed; }

private:
    void next();
    void grabMain(const QString& name);
    // Shows tab `index` of the tab bar named `tabs` in the open list screen and pictures the main window.
    void grabTab(const QString& tabs, int index, const QString& name);
    // Runs `command` and pictures the modal dialog it opens as `name`, then cancels it.
    // Opens a dialog by its command, lets `prepara` fill it, pictures it and cancels it.
    void grabDialog(const QString& command, const QString& name,
                    const std::function<void(QDialog&)>& prepara = {});
    // The same for a dialog that `abre` opens (a dialog request, when no command opens it yet).
    void grabOpened(const std::function<void()>& abre, const QString& name,
                    const std::function<void(QDialog&)>& prepara = {});
    // The custody editor with a package imported and the returns screen with marked units.
    void grabCustody();
    // Runs `command`, presses `button` (an object name) in the dialog it opens, and pictures the dialog
    // that button opens as `name`; then cancels both.
    void grabNestedDialog(const QString& command, const QString& button, const QString& name);
    bool save(QWidget& widget, const QString& name);
    void fail(const QString& what);
    void finish();

    MDIPrincipal& m_window;
    const MessageCatalog& m_catalog;
    QString m_folder;
    QList<std::function<void()>> m_steps;
    bool m_failed = false;
};
