// The list screen protocol on a small screen: loading, filter and sort kept per database, the refresh
// countdown keeping the row, the one-shot command timer, button states and unloading.
#include "Database.h"
#include "EncabezadoOrden.h"
#include "ListScreenFixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Rows = QList<std::tuple<qint64, QString, QString, QString>>;

// Two units, PZA on two rows and JGO on one, so a filter on JGO leaves exactly T-3.
const Rows ThreeTools = {
    {10, "T-1", "Martillo", "PZA"}, {20, "T-2", "Desarmador", "PZA"}, {30, "T-3", "Pinzas", "JGO"}};

// Rows filtered the way a service would: the condition applied in memory.
TestListScreen::Rows serve(Rows* rows)
{
    // The closure reads *rows at every call, so a test can change the rows between reads. The
    // filtered rows are copied into a fresh set holding only columns and values, so the screen
    // gets none of the working set's filter or position.
    return [rows](const QString& condition) {
        RecordSet set = TestListScreen::tools(*rows);
        if (!condition.isEmpty()) set.setFilter(condition);
        RecordSet copy(set.columns());
        for (set.moveFirst(); !set.isEof(); set.moveNext()) {
            std::vector<Value> v;
            for (int c = 0; c < set.columnCount(); ++c)
                v.push_back(set.value(c));
            copy.appendRow(std::move(v));
        }
        return copy;
    };
}

QString currentKey(ListScreen& s)
{
    // Empty when there is no current row.
    return s.recordSet().isEof() ? QString() : s.recordSet().value(u"CLAVE_HERRAMIENTA").toString();
}

class ListScreenTest : public ::testing::Test
{
protected:
    ListScreenFixture f;
    Rows rows = ThreeTools;
};

TEST_F(ListScreenTest, LoadingSetsMenusModuleTitleAndCount)
{
    auto s = f.screen(serve(&rows));
    s->load();
    // Loading makes these two host calls. Unloading adds two more, checked below after the first
    // two.
    EXPECT_EQ(f.host.calls, (QList<RecordingHost::Call>{{2, 1, 1}, {1, 1, 1}}));
    EXPECT_EQ(f.state.currentModule, 1);
    EXPECT_EQ(s->titlePanel()->text(), QStringLiteral("Catálogos - Herramientas"));
    EXPECT_EQ(s->statusPanel(1)->text(), QStringLiteral("Herramientas: 3"));
    EXPECT_EQ(s->filterSwitch()->text(), QStringLiteral("Activar filtro"));
    // conditions logs each condition the screen read with: a single empty entry means one read
    // without a filter.
    EXPECT_EQ(s->conditions, QStringList{QString()});
    EXPECT_EQ(currentKey(*s), QStringLiteral("T-1"));
    EXPECT_EQ(s->grid()->currentIndex().row(), 0);

    // Unloading empties the record set and sets the current module back to 0.
    s->unload();
    EXPECT_EQ(f.host.calls.mid(2), (QList<RecordingHost::Call>{{1, 2, 1}, {2, 2, 1}}));
    EXPECT_EQ(f.state.currentModule, 0);
    EXPECT_EQ(s->recordSet().recordCount(), 0);
}

