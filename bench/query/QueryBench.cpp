// Query overhead: the library's query (bound parameters, declared columns, a record set) against the
// same rows read straight through the back end's C API into a vector of plain structs, from the same
// database and the same single statement. Prints RATIO query_<backend> and TIME lines.
#include "Database.h"
#include "RecordSet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 100000;
// With nine readings per side, the median is the fifth one after sorting.
constexpr int Repeats = 9;

// Both sides run this one statement. The single ? is bound to a price in ten-thousandths, and
// rawPostgres rewrites it to $1 for libpq.
const char* const Select =
    "SELECT ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, PRECIO, FECHA_ALTA, SERIE FROM BenchHerramientas "
    "WHERE PRECIO >= ? ORDER BY ID_HERRAMIENTA";

// The hand-read row has one field per selected column, in Select's order.
struct PlainTool
{
    long long id;
    std::string key;
    std::string description;
    long long price; // ten-thousandths
    int year, month, day;
    bool serial;
};

// These are the library query's declared columns; the text widths 20 and 100 match the VARCHAR
// sizes in fill.
const QList<Column> Columns = {{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                               {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                               {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                               {QStringLiteral("PRECIO"), ColumnType::Decimal, 0},
                               {QStringLiteral("FECHA_ALTA"), ColumnType::Date, 0},
                               {QStringLiteral("SERIE"), ColumnType::Boolean, 0}};

// Measures wall time with steady_clock, so a change of the system clock during a run does not skew
// the reading.
double elapsedMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The two readings taken in turns, so a slower or faster stretch of the machine weighs on both alike;
// the median of each.
std::pair<double, double> medianMsInTurns(const std::function<void()>& ours,
                                          const std::function<void()>& reference)
{
    // a collects the library's readings and b the C API's; each pair is taken back to back.
    std::vector<double> a, b;
    for (int i = 0; i < Repeats; ++i) {
        a.push_back(elapsedMs(ours));
        b.push_back(elapsedMs(reference));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

void fill(Database& db, Backend backend)
{
    // Dropping the table first lets a run start over on a database left by an earlier run.
    db.executeRaw(QStringLiteral("DROP TABLE IF EXISTS BenchHerramientas"));
    // SQLite has no DATE column type, so FECHA_ALTA is TEXT there, while PostgreSQL gets DATE.
    db.executeRaw(QStringLiteral("CREATE TABLE BenchHerramientas (ID_HERRAMIENTA BIGINT PRIMARY KEY, "
                                 "CLAVE_HERRAMIENTA VARCHAR(20), "
                                 "DESCRIPCION VARCHAR(100), PRECIO BIGINT, FECHA_ALTA %1, SERIE SMALLINT)")
                      .arg(backend == Backend::SQLite ? QStringLiteral("TEXT") : QStringLiteral("DATE")));
    // All 100 000 inserts go into one transaction, which is committed once below.
    Transaction tx(db);
    for (int i = 1; i <= Rows; ++i) {
        // Builds row i as follows: the key is T- plus six digits (T-000042), and the raw price is
        // (i mod 5000) × 10000 + 2500, so i = 7 gives 72500. The date cycles through 2000 days
        // from 2020-01-01, and SERIE is true on every third row.
        db.execute(
            QStringLiteral("INSERT INTO BenchHerramientas VALUES (?, ?, ?, ?, ?, ?)"),
            {qint64(i), QStringLiteral("T-%1").arg(i, 6, 10, QLatin1Char('0')),
             QStringLiteral("Llave española de %1 mm, acero cromo-vanadio, serie %2").arg(i % 40).arg(i),
             Decimal4::fromRaw(qint64(i % 5000) * 10000 + 2500), QDate(2020, 1, 1).addDays(i % 2000),
             i % 3 == 0});
    }
    tx.commit();
}

// Reads n decimal digits without checking them; given "2021-03-15" + 5 and n = 2, it returns 3.
int parseDigits(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

std::vector<PlainTool> rawSqlite(sqlite3* db, long long minPrice)
{
    std::vector<PlainTool> out;
    sqlite3_stmt* stmt = nullptr;
    // The statement is prepared on each call, so preparation falls inside the timed reference.
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, minPrice);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        PlainTool t;
        t.id = sqlite3_column_int64(stmt, 0);
        // Fetches the text before the byte count, so the length belongs to that text; the length,
        // not a terminator, bounds the copy.
        t.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                     sqlite3_column_bytes(stmt, 1));
        t.description.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                             sqlite3_column_bytes(stmt, 2));
        t.price = sqlite3_column_int64(stmt, 3);
        const char* date = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
        // The date is read by fixed position as YYYY-MM-DD: year at 0, month at 5 and day at 8.
        t.year = parseDigits(date, 4), t.month = parseDigits(date + 5, 2), t.day = parseDigits(date + 8, 2);
        t.serial = sqlite3_column_int64(stmt, 5) != 0;
        out.push_back(std::move(t));
    }
    sqlite3_finalize(stmt);
    return out;
}

std::vector<PlainTool> rawPostgres(PGconn* conn, long long minPrice)
{
    std::vector<PlainTool> out;
    std::string sql = Select;
    // libpq numbers its parameters $1, $2 and so on; Select has one ?, so only the first one is
    // replaced.
    sql.replace(sql.find('?'), 1, "$1");
    const std::string param = std::to_string(minPrice);
    const char* values[] = {param.c_str()};
    // The parameters and results are both in text format (the last argument is 0), so every column
    // comes back as a string and is parsed below.
    PGresult* r = PQexecParams(conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    const int n = PQntuples(r);
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        PlainTool t;
        t.id = std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
        t.key.assign(PQgetvalue(r, i, 1), PQgetlength(r, i, 1));
        t.description.assign(PQgetvalue(r, i, 2), PQgetlength(r, i, 2));
        t.price = std::strtoll(PQgetvalue(r, i, 3), nullptr, 10);
        const char* date = PQgetvalue(r, i, 4);
        t.year = parseDigits(date, 4), t.month = parseDigits(date + 5, 2), t.day = parseDigits(date + 8, 2);
        t.serial = std::strtoll(PQgetvalue(r, i, 5), nullptr, 10) != 0;
        out.push_back(std::move(t));
    }
    PQclear(r);
    return out;
}

// Prints both row counts so that a mismatch shows next to the timings. A RATIO above 1 means the
// library took longer.
void report(const char* name, double ours, double reference, int oursRows, size_t referenceRows)
{
    std::printf("%s: library %.1f ms, C API %.1f ms, %d / %zu rows\n", name, ours, reference, oursRows,
                referenceRows);
    std::printf("TIME query_%s %.1f\n", name, ours);
    std::printf("TIME query_%s_reference %.1f\n", name, reference);
    std::printf("RATIO query_%s %.2f\n", name, ours / reference);
}

std::optional<ConnectionInfo> postgresFromEnvironment()
{
    return ConnectionInfo::fromConnectionLine(qEnvironmentVariable("TOOLCRIB_TEST_PG"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // In PRECIO's ten-thousandths, a raw value of 1 000 000 is a price of 100.
    const long long minPrice = 100 * 10000; // four fifths of the rows
    // The same threshold as a Decimal4, bound as the library query's parameter.
    const Value minPriceValue(Decimal4::fromRaw(minPrice));

    // The database file lives in a temporary directory that is removed when dir goes out of scope.
    QTemporaryDir dir;
    ConnectionInfo file;
    file.dataSource = dir.filePath(QStringLiteral("bench.db"));
    {
        auto db = Database::open(file);
        fill(*db, Backend::SQLite);
        int rows = 0;
        sqlite3* raw = nullptr;
        // Opens a second, read-only connection to the filled file, after fill has committed, so it
        // sees every row.
        sqlite3_open_v2(file.dataSource.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        size_t rawRows = 0;
        const auto [ours, reference] = medianMsInTurns(
            [&] { rows = db->query(QString::fromLatin1(Select), {minPriceValue}, Columns).recordCount(); },
            [&] { rawRows = rawSqlite(raw, minPrice).size(); });
        sqlite3_close(raw);
        report("sqlite", ours, reference, rows, rawRows);
    }

    if (const auto pg = postgresFromEnvironment()) {
        auto db = Database::open(*pg);
        fill(*db, Backend::PostgreSQL);
        int rows = 0;
        const QByteArray conninfo = qgetenv("TOOLCRIB_TEST_PG");
        // The raw side connects using the same environment text, passed to libpq as its connection
        // string.
        PGconn* raw = PQconnectdb(conninfo.constData());
        size_t rawRows = 0;
        const auto [ours, reference] = medianMsInTurns(
            [&] { rows = db->query(QString::fromLatin1(Select), {minPriceValue}, Columns).recordCount(); },
            [&] { rawRows = rawPostgres(raw, minPrice).size(); });
        PQfinish(raw);
        // The table is dropped here because the server outlives the run, unlike the temporary
        // SQLite file.
        db->executeRaw(QStringLiteral("DROP TABLE BenchHerramientas"));
        report("postgresql", ours, reference, rows, rawRows);
    } else {
        std::printf("postgresql: skipped (TOOLCRIB_TEST_PG is not set)\n");
    }
    return 0;
}
