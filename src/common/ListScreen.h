#pragma once
// ListScreen: the base of every list screen — a child window of the main window that shows one record
// set in a grid, with a row of command buttons, a title panel and a status bar of its own.
//
// It keeps the protocol every list screen shares: the main window hands it commands by number
// (gClickBotton, run on a one-shot timer once the main window's handler has returned), asks it to
// reload (gRefreshData) or to switch its filter (ActivaFiltro); it keeps its filter and its sort in the
// screen settings of the open database (so each database has its own), refreshes itself on a countdown
// that ticks once a second (so `TiempoRefreshData` is in seconds), keeps the current row across a
// reload, reports its record count in status panel 1, and sets its buttons from the user's rights and
// its row count after every load.
//
// The filter command opens the filter builder (clsFiltro) over the screen's filterFields and the search
// command the search dialog (frmBuscar) over the rows, both through the Ui port; the settings' add, find
// and delete keys run commands 0, 4 and 2 as their buttons would.
//
// A screen derives from it and gives: its Spec (module, settings section, captions, columns, commands,
// filter and search fields), how to read its rows (ObtenRegistros, from its service), what each command
// does (EjecutaComando, which calls filtrar() and buscar() for its filter and search commands) and, when
// it has them, its own sort tie-breaks and row-dependent button states.
//
// Views: a screen may show its rows in several ways (the movement list's entries, exits and kardex; the
// custody list's two tabs; the history's two modes). Each View has its own grid columns, row id, settings
// keys of its saved filter and sort, filter and search fields and report kind; the screen switches with
// cambiaVista(), which keeps each view's filter and sort apart and reloads. A screen with one way gives
// no views: the Spec's own columns, id field, keys and fields are then its one view.
//
// Life: the main window creates it, calls load() when it shows it and unload() before it closes it
// (closing the window calls unload() too; it runs once). Every member traps its errors and reports them;
// a failed load leaves the grid empty. Costs: a load is one service read plus a sort of the rows; the
// grid reads only the visible cells.

#include "RecordSet.h"
#include "RecordSetModel.h"
#include "ScreenContext.h"
#include "clsEstatusBtnMenuCol.h"
#include "clsFiltro.h"
#include "frmBuscar.h"
#include "modPermisos.h"

#include <QMap>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QTableView;
class QSocketNotifier;
class QTimer;
class QToolButton;
class QHBoxLayout;

class ListScreen : public QWidget
{
    Q_OBJECT
public:
    struct Comando
    {
        int code = 0;    // command code: 0 add, 1 modify, 2 delete, 3 query, 4 find, 5 filter, 6 print …
        QString caption; // with its "&" mnemonic
        QString icon;    // freedesktop icon name
    };

    // One way of showing the screen's rows.
    struct View
    {
        QString caption; // the tab or mode caption (with "&")
        QList<RecordSetModel::ColumnSpec> columns;
        QString idField;
        QString filterOnKey = QStringLiteral("FiltroActivo");
        QString filterFormKey = QStringLiteral("FiltroActivoFrm");
        QString filterSqlKey = QStringLiteral("FiltroActivoSql");
        QString sortColumnKey = QStringLiteral("OrdenPor");
        QString sortDirectionKey = QStringLiteral("TipoOrden");
        QList<clsFiltro::Campo> filterFields;
        QList<frmBuscar::Campo> searchFields;
        int reportKind = 0;        // the report its print command prints; 0 when none
        int stretchColumn = -1;    // the column that takes the width left (a description); -1 the last
        int defaultSortColumn = 0; // the order shown until the user picks one (Ascendente …)
        int defaultSortDirection = 0;
    };

    struct Spec
    {
        int module = 0;          // current module while the screen is open
        int settingsSection = 0; // screen section of the settings store (1 "CatHerramientas" …)
        int rightsGroup = 1;     // rights: module group and module
        int rightsModule = 0;
        QString caption;      // the screen's caption (with "&")
        QString groupCaption; // the caption of its group in the main window (with "&")
        QString countText;    // status panel 1: this text, a blank and the record count
        QString idField;      // the row id that a reload finds again
        QString filterOnKey = QStringLiteral("FiltroActivo");
        QString filterFormKey = QStringLiteral("FiltroActivoFrm");
        QString filterSqlKey = QStringLiteral("FiltroActivoSql");
        QString sortColumnKey = QStringLiteral("OrdenPor");
        QString sortDirectionKey = QStringLiteral("TipoOrden");
        QList<RecordSetModel::ColumnSpec> columns;
        QList<Comando> commands;
        QList<clsFiltro::Campo> filterFields; // what the filter builder offers
        QList<frmBuscar::Campo> searchFields; // what the search dialog offers
        int reportKind = 0;                   // the report its print command prints; 0 when none
        int stretchColumn = -1;               // the column that takes the width left; -1 the last
        int defaultSortColumn = 0;            // the order shown until the user picks one
        int defaultSortDirection = 0;         // Ascendente or Descendente
        // The views, when the screen has more than one; view 0 is shown first, and the fields above
        // always describe the view shown.
        QList<View> views;
    };

