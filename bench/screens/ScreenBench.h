#pragma once
// ScreenBench: a list screen of the program against a bare QTableView over a plain model holding the same
// rows, step by step, on a crib file that is already built (bench/screens/run.sh names it).
//
// A case is one list screen: how to open it, the rows its service reads, what to sort and filter, and
// the best single statement that gives the same rows (and the same rows filtered), read through the C
// API into a plain model. Each step is timed in turns, ours then the reference, and the medians printed:
//   first_rows  the screen created, loaded, shown and painted   | statement read into the model, painted
//   sort        a column sorted by its heading, painted         | std::sort of the rows, painted
//   filter      a filter applied, painted                       | the filtered statement, painted
//   scroll_end  Ctrl+End on the grid, painted                   | Ctrl+End on the view, painted
//   lines       (cases with lines) a row chosen, its lines read and put in their grid | a bare view's row
//               moved as far, the service read, and a bare view given the lines
// as "TIME screen_<case>_<step>" and "RATIO screen_<case>_<step>" lines. Memory: the heap the open
// screen holds against the heap of its record set alone ("RATIO screen_<case>_memory"). Growth: the
// case's rows read on a second, larger crib against the first ("RATIO screen_<case>_growth").
//
// Adding a screen is one entry in ScreenCases.cpp.

#include "RecordSet.h"

#include <QString>
#include <functional>
#include <memory>

class Database;
class ListScreen;
class QWidget;
struct sqlite3;
struct ScreenContext;

struct ScreenCase
{
    QString name; // the <case> of the output lines
    std::function<std::unique_ptr<ListScreen>(const ScreenContext&)> open;
    std::function<RecordSet(Database&)> rows; // what the screen's load reads, as its service gives it
    int sortColumn = 1;                       // grid column sorted (descending) by the sort step
    QString filter;                           // condition applied by the filter step
    // The same rows through the C API, with the grid's columns in the grid's order: unfiltered and
    // filtered. The reference's sort orders its rows by column `sortColumn`, ties broken by column 0.
    const char* referenceSql = nullptr;
    const char* referenceFilteredSql = nullptr;
    // A screen that reads lines for the row under the cursor (the kardex) also times choosing the row
    // that `linesRowSql` names by its id (the busiest tool) against bare views doing the same with `lines`,
    // the service read of those lines ("screen_<case>_lines"; the read alone as "..._lines_query").
    const char* linesRowSql = nullptr;
    std::function<RecordSet(Database&, qint64)> lines;
};

// The table of cases, in the order they run.
const QList<ScreenCase>& screenCases();

// --- what a case of its own (a dialog rather than a list) uses ---
constexpr int BenchWidth = 1200;
constexpr int BenchHeight = 700;
// One step: each side gets its untimed preparation, then its timed work; the two run in turns so that
// both meet the same load of a shared machine. Printed as screen_<case>_<name>.
struct BenchStep
{
    const char* name;
    std::function<void(int)> prepareOurs, ours, prepareReference, reference;
};
void runBenchStep(const QString& caseName, const BenchStep& step, int repeats);
// What the user sees once the event loop has run: pending layouts done and the widget painted.
void benchPaint(QWidget& widget);
// The returns screen (case "devoluciones", ReturnsBench.cpp): the busiest employee's units.
void runReturnsCase(const ScreenContext& context, Database& db, sqlite3* reference, int repeats);

struct ScreenBenchOptions
{
    QString crib;       // the crib the steps run on
    QString growthCrib; // a larger crib for the growth line; empty for none
    QStringList only;   // case names to run; empty for all
    int repeats = 7;
    QString password; // the cribs' key (TOOLCRIB_DB_PASSWORD); empty for plain files
    int cacheKb = 0;  // the program's page cache, in KB, when set (PRAGMA cache_size); 0 leaves it
};

// Runs the chosen cases and prints their lines; returns the process exit code.
int runScreenBench(const ScreenBenchOptions& options);