TEST_F(ListScreenTest, FilterIsSavedAndRestoredPerDatabase)
{
    {
        auto s = f.screen(serve(&rows));
        s->load();
        // The first text is what the filter form keeps; the second is the condition the rows are
        // read with. Only T-3 is JGO.
        s->aplicaFiltroNuevo(QStringLiteral("Unidad es JGO"), QStringLiteral("UNIDAD = 'JGO'"));
        EXPECT_EQ(s->conditions.last(), QStringLiteral("UNIDAD = 'JGO'"));
        EXPECT_EQ(s->recordSet().recordCount(), 1);
        // Status panel 3 is the filter mark. It is visible while a filter is on, and the main
        // window's filter command is set to 1.
        EXPECT_TRUE(s->statusPanel(3)->isVisibleTo(s.get()));
        EXPECT_EQ(f.host.commandState(QStringLiteral("ID_MnuActivarfiltro")), 1);
        s->unload();
    }
    // Another database (another link key) has its own settings: no filter there.
    f.settings->setLinkKey(QStringLiteral("{BASE-B}"));
    {
        auto s = f.screen(serve(&rows));
        // Settings are kept per link key, so under {BASE-B} the screen starts unfiltered.
        s->load();
        EXPECT_FALSE(s->filterOn());
        EXPECT_EQ(s->conditions, QStringList{QString()});
        EXPECT_EQ(f.host.commandState(QStringLiteral("ID_MnuActivarfiltro")), 0);
        s->unload();
    }
    // The filter saved in the first block comes back under {BASE-A}, so the first block must have
    // run with that key.
    f.settings->setLinkKey(QStringLiteral("{BASE-A}"));
    auto s = f.screen(serve(&rows));
    s->load();
    EXPECT_TRUE(s->filterOn());
    EXPECT_EQ(s->filterFormState(), QStringLiteral("Unidad es JGO"));
    EXPECT_EQ(s->conditions, QStringList{QStringLiteral("UNIDAD = 'JGO'")}) << "read once, already filtered";
    EXPECT_TRUE(s->filterSwitch()->isChecked());

    // Switching the filter off through the screen's own switch reads every row again, and is kept.
    s->filterSwitch()->click();
    EXPECT_EQ(f.host.commandState(QStringLiteral("ID_MnuActivarfiltro")), 0);
    EXPECT_EQ(s->recordSet().recordCount(), 3);
    EXPECT_FALSE(s->statusPanel(3)->isVisibleTo(s.get()));
    s->unload();
    auto again = f.screen(serve(&rows));
    again->load();
    EXPECT_FALSE(again->filterOn());
    EXPECT_EQ(again->filterCondition(), QStringLiteral("UNIDAD = 'JGO'"))
        << "the condition stays for next time";
}

// A screen with two views (the tools, and the same rows by unit) keeps each view's grid, filter and sort
// apart, in the settings and on screen; switching back restores the first view as it was left.
TEST_F(ListScreenTest, EachViewKeepsItsOwnGridFilterAndSort)
{
    // A spec with two views over the same rows. Each settings key of the second view gets a '2'
    // appended, so the two views keep their filter and sort apart.
    ListScreen::Spec spec = TestListScreen::toolSpec();
    ListScreen::View tools;
    tools.caption = QStringLiteral("&Herramientas");
    tools.columns = spec.columns;
    tools.idField = QStringLiteral("ID_HERRAMIENTA");
    tools.reportKind = 1;
    ListScreen::View units = tools;
    units.caption = QStringLiteral("&Unidades");
    units.columns = {{QStringLiteral("UNIDAD"), QStringLiteral("Unidad")},
                     {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}};
    for (QString* key : {&units.filterOnKey, &units.filterFormKey, &units.filterSqlKey, &units.sortColumnKey,
                         &units.sortDirectionKey})
        *key += u'2';
    units.reportKind = 2;
    spec.views = {tools, units};

    auto s = f.screen(spec, serve(&rows));
    s->load();
    s->aplicaFiltroNuevo(QStringLiteral("x"), QStringLiteral("UNIDAD = 'JGO'"));
    // View 0 is left filtered to JGO and sorted by description descending, and is expected back
    // that way after the switch.
    s->ordenar(1, ListScreen::Descendente);

    s->cambiaVista(1);
    EXPECT_EQ(s->vista(), 1);
    EXPECT_EQ(s->spec().reportKind, 2);
    EXPECT_EQ(s->model().columnCount(), 2);
    // The units view shows UNIDAD first and starts sorted by column 0 ascending, so JGO leads;
    // sorting it descending puts PZA first.
    EXPECT_EQ(s->model().displayText(0, 0), QStringLiteral("JGO"));
    EXPECT_FALSE(s->filterOn()) << "the second view has no filter of its own";
    EXPECT_FALSE(s->filterSwitch()->isChecked());
    EXPECT_EQ(f.host.commandState(QStringLiteral("ID_MnuActivarfiltro")), 0);
    EXPECT_EQ(s->recordSet().recordCount(), 3);
    EXPECT_EQ(s->sortColumn(), 0);
    s->ordenar(0, ListScreen::Descendente);
    EXPECT_EQ(s->model().displayText(0, 0), QStringLiteral("PZA"));

    s->cambiaVista(0);
    EXPECT_EQ(s->spec().reportKind, 1);
    EXPECT_EQ(s->model().columnCount(), 3);
    EXPECT_TRUE(s->filterOn());
    // Back on view 0, its filter, its single row and its descending sort by column 1 are restored.
    EXPECT_EQ(f.host.commandState(QStringLiteral("ID_MnuActivarfiltro")), 1);
    EXPECT_EQ(s->recordSet().recordCount(), 1);
    EXPECT_EQ(s->sortColumn(), 1);
    EXPECT_EQ(s->sortDirection(), ListScreen::Descendente);
    s->cambiaVista(7); // no such view: nothing happens
    EXPECT_EQ(s->vista(), 0);
    s->unload();

    // A new screen opens on view 0 with its filter. View 1 still has its own descending sort on
    // units, so PZA leads and JGO is last of the three.
    auto again = f.screen(spec, serve(&rows));
    again->load();
    EXPECT_EQ(again->vista(), 0);
    EXPECT_TRUE(again->filterOn());
    again->cambiaVista(1);
    EXPECT_EQ(again->sortDirection(), ListScreen::Descendente) << "the second view's sort is kept too";
    EXPECT_EQ(again->model().displayText(0, 0), QStringLiteral("PZA"));
    EXPECT_EQ(again->model().displayText(2, 0), QStringLiteral("JGO"));
}

