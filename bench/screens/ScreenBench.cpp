/*
 * Times each list screen against a bare QTableView over a PlainTableModel that holds the same rows
 * of the same crib. Session builds once the settings, messages, rights and connection a screen
 * needs. runScreenBench runs the returns case, then each entry of screenCases() that the options
 * name. runCase drives its steps through runBenchStep in a fixed order, since sort, filter and
 * scroll_end work on the screen and view that the last repeat of first_rows left open, and
 * runLines reuses them afterwards. The reference side reads through its own read-only sqlite3
 * handle, never through the Database the screen uses.
 */
#include "ScreenBench.h"
#include "BenchTiming.h"

#include "AppFolders.h"
#include "AppState.h"
#include "Database.h"
#include "LargeBlockAllocator.h"
#include "ListScreen.h"
#include "ListScreenHost.h"
#include "MessageCatalog.h"
#include "PlainTableModel.h"
#include "SampleUi.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {

// BenchWidth and BenchHeight come from the header, so every screen and view here is sized alike
// and paints the same area.
constexpr int Width = BenchWidth;
constexpr int Height = BenchHeight;

// A host with no menus: only command states are kept, so a screen that sets a command's state and
// reads it back sees its own value.
class BenchHost : public ListScreenHost
{
public:
    void ConfiguraMenus(int, int, int, const QString&) override {}
    // Ids are upper-cased on both paths, so "ID_MnuActivarfiltro" and "ID_MNUACTIVARFILTRO" are
    // one entry; an id never set reads as 0, QHash's default int.
    int commandState(const QString& id) const override { return m_states.value(id.toUpper()); }
    void setCommandState(const QString& id, int state) override { m_states.insert(id.toUpper(), state); }
    void setCommandAvailability(const QString&, bool, bool, const QString&) override {}

private:
    QHash<QString, int> m_states;
};

// What a screen reaches beyond itself, over the crib: settings and logs in a throw-away folder, an
// administrator (every right, no rights query), no refresh countdown, every message to standard error.
std::unique_ptr<Database> openCrib(const QString& path, const ScreenBenchOptions& options)
{
    // Used for both the main crib and the growth crib, so both get the same key and cache size.
    ConnectionInfo info;
    info.dataSource = path;
    info.password = options.password;
    auto db = Database::open(info);
    if (options.cacheKb > 0) db->executeRaw(QStringLiteral("PRAGMA cache_size = -%1").arg(options.cacheKb));
    return db;
}

// Members are built in declaration order, so dir exists before the constructor body asks for its
// path, and catalog exists before messages; destruction runs the other way, closing db before the
// temporary folder goes.
struct Session
{
    explicit Session(const ScreenBenchOptions& options) : catalog(MessageCatalog::builtIn())
    {
        // Qt's test mode points standard locations at test folders, so nothing the screens look up
        // there lands in the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        state.folders = AppFolders::under(dir.path());
        state.folders.ensureExist();
        state.isAdministrator = true;
        state.general.TiempoRefreshData = 0;
        // messages must exist before permisos, which takes it by reference; the error log and
        // settings file both sit inside the temporary folder.
        messages = std::make_unique<modErrYMsg>(catalog, ui, state.folders.errorLogPath());
        settings = std::make_unique<modCfgAplicacion>(state.folders.settingsFilePath());
        settings->setLinkKey(QStringLiteral("{BENCH}"));
        permisos = std::make_unique<modPermisos>(state, *messages, ui);
        db = openCrib(options.crib, options);
    }
    ScreenContext context()
    {
        // Every case gets references into this one session, so whatever a screen leaves in
        // settings, host or registry carries over to the next case.
        return {state, *db, *settings, *messages, ui, *permisos, screens, host, nullptr};
    }

    QTemporaryDir dir;
    AppState state;
    MessageCatalog catalog;
    SampleUi ui;
    std::unique_ptr<modErrYMsg> messages;
    std::unique_ptr<modCfgAplicacion> settings;
    std::unique_ptr<modPermisos> permisos;
    std::unique_ptr<Database> db;
    ScreenRegistry screens; // nothing opened from the measured screens
    BenchHost host;
};

using BenchTiming::elapsedMs;
using BenchTiming::median;

} // namespace