    // Sort directions.
    static constexpr int Ascendente = 0;
    static constexpr int Descendente = 1;
    static constexpr int SinOrden = 3;

    ListScreen(const ScreenContext& context, Spec spec, QWidget* parent = nullptr);
    ~ListScreen() override;

    // --- what the main window calls ---
    // Records the command and starts the one-shot command timer; returns at once.
    void gClickBotton(int BotonClick);
    // Reloads the rows; status panel 2 reads "updating" meanwhile.
    void gRefreshData();
    // Applies or removes the saved filter as the main window's ID_MnuActivarfiltro command says.
    virtual void ActivaFiltro();
    // Starts an e-mail to the row's person; a screen without mail raises an error. A screen with mail
    // overrides it and ofreceCorreo().
    virtual void gsbEnviaCorreo();
    virtual bool ofreceCorreo() const { return false; }
    static constexpr int CodigoCorreo = 34; // the e-mail command's code
    void load();
    void unload();
    // The user changed: the rights are read again and the commands set from them.
    void actualizaDerechos();
    // The configuration changed: grid colours and lines, date format and refresh interval are read again
    // from the application state and applied.
    void reaplicaApariencia();

    // --- filter and sort ---
    // The filter dialog's answer (not cancelled): saved when SalvarFiltro is on, then switched on.
    void aplicaFiltroNuevo(const QString& formState, const QString& condition);
    // Sorts by grid column `column`, direction 0 ascending, 1 descending, 3 none; saves the pair.
    void ordenar(int column, int direction);
    // The row to show after the next reload (-1 for none).
    void setIdActivo(qint64 id) { m_lastRowId = id; }

    // --- timers, callable directly (tests, and screens that need a tick now) ---
    void refreshTick();       // one tick of the refresh countdown
    void runPendingCommand(); // the command timer's tick