// Enter or a double click on a row opens it: to modify where the user may, else to look at it.
TEST_F(ListScreenTest, EnterOrADoubleClickOpensTheRow)
{
    auto s = f.screen(serve(&rows));
    s->load();
    // Enter runs command 1 while its button is enabled. With button 1 disabled, the double click
    // runs command 3 instead.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(s->grid(), &enter);
    s->button(1)->setEnabled(false);
    emit s->grid()->doubleClicked(s->model().index(1, 1));
    EXPECT_EQ(s->commandsRun, (QList<int>{1, 3}));
}

// An active filter says what it filters: its condition is on the filter mark and the filter command.
TEST_F(ListScreenTest, AnActiveFilterShowsItsCondition)
{
    auto s = f.screen(serve(&rows));
    s->load();
    s->aplicaFiltroNuevo(QStringLiteral("x"), QStringLiteral("UNIDAD = 'JGO'"));
    // The condition appears in the filter mark's tooltip and in the main window's filter command.
    // Turning the filter off takes it out of the mark again.
    EXPECT_TRUE(s->statusPanel(3)->toolTip().contains(QStringLiteral("UNIDAD = 'JGO'")));
    EXPECT_TRUE(f.host.availability.value(QStringLiteral("ID_MNUACTIVARFILTRO"))
                    .toolTip.contains(QStringLiteral("UNIDAD = 'JGO'")));
    s->filterSwitch()->click();
    EXPECT_FALSE(s->statusPanel(3)->toolTip().contains(QStringLiteral("JGO")));
}

