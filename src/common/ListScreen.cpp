/*
 * Builds a list screen from its Spec and drives its life. The constructor lays out the title, the
 * command buttons, the filter switch, the grid over m_records and three status panels. load()
 * applies the appearance, reads the view's settings, sets the host's menus and filter command,
 * starts the refresh countdown and calls loadData(). Commands from the main window go gClickBotton
 * → command timer → runPendingCommand → runCommand → EjecutaComando, then syncGridToRecords.
 * loadData() reads rows through ObtenRegistros, sorts them, finds the last row again and resets
 * the button states; refreshTick() reloads only when the database's change stamp moved since the
 * last read.
 */
#include "ListScreen.h"

#include "AppState.h"
#include "EncabezadoOrden.h"
#include "ListScreenHost.h"
#include "ServiceError.h"
#include "SettingText.h"
#include "WindowsValues.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MainSection = 10;
constexpr int TxtActualizando = 8;
constexpr int TxtSinConexion = 2974;
constexpr int ServidorInalcanzable = 2002;
constexpr int TxtActivarFiltro = 28;
constexpr int ConfiguracionApl = 4;
constexpr int MsgSinOperacion = 2301;
// The refresh timer fires once per tick; m_countdown counts the ticks left before the next change
// check.
constexpr int RefreshTickMs = 1000;
// The host command that holds the filter's on/off state; ActivaFiltro reads it back, and the
// switch and aplicaFiltroNuevo write it.
const QString ActivarFiltro = QStringLiteral("ID_MnuActivarfiltro");

// Removes every '&', so "&Filtrar" becomes "Filtrar".
QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

} // namespace