    // --- state ---
    const Spec& spec() const { return m_spec; }
    // The view shown (0 for a screen with one) and how many the screen has (at least 1).
    int vista() const { return m_view; }
    int vistas() const { return std::max<int>(1, int(m_spec.views.size())); }
    int module() const { return m_spec.module; }
    RecordSet& recordSet() { return m_records; }
    const RecordSet& recordSet() const { return m_records; }
    RecordSetModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    QAbstractButton* button(int code) const { return m_buttons.value(code); }
    const QMap<int, QAbstractButton*>& buttons() const { return m_buttons; }
    QAbstractButton* filterSwitch() const;
    QLabel* titlePanel() const { return m_title; }
    QLabel* statusPanel(int number) const; // 1 record count, 2 activity, 3 filter mark
    bool filterOn() const { return m_filterOn; }
    const QString& filterCondition() const { return m_filterCondition; }
    const QString& filterFormState() const { return m_filterForm; }
    int sortColumn() const { return m_sortColumn; }
    int sortDirection() const { return m_sortDirection; }
    int pendingCommand() const { return m_pendingCommand; }
    qint64 lastRowId() const { return m_lastRowId; }
    int countdown() const { return m_countdown; }
    bool refreshRunning() const;
    bool dataLoaded() const { return m_dataLoaded; }
    bool isLoaded() const { return m_loaded; }
    bool salvarFiltro() const;
    // The sort text of a grid column and direction, as the record set takes it; empty for none.
    QString sortTextFor(int column, int direction) const;
    // The id of the current row; -1 without one.
    qint64 currentRowId() const;

protected:
    // The rows, from the screen's service; `condition` is empty when no filter is on.
    virtual RecordSet ObtenRegistros(const QString& condition) = 0;
    // Runs a command as its button does.
    virtual void EjecutaComando(int code) = 0;
    // The sort text for `field` and the direction word ("ASC"/"DESC"): by default the field alone; a
    // screen adds its tie-break columns.
    virtual QString textoOrden(const QString& field, const QString& direction) const;
    // The filter command: the filter builder on the last filter, then its answer applied (not when
    // cancelled). The search command: the search dialog over the rows; the grid follows each row found.
    void filtrar();
    void buscar();
    // The filter builder over the screen's filterFields, opened through the Ui port; false when cancelled.
    // A screen with a filter dialog of its own overrides it.
    virtual bool abreFiltro(QString& formState, QString& condition);
    // The search dialog over the record set and the screen's searchFields, through the Ui port.
    virtual void abreBuscar();
    // Row-dependent adjustments of the button states (after rights and row count).
    virtual void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) { Q_UNUSED(states); }
    // Called when the current row changed (after a load too).
    virtual void filaCambiada() {}

    const ScreenContext& context() const { return m_context; }
    // Shows view `index` (0 .. vistas()-1): its grid and saved filter and sort, then reloads the rows. The
    // view left keeps its own filter switch in its settings. Nothing happens for the view shown or an
    // index out of range.
    void cambiaVista(int index);
    // Called after the view changed, before the rows are read, so the screen can adapt its commands.
    virtual void vistaCambiada(int index) { Q_UNUSED(index); }
    clsEstatusBtnMenuCol& enableOverrides() { return m_enable; }
    clsEstatusBtnMenuCol& showOverrides() { return m_show; }
    // Rebuilds the button states from the last rights, the row count and the row.
    void recalculaEstados();
    // Where a screen puts widgets of its own beside the command buttons.
    QHBoxLayout* commandRow() const { return m_commandRow; }
    // Setting of the screen's section (screen form of the settings store).
    QString readSetting(const QString& key, const QString& defaultValue) const;
    void writeSetting(const QString& key, const QString& value);
    // Values saved together by one action, in one flush of the settings file.
    void writeSettings(const QList<std::pair<QString, QString>>& values);

    void closeEvent(QCloseEvent* event) override;
    // The command keys of the settings (LastKeyInsert add, LastKeyFind find, LastKeyDelete delete) run
    // their command as its button would; the main window's menu shortcuts take them first when it holds
    // the screen, this serves wherever the screen has the focus without them.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadData();
    // Reports a failed load: a server that cannot be reached once, then "sin conexión" in the status bar.
    void reportLoadError(const std::exception_ptr& error);
    // The rows were read before the database last changed (or it cannot tell): an automatic reload is due.
    bool dataChangedSinceLoad();
    void watchChangeNotices();
    // The filter mark and the filter command's tool tip, with the condition when a filter is on.
    void showFilterState();
    // The saved filter of the view shown (when SalvarFiltro is on) and its saved sort.
    void readViewSettings();
    void useView(int index);
    void applySort();
    void applyAppearance();
    void showCurrentRow();
    // After a command: the grid's row back in step with the record set's, which an editor paging through
    // the list may have moved, so the row the user sees is the row the next command acts on.
    void syncGridToRecords();
    void sizeColumns();
    // The column widths of the view shown, kept in the screen settings of this workstation.
    QString columnsKey() const;
    void saveColumns();
    void onGridRowChanged(int row);
    // Enter or a double click on a row: modify where the user may, else query.
    void openRow();
    void onHeaderClicked(int column);
    void onFilterSwitchToggled(bool on);
    void runTrapped(const QString& source, const std::function<void()>& body);
    // Runs command `code` unless its button is disabled.
    void runCommand(int code);
    bool commandKey(QKeyEvent* event);
    QString text(int number, int section) const;

    ScreenContext m_context;
    Spec m_spec;
    RecordSet m_records;
    RecordSetModel* m_model;
    QTableView* m_grid;
    QLabel* m_title;
    QLabel* m_panels[3];
    QToolButton* m_filterSwitch;
    QHBoxLayout* m_commandRow;
    QMap<int, QAbstractButton*> m_buttons;
    QTimer* m_commandTimer;
    QTimer* m_refreshTimer;
    QSocketNotifier* m_changeNotices = nullptr; // another workstation's saves announced (server)
    clsEstatusBtnMenuCol m_enable;
    clsEstatusBtnMenuCol m_show;
    modPermisos::Derechos m_derechos;

    int m_view = 0;
    QString m_filterForm;
    QString m_filterCondition;
    bool m_filterOn = false;
    int m_sortColumn = 0;
    int m_sortDirection = Ascendente;
    qint64 m_lastRowId = -1;
    int m_pendingCommand = -1;
    int m_countdown = 0;
    std::optional<quint64> m_loadedStamp; // the database's change stamp when the rows were read
    bool m_dataLoaded = false;
    bool m_sinConexion = false; // the last load found the server unreachable
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_syncingGrid = false;
    bool m_columnsSized = false;
};