// In each repeat ours runs right after its preparation, then the reference after its own, so a
// slow stretch of the machine falls on both sides; only the work lambdas sit inside elapsedMs. The
// ratio is ours over the reference: medians of 30.0 and 12.0 ms print RATIO 2.50.
void runBenchStep(const QString& caseName, const BenchStep& step, int repeats)
{
    std::vector<double> a, b;
    for (int i = 0; i < repeats; ++i) {
        step.prepareOurs(i);
        a.push_back(elapsedMs([&] { step.ours(i); }));
        step.prepareReference(i);
        b.push_back(elapsedMs([&] { step.reference(i); }));
    }
    // For example, case kardex and step sort give screen_kardex_sort, with _reference appended for
    // the other side's line.
    const QByteArray name = QStringLiteral("screen_%1_%2").arg(caseName, QLatin1String(step.name)).toUtf8();
    const double ours = median(a), reference = median(b);
    std::printf("TIME %s %.1f\nTIME %s_reference %.1f\nRATIO %s %.2f\n", name.constData(), ours,
                name.constData(), reference, name.constData(), ours / reference);
    std::fflush(stdout);
}

// Posted events go first, then the rest of the queue; grab renders the widget into a pixmap, so
// the paint happens inside the timed call rather than whenever the window system asks for it.
void benchPaint(QWidget& widget)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    widget.grab();
}

namespace {

// The events are sent directly, not posted: the widget handles both before this returns, so the
// caller's paint that follows sees the moved cursor.
void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

// Heap bytes in use (small blocks and mapped ones): exact, where a resident size moves by whole pages and
// keeps what was freed.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd + largeblock::mappedNow) / (1024.0 * 1024.0);
}

