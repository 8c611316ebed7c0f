// The tool catalogue's lists against the same statements read straight through each back end's C API:
// ObtenHerramientas (the list, joined with units and classifications) and ObtenHerramientasExistencia
// (the document editors' drop-down), over 50 000 tools, on a database built by the migrations. The
// reference prepares the statement the service runs, steps it and copies every column into a vector of
// plain structs. Prints RATIO catalog_herramientas_<backend>, RATIO catalog_existencia_<backend> and TIME
// lines.
#include "BenchTiming.h"
#include "Database.h"
#include "RecordSet.h"
#include "SchemaMigrator.h"
#include "TextFold.h"
#include "clsSrvHerramientas.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Fifty thousand tools go in 500 statements of RowsPerInsert rows. Both the service list and the
// reference read every one of them, and report prints both row counts side by side, so a
// difference shows at once.
constexpr int Tools = 50000;
constexpr int Units = 40;
constexpr int Classifications = 30;
// An odd count lets median return a real measurement: with 11 times, times.size() / 2 = 5 picks
// the sixth smallest.
constexpr int Repeats = 11;
// Each row binds nine values, so 100 rows bind 900. Above 111 rows a statement would pass the 999
// named here.
constexpr int RowsPerInsert = 100; // SQLite 3.15 binds at most 999 values per statement

// The statements the service runs (ObtenHerramientas with an empty filter, ObtenHerramientasExistencia 0).
const char* const ListSql =
    "SELECT CatHerramientas.ID_HERRAMIENTA, CatHerramientas.CLAVE_HERRAMIENTA, CatHerramientas.DESCRIPCION,"
    " CatUnidades.DESCRIPCION, CatClasificaciones.DESCRIPCION, CatHerramientas.ID_IMAGEN, "
    "CatHerramientas.SERIE,"
    " CatHerramientas.LOCALIZACION FROM CatHerramientas"
    " LEFT JOIN CatUnidades ON CatUnidades.ID_UNIDADES = CatHerramientas.ID_UNIDAD"
    " LEFT JOIN CatClasificaciones ON CatClasificaciones.ID_CLASIFICACIONES = "
    "CatHerramientas.ID_CLASIFICACION"
    " ORDER BY tc_fold(CatHerramientas.CLAVE_HERRAMIENTA)";
// The column order differs from ListSql. The raw readers pick columns by position, so any change
// to either select list must be matched in the index arguments of the matching rawSqlite and
// rawPostgres function.
const char* const StockSql =
    "SELECT CatHerramientas.ID_HERRAMIENTA, CatHerramientas.CLAVE_HERRAMIENTA, CatHerramientas.DESCRIPCION,"
    " CatHerramientas.EXISTENCIAS_ALMACEN, CatUnidades.DESCRIPCION, CatHerramientas.SERIE,"
    " CatHerramientas.ID_IMAGEN FROM CatHerramientas"
    " LEFT JOIN CatUnidades ON CatUnidades.ID_UNIDADES = CatHerramientas.ID_UNIDAD"
    " ORDER BY tc_fold(CatHerramientas.CLAVE_HERRAMIENTA)";

// The fields are filled by brace initialisation in field order, not column order. LOCALIZACION
// (column 7) sits before ID_IMAGEN (5) and SERIE (6), and the raw readers pass the columns in that
// order.
struct ListRow
{
    long long id;
    std::string key, description;
    std::optional<std::string> unit, classification, location;
    std::optional<long long> image;
    bool serial;
};

// Filled by brace initialisation in this field order by rawSqliteStock and rawPostgresStock, which
// follows StockSql's columns one to one.
struct StockRow
{
    long long id;
    std::string key, description;
    long long stock; // ten-thousandths
    std::optional<std::string> unit;
    bool serial;
    std::optional<long long> image;
};

using BenchTiming::elapsedMs;
using BenchTiming::median;

// Medians of the two, run in turn so that both meet the same load of a shared machine.
std::pair<double, double> medianPairMs(const std::function<void()>& ours,
                                       const std::function<void()>& reference)
{
    // Both runs are taken in the same loop pass, so slow moments of the machine fall on both
    // series alike.
    std::vector<double> a, b;
    for (int i = 0; i < Repeats; ++i) {
        a.push_back(elapsedMs(ours));
        b.push_back(elapsedMs(reference));
    }
    // Each side's median comes from its own 11 times, so the ratio printed later compares two
    // middle values, not two averages.
    return {median(a), median(b)};
}