ListScreen::ListScreen(const ScreenContext& context, Spec spec, QWidget* parent)
    : QWidget(parent), m_context(context), m_spec(std::move(spec)), m_model(new RecordSetModel(this)),
      m_grid(new QTableView(this)), m_title(new QLabel(this)), m_filterSwitch(new QToolButton(this)),
      m_commandRow(new QHBoxLayout), m_commandTimer(new QTimer(this)), m_refreshTimer(new QTimer(this))
{
    // View 0 is copied into the Spec's own fields before they are used below for the grid columns;
    // a Spec without views keeps its fields.
    if (!m_spec.views.isEmpty()) useView(0);
    // Closing runs closeEvent, and so unload(), but does not delete the widget.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(withoutMnemonic(m_spec.caption));

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is 1.2 times the current size: 9 pt becomes 10.8 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("lblTitulo"));
    m_title->setContentsMargins(6, 4, 6, 4);

    for (const Comando& c : m_spec.commands) {
        auto* b = new QToolButton(this);
        b->setText(c.caption);
        b->setIcon(QIcon::fromTheme(c.icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // One object name per code: code 4 gives "cmdBoton4".
        b->setObjectName(QStringLiteral("cmdBoton%1").arg(c.code));
        // The code is captured by value, so the lambda does not refer to the Spec's list.
        const int code = c.code;
        // A click runs the command at once, not through the command timer, then puts the grid back
        // on the record set's row.
        connect(b, &QToolButton::clicked, this, [this, code] {
            runTrapped(QStringLiteral("EjecutaComando"), [&] { EjecutaComando(code); });
            syncGridToRecords();
        });
        m_commandRow->addWidget(b);
        // Keyed by code: a duplicate code replaces the earlier entry, so only the later button is
        // seen by runCommand and recalculaEstados, though both stay in the row.
        m_buttons.insert(code, b);
    }
    // The stretch pushes the filter switch to the right end of the row.
    m_commandRow->addStretch(1);
    m_filterSwitch->setObjectName(QStringLiteral("chkFiltro"));
    m_filterSwitch->setCheckable(true);
    m_filterSwitch->setIcon(QIcon::fromTheme(QStringLiteral("view-filter")));
    m_filterSwitch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // ActivaFiltro sets the check under a signal blocker, so only the user's toggles reach this
    // handler.
    connect(m_filterSwitch, &QToolButton::toggled, this, &ListScreen::onFilterSwitchToggled);
    m_commandRow->addWidget(m_filterSwitch);

    m_model->setColumns(m_spec.columns);
    // The model reads m_records by pointer. Every replacement of m_records is therefore bracketed
    // by aboutToChange() and changed(), as in loadData and unload.
    m_model->setRecordSet(&m_records);
    m_grid->setHorizontalHeader(new EncabezadoOrden(Qt::Horizontal, m_grid));
    m_grid->setModel(m_model);
    m_grid->setObjectName(QStringLiteral("grdDatos"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 8 px: 16 px text gives 24 px rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->verticalHeader()->hide();
    // The grid takes key presses before the screen's keyPressEvent; the filter lets Enter and the
    // command keys act while the grid has focus.
    m_grid->installEventFilter(this);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListScreen::onHeaderClicked);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openRow();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onGridRowChanged(current.row()); });
    // A reset replaces the selection model's rows, not the model itself: the connection above stays.

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Panel index 1, status panel 2, gets stretch 1 and takes the spare width; statusPanel(n) maps
    // 1..3 onto m_panels[0..2].
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("pnlEstado%1").arg(i + 1));
        status->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    // QLabel shows a text or a pixmap, so setPixmap replaces this text: the mark shows the icon,
    // with the caption as its tool tip.
    m_panels[2]->setText(withoutMnemonic(text(TxtActivarFiltro, MainSection)));
    m_panels[2]->setPixmap(QIcon::fromTheme(QStringLiteral("view-filter")).pixmap(16, 16));
    m_panels[2]->setToolTip(withoutMnemonic(text(TxtActivarFiltro, MainSection)));
    // Hidden until showFilterState finds a filter on with a non-empty condition.
    m_panels[2]->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addLayout(m_commandRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);

    // Single-shot at 1 ms, so gClickBotton returns first. A second gClickBotton before the tick
    // overwrites the pending code and restarts the timer, so only the last command runs.
    m_commandTimer->setSingleShot(true);
    m_commandTimer->setInterval(1);
    connect(m_commandTimer, &QTimer::timeout, this, &ListScreen::runPendingCommand);
    // Repeating; load and reaplicaApariencia start it only when TiempoRefreshData is above 0.
    m_refreshTimer->setInterval(RefreshTickMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &ListScreen::refreshTick);
}

ListScreen::~ListScreen() = default;

QString ListScreen::text(int number, int section) const
{
    return m_context.messages.text(number, section);
}

void ListScreen::runTrapped(const QString& source, const std::function<void()>& body)
{
    // The source is prefixed with the derived screen's class name from its meta-object, as
    // "<class>.EjecutaComando".
    m_context.messages.trap(
        QStringLiteral("%1.%2").arg(QString::fromLatin1(metaObject()->className()), source), body);
}

QAbstractButton* ListScreen::filterSwitch() const
{
    return m_filterSwitch;
}

QLabel* ListScreen::statusPanel(int number) const
{
    // Numbers outside 1..3 give nullptr.
    return number >= 1 && number <= 3 ? m_panels[number - 1] : nullptr;
}

bool ListScreen::refreshRunning() const
{
    return m_refreshTimer->isActive();
}

QString ListScreen::readSetting(const QString& key, const QString& defaultValue) const
{
    // Every setting of the screen goes to the Spec's settingsSection in the screen form.
    return m_context.settings.read(m_spec.settingsSection, key, defaultValue, modCfgAplicacion::ScreenForm);
}

void ListScreen::writeSetting(const QString& key, const QString& value)
{
    m_context.settings.write(m_spec.settingsSection, key, value, modCfgAplicacion::ScreenForm);
}

void ListScreen::writeSettings(const QList<std::pair<QString, QString>>& values)
{
    m_context.settings.write(m_spec.settingsSection, values, modCfgAplicacion::ScreenForm);
}