// The automatic refresh leaves the grid where the user scrolled it, away from the current row.
TEST_F(ListScreenTest, AnAutomaticRefreshKeepsTheScrollPosition)
{
    // 200 rows so the grid can scroll. The keys are zero-padded (T-001 to T-200), so their text
    // order matches their number order.
    Rows many;
    for (int i = 1; i <= 200; ++i)
        many.append({i, QStringLiteral("T-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Herramienta"),
                     "PZA"});
    // An interval of 1 makes a single tick enough for the refresh to read again.
    f.state.general.TiempoRefreshData = 1;
    auto s = f.screen(serve(&many));
    s->resize(600, 300);
    s->show();
    s->load();
    QScrollBar* bar = s->grid()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 20);
    bar->setValue(bar->maximum() / 2); // the wheel: the first row stays current
    const int scrolled = bar->value();
    f.anotherWorkstationSaves();
    s->refreshTick();
    // The second read is the refresh. The current row stays T-001 and the scroll bar keeps the
    // value the test set.
    EXPECT_EQ(s->reads(), 2);
    EXPECT_EQ(currentKey(*s), QStringLiteral("T-001"));
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(ListScreenTest, WithoutSalvarFiltroAFilterAppliesButIsNotKept)
{
    // SalvarFiltro set to "0": the filter below applies on screen but is not written to the
    // settings.
    f.settings->write(4, QStringLiteral("SalvarFiltro"), QStringLiteral("0"), modCfgAplicacion::ScreenForm);
    {
        auto s = f.screen(serve(&rows));
        s->load();
        s->aplicaFiltroNuevo(QStringLiteral("x"), QStringLiteral("UNIDAD = 'PZA'"));
        // Two of the three tools are PZA.
        EXPECT_EQ(s->recordSet().recordCount(), 2);
        s->unload();
    }
    auto s = f.screen(serve(&rows));
    s->load();
    EXPECT_EQ(s->recordSet().recordCount(), 3);
    EXPECT_EQ(s->conditions, QStringList{QString()});
}