// Units, classifications and tools; some tools without unit or classification, a tenth with serial
// numbers, a fifth with a picture, keys in mixed case.
void fill(Database& db)
{
    // The tables must exist as the migrations build them before any insert; the service queries
    // run against that same schema.
    SchemaMigrator::upgrade(db, QStringLiteral("main"));
    // All seed inserts share one transaction, committed after the last tool row, instead of
    // committing each statement alone.
    Transaction tx(db);
    for (int i = 1; i <= Units; ++i)
        db.execute(QStringLiteral("INSERT INTO CatUnidades (DESCRIPCION) VALUES (?)"),
                   {QStringLiteral("Unidad %1").arg(i)});
    for (int i = 1; i <= Classifications; ++i)
        db.execute(QStringLiteral("INSERT INTO CatClasificaciones (DESCRIPCION) VALUES (?)"),
                   {QStringLiteral("Clasificación %1").arg(i)});
    // The counts are taken after the inserts, so they include any rows the migrations seeded. i %
    // units + 1 then ranges over 1..units; with 40 units, i = 123 gives 4.
    const qint64 units =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CatUnidades"), {}, ColumnType::Integer).toInt64();
    const qint64 classes =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CatClasificaciones"), {}, ColumnType::Integer)
            .toInt64();
    // Nine placeholders, one for each column in the INSERT list below, in the same order as the
    // params pushed per row.
    QString rowMarks = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int first = 1; first <= Tools; first += RowsPerInsert) {
        // The last block is clamped to Tools: first = 49 901 gives last = min(50 000, 50 000) = 50
        // 000. Since 50 000 is a multiple of 100, every block is full.
        const int last = std::min(Tools, first + RowsPerInsert - 1);
        QStringList marks;
        QList<Value> params;
        for (int i = first; i <= last; ++i) {
            marks << rowMarks;
            // Odd i gets an upper-case prefix and even i a lower-case one, zero-padded to six
            // digits (i = 7 gives HT-000007). The tc_fold ordering therefore sees mixed case. Then
            // come: a unit (NULL every 50th), a classification (NULL every 45th), a picture (every
            // 5th), serial (every 10th), a location (NULL every 3rd), and two stock amounts.
            params << (i % 2 ? QStringLiteral("HT-%1").arg(i, 6, 10, QLatin1Char('0'))
                             : QStringLiteral("ht-%1").arg(i, 6, 10, QLatin1Char('0')))
                   << QStringLiteral("Llave española combinada de %1 mm, cromo-vanadio, pieza %2")
                          .arg(i % 40 + 6)
                          .arg(i)
                   << (i % 50 == 0 ? Value() : Value(qint64(i % units + 1)))
                   << (i % 45 == 0 ? Value() : Value(qint64(i % classes + 1)))
                   << (i % 5 == 0 ? Value(qint64(i % 900 + 1)) : Value()) << Value(i % 10 == 0)
                   << (i % 3 == 0 ? Value()
                                  : Value(QStringLiteral("Anaquel %1, nivel %2").arg(i % 60).arg(i % 4)))
                   << Value(Decimal4::fromInt(i % 17)) << Value(Decimal4::fromInt(i % 3));
        }
        // One INSERT per block: the fixed column list plus the block's row marks joined by commas.
        db.execute(
            QStringLiteral(
                "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION, ID_UNIDAD, ID_CLASIFICACION, "
                "ID_IMAGEN, SERIE, LOCALIZACION, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO) VALUES ") +
                marks.join(u", "),
            params);
    }
    tx.commit();
    // ANALYZE runs after the commit, so the planner statistics cover all rows before any timing
    // starts.
    for (const char* table : {"CatUnidades", "CatClasificaciones", "CatHerramientas"})
        db.executeRaw(QStringLiteral("ANALYZE ") + QLatin1String(table));
}

// --- SQLite reference ---

void sqliteFold(sqlite3_context* context, int, sqlite3_value** args)
{
    // A NULL argument returns NULL without calling foldText.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The byte length comes from sqlite3_value_bytes, so the UTF-8 text is decoded by length
    // rather than by scanning for a terminator.
    const QByteArray folded =
        foldText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[0])),
                                   sqlite3_value_bytes(args[0])))
            .toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `folded` is destroyed
    // when the function returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// Used directly only for the key and description columns; nullable columns go through