bool ListScreen::salvarFiltro() const
{
    // SalvarFiltro is read from the application section; when absent, the text "-1" is converted.
    return SettingText::toBool(m_context.settings.read(ConfiguracionApl, QStringLiteral("SalvarFiltro"),
                                                       QStringLiteral("-1"), modCfgAplicacion::ScreenForm),
                               true);
}

void ListScreen::applyAppearance()
{
    const auto& g = m_context.state.appearance.grid;
    const QPalette base = QApplication::palette();
    auto color = [&](int number) {
        // color(n) is 1-based: color(5) reads g[4]. g[0] to g[3] are the flags for alternate rows,
        // appearance, border and lines.
        return WindowsValues::colorFromColorRef(g[std::size_t(number - 1)], base);
    };

    m_grid->setAlternatingRowColors(g[0] != 0);
    // Appearance 0 flat, 1 three-dimensional; border style 0 none, else a line; dividing lines 0 none,
    // 1 thin, 2 raised, 3 inset, 4 dotted.
    m_grid->setFrameShape(g[2] == 0 ? QFrame::NoFrame : (g[1] == 0 ? QFrame::Box : QFrame::StyledPanel));
    m_grid->setFrameShadow(g[1] == 0 ? QFrame::Plain : QFrame::Sunken);
    m_grid->setShowGrid(g[3] != 0);
    // Only line style 4 is dotted; every other non-zero style is drawn solid.
    m_grid->setGridStyle(g[3] == 4 ? Qt::DotLine : Qt::SolidLine);

    QPalette p = m_grid->palette();
    auto set = [&](QPalette::ColorRole role, int number) {
        const QColor c = color(number);
        // An invalid colour leaves the role as it was; only the Active and Inactive groups are
        // set.
        if (c.isValid()) {
            p.setColor(QPalette::Active, role, c);
            p.setColor(QPalette::Inactive, role, c);
        }
    };
    set(QPalette::AlternateBase, 5);
    set(QPalette::Window, 7);
    set(QPalette::Base, 8);
    set(QPalette::Highlight, 9);
    set(QPalette::Text, 12);
    set(QPalette::HighlightedText, 13);
    m_grid->setPalette(p);
    // The alternate text colour is set only while alternate rows are on; an empty QColor clears
    // it.
    m_model->setAlternateTextColor(g[0] != 0 ? color(10) : QColor());

    const QColor headBack = color(6);
    const QColor headText = color(11);
    // Both header colours must be valid; otherwise the header keeps whatever style sheet it had.
    if (headBack.isValid() && headText.isValid())
        m_grid->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: %1; color: %2; padding: 3px; "
                           "border: none; border-right: 1px solid palette(mid); "
                           "border-bottom: 1px solid palette(mid); }")
                .arg(headBack.name(), headText.name()));
    m_model->setDateFormat(m_context.state.general.FormatoFechaGen);
}

void ListScreen::load()
{
    // m_loaded is set before the body runs, so a load that throws still counts as done and is not
    // repeated.
    if (m_loaded) return;
    m_loaded = true;
    // A failure here is reported by the trap, and loadData below still runs.
    runTrapped(QStringLiteral("Form_Load"), [&] {
        applyAppearance();
        readViewSettings();
        m_lastRowId = -1;

        ListScreenHost& host = m_context.host;
        // The menus are set 2 then 1 here, and 1 then 2 in unload.
        host.ConfiguraMenus(2, 1, m_spec.module, m_spec.caption);
        host.ConfiguraMenus(1, 1, m_spec.module, m_spec.caption);
        m_filterSwitch->setText(withoutMnemonic(text(TxtActivarFiltro, MainSection)));
        m_title->setText(withoutMnemonic(m_spec.groupCaption) + QStringLiteral(" - ") +
                         withoutMnemonic(m_spec.caption));

        // Stopped first, so a reload of the screen starts a fresh countdown.
        m_refreshTimer->stop();
        m_context.state.currentModule = m_spec.module;
        // The host command is set from m_filterOn first, so ActivaFiltro, which reads it back,
        // keeps that state.
        host.setCommandState(ActivarFiltro, m_filterOn ? 1 : 0);
        // On the first load m_dataLoaded is still false, so ActivaFiltro does not read the rows;
        // loadData below does the single read.
        ActivaFiltro();

        const int seconds = m_context.state.general.TiempoRefreshData;
        if (seconds > 0) {
            // With 30 seconds the countdown starts at 29: ticks take it down to 0, and the 30th
            // tick checks for changes.
            m_countdown = seconds - 1;
            m_refreshTimer->start();
        }
    });
    loadData();
}