TEST_F(ListScreenTest, SortTextsCarryTheirTieBreaksAndAreKept)
{
    auto s = f.screen(serve(&rows));
    struct Case
    {
        int column, direction;
        QString text;
    };
    // Each sort adds tie-breaks in the same direction: description ties break on the key, and unit
    // ties break on description and then key. Direction 3 gives no sort text.
    const Case cases[] = {
        {0, 0, "CLAVE_HERRAMIENTA ASC"},
        {1, 1, "DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC"},
        {2, 0, "UNIDAD ASC, DESCRIPCION ASC, CLAVE_HERRAMIENTA ASC"},
        {1, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->sortTextFor(c.column, c.direction), c.text);

    s->load();
    s->ordenar(1, ListScreen::Descendente);
    // Descending by description puts Pinzas before Martillo and Desarmador, and the header shows
    // the arrow on column 1.
    EXPECT_EQ(s->recordSet().sort(), QStringLiteral("DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC"));
    EXPECT_EQ(s->model().displayText(0, 1), QStringLiteral("Pinzas"));
    EXPECT_EQ(s->grid()->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(s->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    s->unload();

    auto again = f.screen(serve(&rows));
    again->load();
    // The sort chosen before unload comes back on the next load.
    EXPECT_EQ(again->sortColumn(), 1);
    EXPECT_EQ(again->sortDirection(), ListScreen::Descendente);
    EXPECT_EQ(again->model().displayText(0, 1), QStringLiteral("Pinzas"));

    // A click on a heading sorts by it ascending; a second click turns it round.
    again->grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(again->recordSet().sort(), QStringLiteral("CLAVE_HERRAMIENTA ASC"));
    again->grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(again->recordSet().sort(), QStringLiteral("CLAVE_HERRAMIENTA DESC"));
}

// The heading's arrow tells the order the rows run in: up ascending, down descending, none unsorted.
TEST_F(ListScreenTest, TheSortArrowPointsUpAscendingAndDownDescending)
{
    auto s = f.screen(serve(&rows));
    s->load();
    // The grid's header must be an EncabezadoOrden for the arrow to be read.
    auto* heading = qobject_cast<EncabezadoOrden*>(s->grid()->horizontalHeader());
    ASSERT_NE(heading, nullptr);
    const struct
    {
        int direction;
        QStyleOptionHeader::SortIndicator column1, column0;
    } cases[] = {
        {ListScreen::Ascendente, QStyleOptionHeader::SortUp, QStyleOptionHeader::None},
        {ListScreen::Descendente, QStyleOptionHeader::SortDown, QStyleOptionHeader::None},
    };
    // For each direction only the sorted column shows an arrow, and column 0 shows none.
    for (const auto& c : cases) {
        s->ordenar(1, c.direction);
        EXPECT_EQ(heading->marcaMostrada(1), c.column1) << c.direction;
        EXPECT_EQ(heading->marcaMostrada(0), c.column0) << c.direction;
    }
}

// A screen's own first order is used until the user picks one, which is then kept.
TEST_F(ListScreenTest, TheScreensDefaultOrderHoldsUntilTheUserPicksOne)
{
    ListScreen::Spec spec = TestListScreen::toolSpec();
    // The screen's default is description descending, so Pinzas leads on the first load with row 0
    // current.
    spec.defaultSortColumn = 1;
    spec.defaultSortDirection = ListScreen::Descendente;
    auto s = f.screen(spec, serve(&rows));
    s->load();
    EXPECT_EQ(s->model().displayText(0, 1), QStringLiteral("Pinzas"));
    EXPECT_EQ(s->grid()->currentIndex().row(), 0);
    // The user's choice of key ascending is saved and overrides the default at the next load.
    s->ordenar(0, ListScreen::Ascendente);
    s->unload();

    auto again = f.screen(spec, serve(&rows));
    again->load();
    EXPECT_EQ(again->sortColumn(), 0);
    EXPECT_EQ(again->model().displayText(0, 0), QStringLiteral("T-1"));
}

TEST_F(ListScreenTest, RefreshCountdownKeepsTheCurrentRow)
{
    // With an interval of 3, the countdown stands at 2 right after the load.
    f.state.general.TiempoRefreshData = 3;
    auto s = f.screen(serve(&rows));
    s->load();
    EXPECT_TRUE(s->refreshRunning());
    EXPECT_EQ(s->countdown(), 2);
    s->grid()->setCurrentIndex(s->model().index(1, 0));
    EXPECT_EQ(currentKey(*s), QStringLiteral("T-2"));

    // T-0 is added at the front, so T-2 moves from row 1 to row 2 on the next read.
    rows.prepend({5, "T-0", "Arco", "PZA"}); // another workstation added a tool meanwhile
    f.anotherWorkstationSaves();
    s->refreshTick();
    // Two ticks only run the countdown down. The third reads again and resets the countdown to 2.
    s->refreshTick();
    EXPECT_EQ(s->reads(), 1) << "the countdown runs down first";
    s->refreshTick();
    EXPECT_EQ(s->reads(), 2);
    EXPECT_EQ(s->countdown(), 2);
    EXPECT_EQ(s->recordSet().recordCount(), 4);
    EXPECT_EQ(currentKey(*s), QStringLiteral("T-2")) << "the same tool, now on another row";
    // The grid's current row follows the record set's position, so it stays on the same tool.
    EXPECT_EQ(s->grid()->currentIndex().row(), s->recordSet().absolutePosition());

    // T-2 (id 20) disappears. With its row gone, the refresh falls back to the first row, which is
    // T-0.
    rows.removeIf([](const auto& r) { return std::get<0>(r) == 20; }); // and deleted it
    f.anotherWorkstationSaves();
    for (int i = 0; i < 3; ++i)
        s->refreshTick();
    EXPECT_EQ(currentKey(*s), QStringLiteral("T-0")) << "the row is gone: the first row";
}

TEST_F(ListScreenTest, RefreshIntervalZeroNeverRefreshesAndOneRefreshesEveryTick)
{
    // The fixture's default interval leaves the refresh stopped.
    auto never = f.screen(serve(&rows));
    never->load();
    EXPECT_FALSE(never->refreshRunning());
    never->unload();

    f.state.general.TiempoRefreshData = 1;
    auto each = f.screen(serve(&rows));
    each->load();
    EXPECT_TRUE(each->refreshRunning());
    for (int tick = 0; tick < 2; ++tick) {
        f.anotherWorkstationSaves();
        each->refreshTick();
    }
    // The load plus one read for each of the two ticks, since each tick follows a save.
    EXPECT_EQ(each->reads(), 3);
}

TEST_F(ListScreenTest, AnIdleListReadsNothingUntilTheDatabaseChanges)
{
    f.state.general.TiempoRefreshData = 1;
    auto s = f.screen(serve(&rows));
    s->load();
    // Fifty ticks with no change read nothing; only a change seen in the database makes a tick
    // read again.
    for (int tick = 0; tick < 50; ++tick)
        s->refreshTick();
    EXPECT_EQ(s->reads(), 1) << "nothing changed: nothing is read again";

    rows.prepend({5, "T-0", "Arco", "PZA"});
    f.anotherWorkstationSaves();
    s->refreshTick();
    EXPECT_EQ(s->reads(), 2);
    EXPECT_EQ(s->recordSet().recordCount(), 4);
    s->refreshTick();
    EXPECT_EQ(s->reads(), 2);

    // This workstation's own save counts too (an editor closing reloads at once; the tick need not).
    {
        // A committed write from this workstation counts as a change, so the next tick reads
        // again.
        Transaction save(*f.db);
        f.db->executeRaw(QStringLiteral("CREATE TABLE IF NOT EXISTS Propios (N INTEGER)"));
        save.commit();
    }
    s->refreshTick();
    EXPECT_EQ(s->reads(), 3);
}

TEST_F(ListScreenTest, AHandedCommandRunsOnceAfterTheCallerReturned)
{
    auto s = f.screen(serve(&rows));
    s->load();
    // gClickBotton only stores the command. It runs on the timer after control returns, so the
    // test waits up to 500 steps of 10 ms for it.
    s->gClickBotton(2);
    EXPECT_TRUE(s->commandsRun.isEmpty()) << "gClickBotton only records the command";
    EXPECT_EQ(s->pendingCommand(), 2);
    for (int i = 0; i < 500 && s->commandsRun.isEmpty(); ++i)
        QTest::qWait(10); // the timer's tick
    EXPECT_EQ(s->commandsRun, QList<int>{2});
    EXPECT_EQ(s->pendingCommand(), -1);

    // A command whose button is disabled does nothing, as a click on it would.
    rows.clear();
    s->gRefreshData();
    ASSERT_FALSE(s->button(1)->isEnabled());
    s->gClickBotton(1);
    s->runPendingCommand();
    EXPECT_EQ(s->commandsRun, QList<int>{2});
}

TEST_F(ListScreenTest, ButtonStatesFollowRowsAndReachTheMainWindow)
{
    // As administrator, with rows present, all seven buttons are enabled.
    f.state.isAdministrator = true;
    auto s = f.screen(serve(&rows));
    s->load();
    for (int code : {0, 1, 2, 3, 4, 5, 6})
        EXPECT_TRUE(s->button(code)->isEnabled()) << code;
    EXPECT_TRUE(f.host.availability[QStringLiteral("ID_MNUMODIFICAR")].enabled);

    // With no rows, only add (command 0) stays enabled. The main window's modify command is
    // disabled and its tooltip reads "Comando 1".
    rows.clear();
    s->gRefreshData();
    EXPECT_EQ(s->statusPanel(1)->text(), QStringLiteral("Herramientas: 0"));
    EXPECT_TRUE(s->button(0)->isEnabled());
    for (int code : {1, 2, 3, 4, 5, 6})
        EXPECT_FALSE(s->button(code)->isEnabled()) << code;
    EXPECT_FALSE(f.host.availability[QStringLiteral("ID_MNUMODIFICAR")].enabled);
    EXPECT_EQ(f.host.availability[QStringLiteral("ID_MNUMODIFICAR")].toolTip, QStringLiteral("Comando 1"));
}

TEST_F(ListScreenTest, AFailedLoadIsReportedAndLeavesTheGridEmpty)
{
    bool fail = false;
    // The first read succeeds, and every read after fail is set throws.
    auto s = f.screen([&](const QString& c) {
        if (fail) throw ServiceError(QStringLiteral("La base de datos no responde"));
        return serve(&rows)(c);
    });
    s->load();
    fail = true;
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("no responde"));
    s->gRefreshData();
    // The failure is shown once in a message. The grid is emptied, the busy indicator is back to
    // depth 0, and status panel 2 is cleared.
    EXPECT_EQ(s->recordSet().recordCount(), 0);
    EXPECT_EQ(s->model().rowCount(), 0);
    EXPECT_EQ(f.ui.busyDepth(), 0);
    EXPECT_TRUE(s->statusPanel(2)->text().isEmpty());
}

TEST_F(ListScreenTest, AnUnreachableServerIsToldOnceThenShownInTheStatusBar)
{
    bool down = false;
    // Error 2002 carries "servidor" as its argument, and the expected message is matched on that
    // text.
    auto s = f.screen([&](const QString& c) {
        if (down)
            throw ServiceError(2002, {QStringLiteral("servidor")}, QStringLiteral("Connection refused"));
        return serve(&rows)(c);
    });
    s->load();
    down = true;
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("servidor"));
    for (int tick = 0; tick < 3; ++tick)
        s->gRefreshData();
    // Three failed refreshes raise one message box, and the main window's status bar then says
    // "sin conexión".
    EXPECT_EQ(f.ui.messageTexts().size(), 1) << "one box, not one per refresh";
    EXPECT_EQ(f.host.status, QStringLiteral("sin conexión"));

    down = false;
    s->gRefreshData();
    // A successful read clears the status and reloads the three rows. A later loss is shown in a
    // box again.
    EXPECT_TRUE(f.host.status.isEmpty()) << "back: the status bar is cleared";
    EXPECT_EQ(s->recordSet().recordCount(), 3);

    down = true; // lost again later: told again
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("servidor"));
    s->gRefreshData();
    EXPECT_EQ(f.ui.messageTexts().size(), 2);
}

