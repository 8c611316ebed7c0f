// Record set work over 100 000 generated tools, each measured against its reference: a hand-written loop
// over a std::vector of plain structs holding the same values, doing the same work the way one would
// write it by hand (Qt's own case-insensitive text functions, upper-cased sort keys).
//
//   sort    "DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC" (texts folded, stable)
//   filter  "DESCRIPCION LIKE '%ab%' AND COSTO > 100"
//   find    "CLAVE_HERRAMIENTA = '<key of the last row>'" from the first row
//
// Prints Google Benchmark's table, then "RATIO recordset_<work> <ours ÷ reference>" and
// "TIME recordset_<work> <ms>" for each.

#include "RecordSet.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <set>

namespace {

constexpr int Rows = 100000;

struct Tool
{
    qint64 id;
    QString key;
    QString description;
    qint64 costRaw; // ten-thousandths
    QDate date;
    bool serial;
};

const std::vector<Tool>& tools()
{
    // The data is built once, on the first call. The seed is fixed, so every run sees the same 100
    // 000 tools.
    static const std::vector<Tool> data = [] {
        // The accented and upper-case words make case folding matter in the sort, filter and find.
        static const char16_t* const words[] = {
            u"Martillo",       u"Llave",   u"Cable",    u"Tabla",   u"Ñandú",   u"Pinza",
            u"Destornillador", u"Sierra",  u"Cabezal",  u"Broca",   u"Lámpara", u"Escalera",
            u"Abrazadera",     u"Cincel",  u"Nivel",    u"Taladro", u"Compás",  u"Grúa",
            u"Soldadora",      u"Esmeril", u"de acero", u"grande",  u"chica",   u"ÁNGULO"};
        std::mt19937 random(20240611);
        std::vector<int> keys(Rows);
        std::iota(keys.begin(), keys.end(), 0);
        // Shuffling 0..Rows−1 keeps the keys unique but out of id order, so sorting by key does
        // real work.
        std::shuffle(keys.begin(), keys.end(), random);
        std::vector<Tool> out;
        out.reserve(Rows);
        for (int i = 0; i < Rows; ++i) {
            QString description;
            // Each description has two or three words and then a number from 0 to 999, such as
            // "Sierra grande 417".
            const int count = 2 + int(random() % 2);
            for (int w = 0; w < count; ++w) {
                if (w) description += u' ';
                description += QString::fromUtf16(words[random() % std::size(words)]);
            }
            description += QStringLiteral(" %1").arg(random() % 1000);
            // Keys are K- plus six zero-padded digits. Cost runs from 0 to 4 999 999 raw, the date
            // falls up to 1999 days after 2020-01-01, and serial comes from one random bit.
            out.push_back({i + 1, QStringLiteral("K-%1").arg(keys[size_t(i)], 6, 10, QChar(u'0')),
                           description, qint64(random() % 5000000),
                           QDate(2020, 1, 1).addDays(random() % 2000), random() % 2 == 0});
        }
        return out;
    }();
    return data;
}

const RecordSet& toolSet()
{
    // Built once from tools() in the same order, so row n of the set holds tools()[n].
    static const RecordSet set = [] {
        RecordSet s({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                     {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                     {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                     {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
                     {QStringLiteral("FECHA"), ColumnType::Date, 0},
                     {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
        s.reserve(Rows);
        for (const Tool& t : tools())
            s.appendRow({t.id, t.key, t.description, Decimal4::fromRaw(t.costRaw), t.date, t.serial});
        return s;
    }();
    return set;
}

// --- sort ---------------------------------------------------------------------------------------

void recordsetSort(benchmark::State& state)
{
    // Each benchmark works on a local RecordSet built from the shared one, so setSort and
    // setFilter act on that local object.
    RecordSet set = toolSet();
    for (auto _ : state) {
        // The sort is set again on every iteration. moveFirst and value(0) read the result so that
        // the work is used.
        set.setSort(QStringLiteral("DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC"));
        set.moveFirst();
        benchmark::DoNotOptimize(set.value(0));
    }
}

void referenceSort(benchmark::State& state)
{
    const std::vector<Tool>& data = tools();
    for (auto _ : state) {
        // Upper-casing happens inside the loop, so its cost is timed together with the sort.
        std::vector<QString> description(data.size()), key(data.size());
        for (size_t i = 0; i < data.size(); ++i) {
            description[i] = data[i].description.toUpper();
            key[i] = data[i].key.toUpper();
        }
        std::vector<int> order(data.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts descending on both keys: a row goes first when its upper-cased description
        // compares greater, and equal descriptions are ordered by key.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = description[size_t(a)].compare(description[size_t(b)]);
            if (c != 0) return c > 0;
            return key[size_t(a)].compare(key[size_t(b)]) > 0;
        });
        benchmark::DoNotOptimize(order.front());
    }
}

// --- filter -------------------------------------------------------------------------------------

void recordsetFilter(benchmark::State& state)
{
    RecordSet set = toolSet();
    int count = 0;
    for (auto _ : state) {
        set.setFilter(QStringLiteral("DESCRIPCION LIKE '%ab%' AND COSTO > 100"));
        count = set.recordCount();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = count;
}

void referenceFilter(benchmark::State& state)
{
    const std::vector<Tool>& data = tools();
    size_t count = 0;
    for (auto _ : state) {
        std::vector<int> shown;
        shown.reserve(data.size());
        for (size_t i = 0; i < data.size(); ++i) {
            const Tool& t = data[i];
            // Compares COSTO > 100 in raw units, as 100 × Decimal4::Scale against costRaw.
            if (t.description.contains(u"ab", Qt::CaseInsensitive) && t.costRaw > 100 * Decimal4::Scale)
                shown.push_back(int(i));
        }
        count = shown.size();
        benchmark::DoNotOptimize(shown.data());
    }
    // The rows counter shows in the table whether both sides kept the same number of tools.
    state.counters["rows"] = double(count);
}

// --- find ---------------------------------------------------------------------------------------

const QString& lastKey()
{
    static const QString key = tools().back().key;
    return key;
}

void recordsetFind(benchmark::State& state)
{
    RecordSet set = toolSet();
    // The key is lower-cased while the stored keys begin with K, so matching needs a
    // case-insensitive comparison. A hit has to land on position Rows−1.
    const QString condition = QStringLiteral("CLAVE_HERRAMIENTA = '%1'").arg(lastKey().toLower());
    for (auto _ : state) {
        // Each search starts again at the first row, so every iteration walks to the last row.
        set.moveFirst();
        const bool found = set.find(condition);
        benchmark::DoNotOptimize(found);
        if (!found || set.absolutePosition() != Rows - 1) state.SkipWithError("not found");
    }
}

void referenceFind(benchmark::State& state)
{
    const std::vector<Tool>& data = tools();
    const QString target = lastKey().toLower();
    for (auto _ : state) {
        // Scans from the front with Qt's case-insensitive compare, reaching the last element,
        // which is the only one with this key.
        const auto it = std::find_if(data.begin(), data.end(), [&](const Tool& t) {
            return t.key.compare(target, Qt::CaseInsensitive) == 0;
        });
        benchmark::DoNotOptimize(it);
        if (it == data.end()) state.SkipWithError("not found");
    }
}

// Google Benchmark's table without colours, keeping each benchmark's time in milliseconds: the median
// when repetitions are asked for, otherwise the single run.
class Capture : public benchmark::ConsoleReporter
{
public:
    // The reporter prints the tabular output without the colour option.
    Capture() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A failed run leaves no entry, so main skips its pair.
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            // A median aggregate overwrites the time and marks the name, after which plain runs of
            // that name are ignored. Times are in milliseconds because each benchmark is
            // registered with that unit.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                milliseconds[name] = run.GetAdjustedRealTime();
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
                milliseconds[name] = run.GetAdjustedRealTime();
            }
        }
        // The table itself is still printed by the base reporter.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv)
{
    // Each pair holds the library's benchmark first and its reference second; the first name is
    // the one printed in RATIO and TIME.
    const std::pair<const char*, void (*)(benchmark::State&)> pairs[][2] = {
        {{"recordset_sort", recordsetSort}, {"reference_sort", referenceSort}},
        {{"recordset_filter", recordsetFilter}, {"reference_filter", referenceFilter}},
        {{"recordset_find", recordsetFind}, {"reference_find", referenceFind}},
    };
    // Building the data here keeps the one-time generation out of the first benchmark's timing.
    tools();
    toolSet();
    for (const auto& pair : pairs) {
        for (const auto& [name, function] : pair)
            benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
    }
    // Reads Google Benchmark's own flags, such as repetitions or a filter, from the command line.
    benchmark::Initialize(&argc, argv);
    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    for (const auto& pair : pairs) {
        const auto ours = capture.milliseconds.find(pair[0].first);
        const auto reference = capture.milliseconds.find(pair[1].first);
        // A pair is left out when either side failed or was filtered out.
        if (ours == capture.milliseconds.end() || reference == capture.milliseconds.end()) continue;
        // A ratio above 1 means the record set took longer; for example, 30 ms against 20 ms
        // prints 1.50.
        std::printf("RATIO %s %.2f\n", pair[0].first, ours->second / reference->second);
        std::printf("TIME %s %.2f\n", pair[0].first, ours->second);
    }
    benchmark::Shutdown();
    return 0;
}