void ListScreen::actualizaDerechos()
{
    runTrapped(QStringLiteral("EstadoBotones"), [&] {
        // The rights are read again, then the button states are rebuilt from them.
        m_derechos = m_context.permisos.derechosDe(m_spec.rightsGroup, m_spec.rightsModule);
        recalculaEstados();
    });
}

void ListScreen::reaplicaApariencia()
{
    runTrapped(QStringLiteral("Apariencia"), [&] {
        applyAppearance();
        m_grid->viewport()->update();
        m_refreshTimer->stop();
        const int seconds = m_context.state.general.TiempoRefreshData;
        // Restarted only between load and unload, and only with a positive interval.
        if (m_loaded && !m_unloaded && seconds > 0) {
            m_countdown = seconds - 1;
            m_refreshTimer->start();
        }
    });
}

void ListScreen::unload()
{
    // Runs only after load(), and only once.
    if (!m_loaded || m_unloaded) return;
    m_unloaded = true;
    // Both timers stop before the trapped body, so no tick or pending command reaches a screen
    // being unloaded.
    m_refreshTimer->stop();
    m_commandTimer->stop();
    runTrapped(QStringLiteral("Form_Unload"), [&] {
        m_context.host.ConfiguraMenus(1, 2, m_spec.module, m_spec.caption);
        m_context.host.ConfiguraMenus(2, 2, m_spec.module, m_spec.caption);
        m_context.state.currentModule = 0;
        saveColumns();
        // Only the switch state is saved here, when SalvarFiltro is on; aplicaFiltroNuevo saves
        // the filter's form and condition.
        if (salvarFiltro())
            writeSetting(m_spec.filterOnKey, SettingText::fromBool(m_filterSwitch->isChecked()));
    });
    // Outside the trap, so the grid lets go of its rows even when saving the settings failed.
    m_model->aboutToChange();
    m_records = RecordSet();
    m_model->changed();
}

void ListScreen::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void ListScreen::gClickBotton(int BotonClick)
{
    // The code waits in m_pendingCommand until the timer fires.
    m_pendingCommand = BotonClick;
    m_commandTimer->start();
}

void ListScreen::runPendingCommand()
{
    // Stopped here too, so a direct call cannot run the same command again at the next tick.
    m_commandTimer->stop();
    const int code = m_pendingCommand;
    // Cleared before the run, so a command that calls gClickBotton queues a new one; negative
    // codes are ignored.
    m_pendingCommand = -1;
    if (code >= 0) runCommand(code);
}

void ListScreen::runCommand(int code)
{
    QAbstractButton* b = m_buttons.value(code);
    // A code without a button still runs; only a disabled button blocks it.
    if (b && !b->isEnabled()) return; // as a press of a disabled button: nothing
    runTrapped(QStringLiteral("EjecutaComando"), [&] { EjecutaComando(code); });
    syncGridToRecords();
}

bool ListScreen::commandKey(QKeyEvent* event)
{
    // Any modifier means the key is not a command key; the keypad modifier is not among them.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const AppearanceSettings& a = m_context.state.appearance;
    // Checked in the order add, find, delete; the first match wins when two settings name the same
    // key.
    const std::pair<quint32, int> keys[] = {{a.LastKeyInsert, 0}, {a.LastKeyFind, 4}, {a.LastKeyDelete, 2}};
    for (const auto& [virtualKey, code] : keys) {
        const Qt::Key key = WindowsValues::keyFromVirtualKey(virtualKey);
        // Skipped when the setting maps to no Qt key, the key differs, or the screen has no button
        // for the code.
        if (key == Qt::Key_unknown || event->key() != key || !m_buttons.contains(code)) continue;
        event->accept();
        runCommand(code);
        return true;
    }
    return false;
}