TEST_F(ListScreenTest, ASavedSortTheRowsNoLongerHaveIsDroppedNotFatal)
{
    // OrdenPor 2 is the unit column, whose sort text starts with UNIDAD. The rows served below
    // have only ID_HERRAMIENTA and CLAVE_HERRAMIENTA, so the saved sort cannot apply. Ok answers
    // the message shown for it.
    f.settings->write(1, QStringLiteral("OrdenPor"), QStringLiteral("2"), modCfgAplicacion::ScreenForm);
    auto s = f.screen([](const QString&) {
        RecordSet set({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                       {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20}});
        set.appendRow({Value(qint64(1)), "T-1"});
        return set;
    });
    f.ui.answerMessage(MsgButton::Ok);
    s->load();
    EXPECT_EQ(s->recordSet().recordCount(), 1);
    // The load still brings the row in, with no sort applied.
    EXPECT_TRUE(s->recordSet().sort().isEmpty());
}

} // namespace

TEST_F(ListScreenTest, ColumnsAreFittedOnceToTheirTextWithinBoundsAndAUsersWidthIsKept)
{
    // A 300-character description checks the upper bound: column 1 must stay within 360 and still
    // be wider than the key column.
    rows = {{10, "T-1", QString(300, u'M'), "PZA"}, {20, "T-2", "Desarmador", "PZA"}};
    auto s = f.screen(serve(&rows));
    s->load();
    QHeaderView* header = s->grid()->horizontalHeader();
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0)) << "never narrower than its heading";
    EXPECT_LE(header->sectionSize(1), 360) << "a long description does not push the others away";
    EXPECT_GT(header->sectionSize(1), header->sectionSize(0));

    // After the user sets a width of 211, a refresh leaves it as it is instead of fitting the
    // column again.
    header->resizeSection(0, 211);
    s->gRefreshData();
    EXPECT_EQ(header->sectionSize(0), 211) << "a width the user chose survives a refresh";
}

// The widths the user chose are there again the next time the screen opens on this workstation.
TEST_F(ListScreenTest, ColumnWidthsAreKeptForTheNextOpening)
{
    {
        auto s = f.screen(serve(&rows));
        s->load();
        // A width of 187 set before unload is there again at the next load.
        s->grid()->horizontalHeader()->resizeSection(0, 187);
        s->unload();
    }
    auto again = f.screen(serve(&rows));
    again->load();
    EXPECT_EQ(again->grid()->horizontalHeader()->sectionSize(0), 187);
}