// On Linux ru_maxrss is a high-water mark in KiB, so it never falls between cases: it is the peak
// of the whole run so far.
double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The crib read-only through the C API, keyed and cached as the program's connection is.
sqlite3* openReference(const ScreenBenchOptions& options)
{
    // This handle is separate from the screen's Database, so the reference side never reads
    // through the connection the screen uses.
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(options.crib.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // The key is set before any other statement on the handle; a plain crib, with an empty
    // password, skips it.
    if (ok && !options.password.isEmpty()) {
        const QByteArray key = options.password.toUtf8();
        ok = sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK &&
             sqlite3_exec(db, "PRAGMA kdf_iter = 256000", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (ok && options.cacheKb > 0)
        ok = sqlite3_exec(
                 db, QByteArray("PRAGMA cache_size = -" + QByteArray::number(options.cacheKb)).constData(),
                 nullptr, nullptr, nullptr) == SQLITE_OK;
    // Any failed step ends the process with code 2, the same code runScreenBench returns when no
    // case matches.
    if (!ok) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(options.crib));
        std::exit(2);
    }
    return db;
}

// The lines of the row `linesRowSql` names. Ours: the screen moves its grid from the first row to that one,
// which reads the row's lines and puts them in the lines grid. The reference does the same work with bare
// views: its current row moved as far over the same rows (the scroll and selection a grid cannot skip), the
// service read of the lines, and a second bare view given them on its last line. Neither is painted. The
// service read alone is printed too ("screen_<case>_lines_query"): it is the floor, not a fair reference,
// since it moves no grid.
void runLines(const ScreenCase& c, ListScreen& screen, Database& db, QTableView& view, PlainTableModel& model,
              int repeats)
{
    // The id comes from the case's own statement; its position is then found by a linear scan of
    // the screen's record set on its id field, and the first match wins.
    const qint64 id = db.scalar(QString::fromUtf8(c.linesRowSql), {}, ColumnType::Integer).toInt64();
    const RecordSet& rows = screen.recordSet();
    const int field = rows.fieldIndex(screen.spec().idField);
    int row = -1;
    for (int i = 0; i < rows.recordCount() && row < 0; ++i)
        if (rows.valueAt(i, field).toInt64() == id) row = i;
    // Row 0 is refused because the step times the move from row 0, which would then be no move at
    // all; the reference model must also hold that row, since its view moves to the same index.
    if (row <= 0 || row >= model.rowCount()) {
        std::fprintf(stderr, "screen_%s: row %lld not found away from the first\n", qPrintable(c.name),
                     static_cast<long long>(id));
        return;
    }
    PlainTableModel lineModel;
    QTableView lineView;
    lineView.setModel(&lineModel);
    lineView.resize(Width, Height / 3);
    lineView.show();
    // Every value goes in as text, so the line view gets rows of the same shape as the reference's
    // PlainTableModel rows.
    const auto plainRows = [](const RecordSet& set) {
        std::vector<PlainTableModel::Row> out(size_t(set.recordCount()));
        for (int r = 0; r < set.recordCount(); ++r)
            for (int f = 0; f < set.columnCount(); ++f)
                out[size_t(r)].push_back(set.valueAt(r, f).toString());
        return out;
    };
    int lines = 0;
    const BenchStep step{"lines",
                         [&](int) {
                             // Both preparations go back to row 0 and paint, so each repeat times
                             // the full move from the first row rather than a move of zero.
                             screen.grid()->setCurrentIndex(screen.model().index(0, 0));
                             benchPaint(screen);
                         },
                         [&](int) {
                             // No paint here: only posted events are sent, so the work the row
                             // change triggers in those events is counted, but nothing is drawn.
                             screen.grid()->setCurrentIndex(screen.model().index(row, 0));
                             QCoreApplication::sendPostedEvents();
                         },
                         [&](int) {
                             view.setCurrentIndex(model.index(0, 0));
                             benchPaint(view);
                             benchPaint(lineView);
                         },
                         [&](int) {
                             view.setCurrentIndex(model.index(row, 0));
                             const RecordSet read = c.lines(db, id);
                             lines = read.recordCount();
                             lineModel.setRows(plainRows(read));
                             // An empty read leaves the line view's cursor where it was, since
                             // index(-1, 0) would be invalid.
                             if (lines > 0) lineView.setCurrentIndex(lineModel.index(lines - 1, 0));
                             QCoreApplication::sendPostedEvents();
                         }};
    runBenchStep(c.name, step, repeats);
    // The bare read is timed alone after the step and printed with two decimals, against one
    // decimal for the step lines.
    std::vector<double> query;
    for (int i = 0; i < repeats; ++i)
        query.push_back(elapsedMs([&] { c.lines(db, id); }));
    std::printf("TIME screen_%s_lines_query %.2f\nscreen_%s_lines: %d lines of row %lld\n",
                qPrintable(c.name), median(query), qPrintable(c.name), lines, static_cast<long long>(id));
}

// The steps run in array order and depend on it: each starts from the state the previous step
// left, and runLines works on the screen and view that the steps leave behind.
void runCase(const ScreenCase& c, Session& session, sqlite3* reference, int repeats)
{
    const ScreenContext context = session.context();
    std::unique_ptr<ListScreen> screen;
    const auto openScreen = [&] {
        screen = c.open(context);
        screen->resize(Width, Height);
        screen->load();
        screen->show();
        benchPaint(*screen);
    };
    std::unique_ptr<QTableView> view;
    std::unique_ptr<PlainTableModel> model;
    const auto openView = [&] {
        model = std::make_unique<PlainTableModel>();
        model->setRows(PlainTableModel::read(reference, c.referenceSql));
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->resize(Width, Height);
        view->show();
        benchPaint(*view);
    };
    // Read once, untimed, so the filter and scroll_end preparations can put the full list back
    // without another read.
    const std::vector<PlainTableModel::Row> allRows = PlainTableModel::read(reference, c.referenceSql);
    const auto filterOff = [&] {
        // The host's state for the filter command is set to 0 before ActivaFiltro, so every call
        // starts from the same command state.
        session.host.setCommandState(QStringLiteral("ID_MnuActivarfiltro"), 0);
        screen->ActivaFiltro();
        benchPaint(*screen);
    };
    const auto nothing = [](int) {};

    const BenchStep steps[] = {
        {"first_rows", [&](int) { screen.reset(); }, [&](int) { openScreen(); },
         [&](int) {
             view.reset();
             model.reset();
         },
         [&](int) { openView(); }},
        {"sort", nothing,
         [&](int i) {
             // Even repeats sort descending and odd ones ascending, so each repeat reverses the
             // order the one before left: repeat 0 descending, repeat 1 ascending.
             screen->ordenar(c.sortColumn, i % 2 == 0 ? ListScreen::Descendente : ListScreen::Ascendente);
             benchPaint(*screen);
         },
         nothing,
         [&](int i) {
             model->sortBy(c.sortColumn, i % 2 == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
             benchPaint(*view);
         }},
        {"filter", [&](int) { filterOff(); },
         [&](int) {
             // Each repeat applies the filter to the unfiltered list, because its preparation
             // turned the filter off.
             screen->aplicaFiltroNuevo(QString(), c.filter);
             benchPaint(*screen);
         },
         [&](int) {
             model->setRows(allRows);
             benchPaint(*view);
         },
         [&](int) {
             model->setRows(PlainTableModel::read(reference, c.referenceFilteredSql));
             benchPaint(*view);
         }},
        {"scroll_end",
         [&](int i) {
             // Only the first repeat needs the filter off, because the filter step left the list
             // filtered; later repeats start from this step's own state.
             if (i == 0) filterOff();
             screen->grid()->setCurrentIndex(screen->model().index(0, 0));
             benchPaint(*screen);
         },
         [&](int) {
             // Ctrl+End is sent to the grid itself, the widget that handles the key, not to the
             // screen around it.
             pressKey(*screen->grid(), Qt::Key_End, Qt::ControlModifier);
             benchPaint(*screen);
         },
         [&](int i) {
             // As on the screen side, only the first repeat restores the full list that the filter
             // step replaced.
             if (i == 0) model->setRows(allRows);
             view->setCurrentIndex(model->index(0, 0));
             benchPaint(*view);
         },
         [&](int) {
             pressKey(*view, Qt::Key_End, Qt::ControlModifier);
             benchPaint(*view);
         }},
    };
    for (const BenchStep& step : steps)
        runBenchStep(c.name, step, repeats);
    // Only cases with linesRowSql run this; by now the screen and view hold the unfiltered rows,
    // thanks to scroll_end.
    if (c.linesRowSql) runLines(c, *screen, *session.db, *view, *model, repeats);
    std::printf("screen_%s: %d rows, %d after the filter\n", qPrintable(c.name), int(allRows.size()),
                int(PlainTableModel::read(reference, c.referenceFilteredSql).size()));

    // Memory: everything the open screen holds against its rows alone, each from a settled heap.
    screen.reset();
    // Everything from the steps goes first, deleteLater'd objects included, and malloc_trim hands
    // freed memory back, so the baseline holds none of it.
    view.reset();
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    const double before = heapMb();
    openScreen();
    // open covers the screen created, loaded, shown and painted, the same work first_rows times.
    const double open = heapMb() - before;
    screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double beforeRows = heapMb();
    double rowsOnly = 0;
    {
        // The record set lives only inside this block, so the heap is read while it still holds
        // the rows and is freed before the ratio prints.
        const RecordSet rows = c.rows(*session.db);
        rowsOnly = heapMb() - beforeRows;
    }
    std::printf("screen_%s memory: open list %.1f MB, its record set alone %.1f MB, peak resident %.0f MB\n",
                qPrintable(c.name), open, rowsOnly, peakRssMb());
    // For example, an open list of 12.0 MB over a record set of 4.0 MB prints 3.00.
    std::printf("RATIO screen_%s_memory %.2f\n", qPrintable(c.name), open / rowsOnly);
    std::fflush(stdout);
}

// The case's rows read on the larger crib against the first, in turns.
void runGrowth(const ScreenCase& c, Database& small, Database& large, int repeats)
{
    // Small then large in each repeat; the row counts printed are those of the last repeat. The
    // ratio is large over small: medians of 10.0 and 40.0 ms print 4.00.
    std::vector<double> a, b;
    int smallRows = 0, largeRows = 0;
    for (int i = 0; i < repeats; ++i) {
        a.push_back(elapsedMs([&] { smallRows = c.rows(small).recordCount(); }));
        b.push_back(elapsedMs([&] { largeRows = c.rows(large).recordCount(); }));
    }
    const QByteArray name = QStringLiteral("screen_%1_rows").arg(c.name).toUtf8();
    std::printf("TIME %s %.1f (%d rows)\nTIME %s_large %.1f (%d rows)\nRATIO %s_growth %.2f\n",
                name.constData(), median(a), smallRows, name.constData(), median(b), largeRows,
                name.constData(), median(b) / median(a));
    std::fflush(stdout);
}

} // namespace

// The returns case runs first and counts toward ran even though it is not in screenCases(); growth
// lines print only for list cases, and only when a growth crib was given.
int runScreenBench(const ScreenBenchOptions& options)
{
    Session session(options);
    sqlite3* reference = openReference(options);
    std::unique_ptr<Database> large;
    // The larger crib goes through openCrib too, so it is keyed and cached like the main one.
    if (!options.growthCrib.isEmpty()) large = openCrib(options.growthCrib, options);
    int ran = 0;
    if (options.only.isEmpty() || options.only.contains(QStringLiteral("devoluciones"))) {
        ++ran;
        runReturnsCase(session.context(), *session.db, reference, options.repeats);
    }
    for (const ScreenCase& c : screenCases()) {
        if (!options.only.isEmpty() && !options.only.contains(c.name)) continue;
        ++ran;
        runCase(c, session, reference, options.repeats);
        if (large) runGrowth(c, *session.db, *large, options.repeats);
    }
    sqlite3_close(reference);
    // Reached only when only is non-empty and none of its names matched: exit code 2, the same as
    // a failed open.
    if (ran == 0) {
        std::fprintf(stderr, "no screen case named %s\n", qPrintable(options.only.join(u' ')));
        return 2;
    }
    return 0;
}