// optionalText, which checks the type first.
std::string text(sqlite3_stmt* s, int c)
{
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                       size_t(sqlite3_column_bytes(s, c)));
}
std::optional<std::string> optionalText(sqlite3_stmt* s, int c)
{
    // The type is checked before reading, since sqlite3_column_text yields a null pointer for a
    // NULL value.
    if (sqlite3_column_type(s, c) == SQLITE_NULL) return std::nullopt;
    return text(s, c);
}
std::optional<long long> optionalInt(sqlite3_stmt* s, int c)
{
    if (sqlite3_column_type(s, c) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(s, c);
}

std::vector<ListRow> rawSqliteList(sqlite3* db)
{
    std::vector<ListRow> out;
    sqlite3_stmt* s = nullptr;
    // A length of -1 lets SQLite read the statement up to its terminating NUL.
    sqlite3_prepare_v2(db, ListSql, -1, &s, nullptr);
    // Column 7 is passed before columns 5 and 6 to follow ListRow's field order. SERIE becomes a
    // bool by comparing its integer with zero.
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(s, 0), text(s, 1), text(s, 2), optionalText(s, 3),
                       optionalText(s, 4), optionalText(s, 7), optionalInt(s, 5),
                       sqlite3_column_int64(s, 6) != 0});
    // The statement is prepared and finalized inside each call, so every timed run pays for both.
    sqlite3_finalize(s);
    return out;
}

std::vector<StockRow> rawSqliteStock(sqlite3* db)
{
    std::vector<StockRow> out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, StockSql, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(s, 0), text(s, 1), text(s, 2), sqlite3_column_int64(s, 3),
                       optionalText(s, 4), sqlite3_column_int64(s, 5) != 0, optionalInt(s, 6)});
    sqlite3_finalize(s);
    return out;
}

// --- PostgreSQL reference ---

std::string postgresSql(const char* sql)
{
    // The collation is appended after the trailing ORDER BY expression, so PostgreSQL compares the
    // folded keys bytewise. Otherwise the database's own collation could order rows differently
    // from SQLite's default binary comparison.
    return std::string(sql) + " COLLATE \"C\"";
}

// Results are requested in text format, so PQgetlength gives the byte length of the value's text.
std::optional<std::string> optionalText(PGresult* r, int row, int c)
{
    if (PQgetisnull(r, row, c)) return std::nullopt;
    return std::string(PQgetvalue(r, row, c), size_t(PQgetlength(r, row, c)));
}
std::optional<long long> optionalInt(PGresult* r, int row, int c)
{
    if (PQgetisnull(r, row, c)) return std::nullopt;
    // Numbers arrive as decimal text (result format 0), hence strtoll with base 10.
    return std::strtoll(PQgetvalue(r, row, c), nullptr, 10);
}

