#pragma once
// What a list screen test needs around the screen: a recording main window (RecordingHost), a small
// list screen over rows the test gives (TestListScreen), and ListScreenFixture, which holds one of
// everything a ScreenContext names (state, settings in a temporary folder, catalog, scripted Ui, error
// reporter, rights, a plain SQLite database) so a test builds a screen in one line.

#include "AppState.h"
#include "ListScreen.h"
#include "ListScreenHost.h"
#include "MessageCatalog.h"
#include "ScreenRegistry.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

// A main window that records what list screens ask of it.
class RecordingHost : public ListScreenHost
{
public:
    struct Call
    {
        int state;
        int kind;
        int module;
        bool operator==(const Call&) const = default;
    };
    struct Availability
    {
        bool enabled = true;
        bool shown = true;
        QString toolTip;
    };

    void ConfiguraMenus(int state, int kind, int module, const QString& caption) override;
    int commandState(const QString& id) const override { return m_states.value(id.toUpper()); }
    void setCommandState(const QString& id, int state) override { m_states.insert(id.toUpper(), state); }
    void setCommandAvailability(const QString& id, bool enabled, bool shown, const QString& toolTip) override;
    void MuestraEstado(const QString& text) override { status = text; }

    QList<Call> calls;
    QString status;                            // what the main window's status bar shows
    QHash<QString, Availability> availability; // by upper-case id

private:
    QHash<QString, int> m_states;
};

// A list screen over rows handed in by a function; records the conditions it was asked with and the
// commands it ran. Its sort has the tool screen's tie-breaks, so sort texts can be checked.
class TestListScreen : public ListScreen
{
    Q_OBJECT
public:
    using Rows = std::function<RecordSet(const QString& condition)>;

    TestListScreen(const ScreenContext& context, Spec spec, Rows rows);

    // The description (Spec) of a tool-like screen: module 1, section CatHerramientas, columns
    // CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD; commands 0 to 6; rows found by ID_HERRAMIENTA.
    static Spec toolSpec(int module = 1);
    // Rows with ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD: ("T-1", "Martillo", "PZA") …
    static RecordSet tools(const QList<std::tuple<qint64, QString, QString, QString>>& rows);

    using ListScreen::cambiaVista;

    QStringList conditions; // one per read, in order
    QList<int> commandsRun;
    int reads() const { return int(conditions.size()); }
    void setRows(Rows rows) { m_rows = std::move(rows); }

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override { commandsRun.append(code); }
    QString textoOrden(const QString& field, const QString& direction) const override;

private:
    Rows m_rows;
};

struct ListScreenFixture
{
    ListScreenFixture();
    ~ListScreenFixture();

    TestFolders folders;
    AppState state;
    MessageCatalog catalog;
    ScriptedUi ui;
    std::unique_ptr<modErrYMsg> messages;
    std::unique_ptr<modCfgAplicacion> settings;
    std::unique_ptr<modPermisos> permisos;
    std::unique_ptr<Database> db;
    ScreenRegistry screens; // empty unless a test registers what its screen opens
    RecordingHost host;

    ScreenContext context();
    // Another connection to the screen's database commits a save, as a second workstation would: the
    // rows a test serves changed "there", and the list's automatic refresh must see it.
    void anotherWorkstationSaves();
    // A screen over `rows` with the tool-like spec (or `spec`), not yet loaded.
    std::unique_ptr<TestListScreen> screen(TestListScreen::Rows rows);
    std::unique_ptr<TestListScreen> screen(ListScreen::Spec spec, TestListScreen::Rows rows);
};