void ListScreen::keyPressEvent(QKeyEvent* event)
{
    if (!commandKey(event)) QWidget::keyPressEvent(event);
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (commandKey(key)) return true;
        // Enter opens a row only without modifiers and with a current index.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && m_grid->currentIndex().isValid()) {
            openRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListScreen::gRefreshData()
{
    m_panels[1]->setText(text(TxtActualizando, MainSection));
    // loadData catches a failed read itself, so panel 2 is cleared after a failure too.
    loadData();
    m_panels[1]->clear();
}

void ListScreen::ActivaFiltro()
{
    // The host's command state decides the filter: any non-zero value is on.
    m_filterOn = m_context.host.commandState(ActivarFiltro) != 0;
    {
        // Blocked, so setChecked does not emit toggled and call onFilterSwitchToggled, which would
        // call ActivaFiltro again.
        const QSignalBlocker block(m_filterSwitch);
        m_filterSwitch->setChecked(m_filterOn);
    }
    m_panels[2]->hide();
    // Rows are read again only once a first load has happened.
    if (m_dataLoaded) loadData();
    showFilterState();
}

void ListScreen::showFilterState()
{
    // The filter's own text tells the user why rows are missing: on the status mark and on the command.
    const bool shown = m_filterOn && !m_filterCondition.isEmpty();
    const QString caption = withoutMnemonic(text(TxtActivarFiltro, MainSection));
    const QString tip = shown ? caption + QStringLiteral(": ") + m_filterCondition : caption;
    m_panels[2]->setVisible(shown);
    m_panels[2]->setToolTip(tip);
    m_filterSwitch->setToolTip(tip);
    // The host's command is touched only between load and unload.
    if (m_loaded && !m_unloaded) m_context.host.setCommandAvailability(ActivarFiltro, true, true, tip);
}

void ListScreen::gsbEnviaCorreo()
{
    // The caller's trap reports this error.
    throw ServiceError(MsgSinOperacion, {QStringLiteral("gsbEnviaCorreo")});
}

void ListScreen::onFilterSwitchToggled(bool on)
{
    runTrapped(QStringLiteral("chkFiltro"), [&] {
        // The host state is set first, because ActivaFiltro reads it back.
        m_context.host.setCommandState(ActivarFiltro, on ? 1 : 0);
        ActivaFiltro();
    });
}

void ListScreen::aplicaFiltroNuevo(const QString& formState, const QString& condition)
{
    runTrapped(QStringLiteral("Filtro"), [&] {
        m_filterForm = formState;
        m_filterCondition = condition;
        if (salvarFiltro()) {
            // Both values go in one write, one flush.
            writeSettings({{m_spec.filterFormKey, formState}, {m_spec.filterSqlKey, condition}});
        }
        // Applying a filter always switches it on.
        m_context.host.setCommandState(ActivarFiltro, 1);
        ActivaFiltro();
    });
}

void ListScreen::filtrar()
{
    // Copies, so a cancelled dialog leaves the stored filter unchanged.
    QString form = m_filterForm;
    QString condition = m_filterCondition;
    if (abreFiltro(form, condition)) aplicaFiltroNuevo(form, condition);
}

bool ListScreen::abreFiltro(QString& formState, QString& condition)
{
    // The dialog opens on the last form state; its state and condition are read back only when it
    // was accepted.
    clsFiltro dialog(m_context, m_spec.filterFields, formState, this);
    if (m_context.ui.exec(dialog) != QDialog::Accepted) return false;
    formState = dialog.estado();
    condition = dialog.condicion();
    return true;
}

void ListScreen::buscar()
{
    abreBuscar();
    m_grid->setFocus();
}

void ListScreen::abreBuscar()
{
    frmBuscar dialog(m_context, m_records, m_spec.searchFields, this);
    // Each row found moves the grid and rebuilds the button states.
    connect(&dialog, &frmBuscar::encontrado, this, [this] {
        showCurrentRow();
        recalculaEstados();
    });
    m_context.ui.exec(dialog);
}

QString ListScreen::textoOrden(const QString& field, const QString& direction) const
{
    // Field "Codigo" with "ASC" gives "Codigo ASC".
    return field + u' ' + direction;
}

qint64 ListScreen::currentRowId() const
{
    // -1 without an id field, at BOF or EOF, when the field is missing, or when its value is null.
    if (m_spec.idField.isEmpty() || m_records.isBof() || m_records.isEof()) return -1;
    const int field = m_records.fieldIndex(m_spec.idField);
    if (field < 0) return -1;
    const Value& v = m_records.value(field);
    return v.isNull() ? -1 : v.toInt64();
}

void ListScreen::loadData()
{
    // The busy cursor lasts for the whole load, including the error path.
    BusyCursor busy(m_context.ui);
    m_model->aboutToChange();
    // The change notifier is rebuilt only when the database's notice socket differs from the one
    // watched.
    watchChangeNotices();
    try {
        // Taken before the read: a change committed while the rows are read is seen at the next tick.
        m_loadedStamp = m_context.database.changeStamp();
        // The condition is passed only while the filter is on; otherwise it is empty.
        m_records = ObtenRegistros(m_filterOn ? m_filterCondition : QString());
        try {
            applySort();
        } catch (...) {
            m_records.setSort(QString()); // a saved sort the rows no longer allow: shown unsorted
            m_context.messages.reportError(QStringLiteral("%1.Ordenar").arg(metaObject()->className()));
        }
    } catch (...) {
        // Without a stamp, dataChangedSinceLoad is true, so the next countdown retries the read.
        m_loadedStamp.reset();
        m_records = RecordSet();
        m_model->changed();
        reportLoadError(std::current_exception());
        // Set even after a failure, so a later ActivaFiltro reads the rows again.
        m_dataLoaded = true;
        m_panels[0]->setText(m_spec.countText + u' ' + QString::number(0));
        // The buttons are set for zero rows.
        actualizaDerechos();
        return;
    }
    m_model->changed();
    m_dataLoaded = true;
    // "Sin conexión" is cleared only by a successful read.
    if (m_sinConexion) {
        m_sinConexion = false;
        m_context.host.MuestraEstado(QString());
    }
    const int count = m_records.recordCount();
    // Columns are sized once, on the first load that has rows.
    if (!m_columnsSized && count > 0) sizeColumns();
    m_panels[0]->setText(m_spec.countText + u' ' + QString::number(count));
    m_records.moveFirst();
    // With idField "Id" and m_lastRowId 42 the search is "Id = 42"; when no row matches, the first
    // row stays current.
    if (m_lastRowId >= 0 && !m_spec.idField.isEmpty() && count > 0) {
        if (!m_records.find(QStringLiteral("%1 = %2").arg(m_spec.idField).arg(m_lastRowId)))
            m_records.moveFirst();
    }
    showCurrentRow();
    actualizaDerechos();
}

void ListScreen::reportLoadError(const std::exception_ptr& error)
{
    // A server that cannot be reached is told once; while it stays away the refresh says so in the
    // status bar instead of a box at every tick.
    bool unreachable = false;
    try {
        // Rethrown only to classify it: only a ServiceError with the unreachable number counts.
        std::rethrow_exception(error);
    } catch (const ServiceError& e) {
        unreachable = e.messageNumber() == ServidorInalcanzable;
    } catch (...) {
    }
    // A first unreachable failure shows a box; the next one in a row only updates the status text.
    // Any other error always shows a box and clears m_sinConexion.
    const bool alreadyTold = unreachable && m_sinConexion;
    m_sinConexion = unreachable;
    if (unreachable) m_context.host.MuestraEstado(text(TxtSinConexion, MainSection));
    if (!alreadyTold)
        m_context.messages.reportError(error, QStringLiteral("%1.CargaDatos").arg(metaObject()->className()));
}

void ListScreen::recalculaEstados()
{
    auto states = modPermisos::calculaEstados(m_buttons.keys(), m_records.recordCount(), m_filterOn,
                                              m_derechos, m_enable, m_show);
    // The derived screen adjusts the states last, before they reach the buttons and the host.
    ajustaEstados(states);
    modPermisos::aplicaEstados(states, m_buttons, &m_context.host);
    // The main window's commands that this screen does not offer do nothing here: they are disabled.
    for (const int code : modPermisos::codigosDeComando()) {
        // The e-mail command stays available when the screen offers mail, even without a button.
        if (!m_buttons.contains(code) && !(code == CodigoCorreo && ofreceCorreo()))
            m_context.host.setCommandAvailability(modPermisos::comandoDe(code), false, true, QString());
    }
}

bool ListScreen::dataChangedSinceLoad()
{
    // Without a stamp a reload is due.
    if (!m_loadedStamp) return true;
    try {
        return m_context.database.changeStamp() != *m_loadedStamp;
    } catch (...) {
        return true; // the reload says what went wrong
    }
}

void ListScreen::watchChangeNotices()
{
    int socket = -1;
    try {
        socket = m_context.database.changeNoticeSocket();
    } catch (...) {
        socket = -1; // without notices the countdown still finds the changes
    }
    // Same socket: the current notifier is kept.
    if (m_changeNotices && m_changeNotices->socket() == socket) return;
    delete m_changeNotices;
    m_changeNotices = nullptr;
    if (socket < 0) return;
    m_changeNotices = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    // A notice from another workstation cuts the countdown short: its document shows within a tick.
    connect(m_changeNotices, &QSocketNotifier::activated, this, [this] {
        // A zero countdown makes the next tick check, so the change shows within one second;
        // ignored while the refresh is off.
        if (m_refreshTimer->isActive() && dataChangedSinceLoad()) m_countdown = 0;
    });
}

void ListScreen::refreshTick()
{
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    const int interval = m_context.state.general.TiempoRefreshData;
    if (!dataChangedSinceLoad()) {
        // Nothing changed: the countdown restarts and no rows are read.
        m_countdown = interval > 0 ? interval - 1 : 0; // nothing changed: nothing is read
        return;
    }
    // loadData finds m_lastRowId again, not this row, so the refresh finds this one itself below.
    const qint64 keep = currentRowId();
    // The automatic refresh keeps what the user looks at: the scroll position stays, unless the row the
    // user had in view moved out of it.
    QScrollBar* bar = m_grid->verticalScrollBar();
    const int scroll = bar->value();
    const QModelIndex before = m_grid->currentIndex();
    // The current row counts as in view when its rectangle meets the viewport.
    const bool rowInView =
        before.isValid() && m_grid->viewport()->rect().intersects(m_grid->visualRect(before));
    gRefreshData();
    const int seconds = m_context.state.general.TiempoRefreshData;
    m_countdown = seconds > 0 ? seconds - 1 : 0;
    // Skipped when there was no current id or the reload gave no rows.
    if (keep >= 0 && m_records.recordCount() > 0) {
        m_records.moveFirst();
        if (!m_records.find(QStringLiteral("%1 = %2").arg(m_spec.idField).arg(keep))) m_records.moveFirst();
        showCurrentRow();
    }
    // The scroll position is restored after the row is found, so finding the row does not move the
    // view.
    bar->setValue(scroll);
    const QModelIndex after = m_grid->currentIndex();
    // The grid scrolls only when the row was in view before and the restored scroll left it out.
    if (rowInView && after.isValid() && !m_grid->viewport()->rect().intersects(m_grid->visualRect(after)))
        m_grid->scrollTo(after);
}