std::vector<ListRow> rawPostgresList(PGconn* conn)
{
    std::vector<ListRow> out;
    // PQexecParams with no parameters sends the statement once. The whole result set is held in
    // memory before the copy loop runs, unlike SQLite's step-by-step reading.
    PGresult* r = PQexecParams(conn, postgresSql(ListSql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const int n = PQntuples(r);
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({std::strtoll(PQgetvalue(r, i, 0), nullptr, 10), *optionalText(r, i, 1),
                       *optionalText(r, i, 2), optionalText(r, i, 3), optionalText(r, i, 4),
                       optionalText(r, i, 7), optionalInt(r, i, 5),
                       std::strtoll(PQgetvalue(r, i, 6), nullptr, 10) != 0});
    PQclear(r);
    return out;
}

std::vector<StockRow> rawPostgresStock(PGconn* conn)
{
    std::vector<StockRow> out;
    PGresult* r = PQexecParams(conn, postgresSql(StockSql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const int n = PQntuples(r);
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back({std::strtoll(PQgetvalue(r, i, 0), nullptr, 10), *optionalText(r, i, 1),
                       *optionalText(r, i, 2), std::strtoll(PQgetvalue(r, i, 3), nullptr, 10),
                       optionalText(r, i, 4), std::strtoll(PQgetvalue(r, i, 5), nullptr, 10) != 0,
                       optionalInt(r, i, 6)});
    PQclear(r);
    return out;
}

// --- runs ---

void report(const char* what, const char* backend, double ours, double reference, int oursRows,
            size_t referenceRows)
{
    // The rows on both sides are printed so a result-size difference is visible next to the times.
    std::printf("%s %s: service %.1f ms, C API %.1f ms, %d / %zu rows\n", what, backend, ours, reference,
                oursRows, referenceRows);
    std::printf("TIME catalog_%s_%s %.1f\n", what, backend, ours);
    std::printf("TIME catalog_%s_%s_reference %.1f\n", what, backend, reference);
    // A ratio above 1 means the service is slower than the reference. For example, 120 ms against
    // 80 ms prints 1.50.
    std::printf("RATIO catalog_%s_%s %.2f\n", what, backend, ours / reference);
}

template <typename RawList, typename RawStock>
void measure(Database& db, const char* backend, RawList&& rawList, RawStock&& rawStock)
{
    // `tools` serves only the filtered run. The two timed lambdas build a fresh clsSrvHerramientas
    // on every repeat, so its construction counts in the service time.
    clsSrvHerramientas tools(db);
    int rows = 0;
    size_t rawRows = 0;
    // The lambdas capture rows and rawRows by reference, so after medianPairMs they hold the
    // counts of the last repeat, which report prints.
    auto [ours, reference] =
        medianPairMs([&] { rows = clsSrvHerramientas(db).ObtenHerramientas(QString(), 0).recordCount(); },
                     [&] { rawRows = rawList().size(); });
    report("herramientas", backend, ours, reference, rows, rawRows);
    // std::tie reuses the names bound by the structured binding above for the second pair of
    // medians.
    std::tie(ours, reference) =
        medianPairMs([&] { rows = clsSrvHerramientas(db).ObtenHerramientasExistencia(0).recordCount(); },
                     [&] { rawRows = rawStock().size(); });
    report("existencia", backend, ours, reference, rows, rawRows);
    // A filtered list, for the record: the filter builder's table.field on the unit.
    std::vector<double> times;
    for (int i = 0; i < Repeats; ++i)
        times.push_back(elapsedMs([&] {
            // The filter is SQL text handed to the service as is; it uses the service's
            // table.field form on the unit description.
            rows = tools.ObtenHerramientas(QStringLiteral("CatUnidades.DESCRIPCION = 'Unidad 7'"), 1)
                       .recordCount();
        }));
    const double filtered = median(times);
    std::printf("TIME catalog_herramientas_filtro_%s %.1f (%d rows)\n", backend, filtered, rows);
}

std::optional<ConnectionInfo> postgresFromEnvironment()
{
    // main runs the PostgreSQL part only when this yields a connection; the same environment
    // variable is read again later for the raw libpq connection.
    return ConnectionInfo::fromConnectionLine(qEnvironmentVariable("TOOLCRIB_TEST_PG"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    // QTemporaryDir removes the folder, and catalog.db with it, when `dir` is destroyed at the end
    // of main.
    QTemporaryDir dir;
    ConnectionInfo file;
    file.dataSource = dir.filePath(QStringLiteral("catalog.db"));
    {
        auto db = Database::open(file);
        fill(*db);
        sqlite3* raw = nullptr;
        // A second, read-only connection serves the reference. tc_fold must be registered on it,
        // because ListSql and StockSql call it and would not prepare without it.
        sqlite3_open_v2(file.dataSource.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_create_function(raw, "tc_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteFold,
                                nullptr, nullptr);
        measure(
            *db, "sqlite", [&] { return rawSqliteList(raw); }, [&] { return rawSqliteStock(raw); });
        sqlite3_close(raw);
    }

    if (auto pg = postgresFromEnvironment()) {
        // The schema name is bench_ plus the first 12 characters of a new UUID, so concurrent or
        // leftover runs do not collide.
        const QString schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // The schema is created over a connection with no schema set; that connection is destroyed
        // at the end of the statement.
        Database::open(*pg)->executeRaw(QStringLiteral("CREATE SCHEMA %1").arg(schema));
        // Setting schema before the next open makes that Database connection and its migrations
        // work inside the new schema.
        pg->schema = schema;
        {
            auto db = Database::open(*pg);
            fill(*db);
            const QByteArray conninfo =
                qgetenv("TOOLCRIB_TEST_PG") + " options=-csearch_path=" + schema.toLatin1();
            PGconn* raw = PQconnectdb(conninfo.constData());
            measure(
                *db, "postgresql", [&] { return rawPostgresList(raw); },
                [&] { return rawPostgresStock(raw); });
            PQfinish(raw);
        }
        // The schema is cleared so the DROP runs from a connection that is not set to the schema
        // being dropped.
        pg->schema.clear();
        Database::open(*pg)->executeRaw(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    } else {
        std::printf("postgresql: skipped (TOOLCRIB_TEST_PG is not set)\n");
    }
    return 0;
}
