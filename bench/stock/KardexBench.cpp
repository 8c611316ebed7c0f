// The kardex of a tool (clsSrvMovimientos::ObtenKardexHerramienta: its movement lines in date order with
// entries, exits and the running balance) against the same answer read with the back end's C API from
// the best single statement, the same one, every column into a plain struct and the balance summed in
// the loop (SQLite: prepared once and reset per tool; PostgreSQL: PQexecParams per tool, as the library
// sends it). Over a generated crib: every 40th tool plus the tool with the most lines.
//
//   KardexBench CRIB.db                 the file back end
//   KardexBench --pg SCHEMA             the server named by TOOLCRIB_PG, the crib in SCHEMA
//
// Prints per-call times (the least of 15 runs, so other work on the machine does not count): TIME
// kardex_<backend> (mean over the tools), TIME kardex_<backend>_busiest (the tool with the most lines), and
// the RATIO of each.
#include "Database.h"
#include "RecordSet.h"
#include "StockBench.h"
#include "clsSrvMovimientos.h"

#include <QCoreApplication>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace {

// One `?` placeholder, for the tool; PostgresReference rewrites it to $1. The order by date,
// document and line is the order the running balance is summed in.
const char* const Select =
    "SELECT m.ID_MASTERMOVIMIENTO, m.FECHA, c.DESCRIPCION, m.REFERENCIA, m.TIPO, d.CANTIDAD, d.COSTO, "
    "d.SUBTOTAL, "
    "d.ID_DETALLEMOV, d.PARTIDA FROM MovimientosDetalle d "
    "JOIN MovimientosMaster m ON m.ID_MASTERMOVIMIENTO = d.ID_MASTERMOVIMIENTO "
    "JOIN CatConceptosMovim c ON c.ID_CONCEPTO = m.ID_CONCEPTO "
    "WHERE d.ID_HERRAMIENTA = ? AND m.CANCELADO = 0 ORDER BY m.FECHA, m.ID_MASTERMOVIMIENTO, d.PARTIDA";

struct KardexLine
{
    long long documento;
    // Split out of the date text at offsets 0, 5 and 8.
    int year, month, day;
    std::string concepto, referencia;
    int tipo;
    // push() fills entrada, salida and saldo; the rest come straight from the columns.
    long long entrada, salida, saldo, costo, monto, detalle;
    int partida;
};

// Fills the computed fields of the line just read and appends it.
void push(std::vector<KardexLine>& out, KardexLine&& l, long long cantidad, long long& saldo)
{
    // Type 1 counts as an entry and any other type as an exit. Starting from saldo 0, a type-1
    // line of 5 gives entrada 5 and saldo 5; a type-2 line of 3 after it gives salida 3 and saldo
    // 2.
    l.entrada = l.tipo == 1 ? cantidad : 0;
    l.salida = l.tipo == 1 ? 0 : cantidad;
    saldo += l.entrada - l.salida;
    l.saldo = saldo;
    out.push_back(std::move(l));
}

// Lets main time either back end through one pointer.
class Reference
{
public:
    virtual ~Reference() = default;
    virtual std::vector<KardexLine> kardex(long long tool) = 0;
};

class SqliteReference final : public Reference
{
public:
    // The statement is prepared once here and reused by every kardex call.
    explicit SqliteReference(const QString& path) : m_db(StockBench::openReadOnly(path))
    {
        sqlite3_prepare_v2(m_db, Select, -1, &m_stmt, nullptr);
    }
    ~SqliteReference() override
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }

    std::vector<KardexLine> kardex(long long tool) override
    {
        std::vector<KardexLine> out;
        // Reset before rebinding, because the last call stepped the statement to its end;
        // parameter 1 is the single `?`.
        sqlite3_reset(m_stmt);
        sqlite3_bind_int64(m_stmt, 1, tool);
        long long saldo = 0;
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            KardexLine l;
            l.documento = sqlite3_column_int64(m_stmt, 0);
            const char* date = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, 1));
            l.year = StockBench::parseDigits(date, 4), l.month = StockBench::parseDigits(date + 5, 2),
            l.day = StockBench::parseDigits(date + 8, 2);
            l.concepto.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, 2)),
                              sqlite3_column_bytes(m_stmt, 2));
            // A NULL reference leaves the string empty.
            if (const unsigned char* ref = sqlite3_column_text(m_stmt, 3))
                l.referencia.assign(reinterpret_cast<const char*>(ref), sqlite3_column_bytes(m_stmt, 3));
            l.tipo = sqlite3_column_int(m_stmt, 4);
            // The quantity is not stored; push turns it into entrada or salida.
            const long long cantidad = sqlite3_column_int64(m_stmt, 5);
            l.costo = sqlite3_column_int64(m_stmt, 6);
            l.monto = sqlite3_column_int64(m_stmt, 7);
            l.detalle = sqlite3_column_int64(m_stmt, 8);
            l.partida = sqlite3_column_int(m_stmt, 9);
            push(out, std::move(l), cantidad, saldo);
        }
        return out;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class PostgresReference final : public Reference
{
public:
    // The search path makes the unqualified table names in Select resolve inside the crib's
    // schema. The SET's result is freed at once.
    PostgresReference(const QByteArray& conninfo, const QString& schema)
        : m_conn(PQconnectdb(conninfo.constData()))
    {
        PQclear(PQexec(m_conn, ("SET search_path TO " + schema.toStdString()).c_str()));
        m_sql = Select;
        // Only the first `?` is replaced, and Select has just one.
        m_sql.replace(m_sql.find('?'), 1, "$1");
    }
    ~PostgresReference() override { PQfinish(m_conn); }

    std::vector<KardexLine> kardex(long long tool) override
    {
        std::vector<KardexLine> out;
        // The tool goes as text, with no parameter types given, so the server infers the type.
        const std::string param = std::to_string(tool);
        const char* values[] = {param.c_str()};
        PGresult* r = PQexecParams(m_conn, m_sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        long long saldo = 0;
        const int n = PQntuples(r);
        out.reserve(size_t(n));
        // Parses a column's text form as a base-10 integer.
        auto integer = [&](int row, int column) {
            return std::strtoll(PQgetvalue(r, row, column), nullptr, 10);
        };
        for (int i = 0; i < n; ++i) {
            KardexLine l;
            l.documento = integer(i, 0);
            const char* date = PQgetvalue(r, i, 1);
            l.year = StockBench::parseDigits(date, 4), l.month = StockBench::parseDigits(date + 5, 2),
            l.day = StockBench::parseDigits(date + 8, 2);
            l.concepto.assign(PQgetvalue(r, i, 2), size_t(PQgetlength(r, i, 2)));
            // libpq returns an empty string for NULL, so a missing reference ends up empty, as on
            // the SQLite side.
            l.referencia.assign(PQgetvalue(r, i, 3), size_t(PQgetlength(r, i, 3)));
            l.tipo = int(integer(i, 4));
            l.costo = integer(i, 6);
            l.monto = integer(i, 7);
            l.detalle = integer(i, 8);
            l.partida = int(integer(i, 9));
            push(out, std::move(l), integer(i, 5), saldo);
        }
        // Freed only after every row has been copied out of the result.
        PQclear(r);
        return out;
    }

private:
    PGconn* m_conn;
    std::string m_sql;
};

// Reads the connection line from TOOLCRIB_PG and sets the schema when the line parses.
std::optional<ConnectionInfo> server(const QString& schema)
{
    auto info = ConnectionInfo::fromConnectionLine(qEnvironmentVariable("TOOLCRIB_PG"));
    if (info) info->schema = schema;
    return info;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // --pg needs a schema after it; --pg alone falls to the usage message.
    const bool postgres = argc >= 3 && std::string(argv[1]) == "--pg";
    if (argc < 2 || (std::string(argv[1]) == "--pg" && !postgres)) {
        std::fprintf(stderr,
                     "usage: KardexBench CRIB.db | KardexBench --pg SCHEMA (server in TOOLCRIB_PG)\n");
        return 2;
    }
    ConnectionInfo info;
    std::unique_ptr<Reference> reference;
    if (postgres) {
        const auto pg = server(QString::fromLocal8Bit(argv[2]));
        if (!pg) {
            std::fprintf(stderr, "--pg needs TOOLCRIB_PG\n");
            return 2;
        }
        info = *pg;
    } else {
        info.dataSource = QString::fromLocal8Bit(argv[1]);
    }
    auto db = Database::open(info); // checks the schema name before anything uses it
    if (postgres)
        reference = std::make_unique<PostgresReference>(qgetenv("TOOLCRIB_PG"), info.schema);
    else
        reference = std::make_unique<SqliteReference>(info.dataSource);
    clsSrvMovimientos movimientos(*db);
    const std::string name = postgres ? "kardex_postgresql" : "kardex_sqlite";

    // Every 40th tool by key, starting with the first.
    std::vector<qint64> tools;
    int n = 0;
    db->forEach(QStringLiteral("SELECT ID_HERRAMIENTA FROM CatHerramientas ORDER BY ID_HERRAMIENTA"), {},
                {{QStringLiteral("ID"), ColumnType::Integer, 0}}, [&](const Value* v) {
                    if (n++ % 40 == 0) tools.push_back(v[0].toInt64());
                });
    // Ties on the line count go to the lowest tool key.
    const qint64 busiest = db->scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM MovimientosDetalle GROUP BY "
                                                     "ID_HERRAMIENTA ORDER BY count(*) DESC, "
                                                     "ID_HERRAMIENTA LIMIT 1"),
                                      {}, ColumnType::Integer)
                               .toInt64();
    tools.push_back(busiest);

    // Same answers first: row counts and the last balance of every tool.
    qint64 rows = 0;
    // Each tool must give the same row count and the same last balance. The library's SALDO is
    // compared as the raw integer of its decimal, against the reference's integer sum.
    for (qint64 tool : tools) {
        const RecordSet ours = movimientos.ObtenKardexHerramienta(tool);
        const std::vector<KardexLine> theirs = reference->kardex(tool);
        rows += ours.recordCount();
        const long long lastOurs =
            ours.recordCount()
                ? ours.valueAt(ours.recordCount() - 1, ours.fieldIndex(u"SALDO")).toDecimal().raw()
                : 0;
        // The first tool that differs ends the run with status 1, before any timing.
        if (size_t(ours.recordCount()) != theirs.size() ||
            lastOurs != (theirs.empty() ? 0 : theirs.back().saldo)) {
            std::fprintf(stderr, "kardex of tool %lld differs\n", tool);
            return 1;
        }
    }

    // The volatile sink keeps the compiler from dropping calls whose results would otherwise go
    // unused.
    volatile qint64 sink = 0;
    // One sample is a sweep over every tool; StockBench::bestMs keeps the least.
    const double ours = StockBench::bestMs([&] {
        for (qint64 tool : tools)
            sink = sink + movimientos.ObtenKardexHerramienta(tool).recordCount();
    });
    const double theirs = StockBench::bestMs([&] {
        for (qint64 tool : tools)
            sink = sink + qint64(reference->kardex(tool).size());
    });
    // One call takes microseconds: each sample times a hundred calls.
    constexpr int Calls = 100;
    // Dividing by Calls turns the best hundred-call sample into a time per call.
    const double oursBusiest = StockBench::bestMs([&] {
                                   for (int i = 0; i < Calls; ++i)
                                       sink =
                                           sink + movimientos.ObtenKardexHerramienta(busiest).recordCount();
                               }) /
                               Calls;
    const double theirsBusiest = StockBench::bestMs([&] {
                                     for (int i = 0; i < Calls; ++i)
                                         sink = sink + qint64(reference->kardex(busiest).size());
                                 }) /
                                 Calls;
    // One more call, only to learn how many lines the busiest tool has for the printout.
    const int busiestRows = movimientos.ObtenKardexHerramienta(busiest).recordCount();

    // Turns the sweep totals into mean times per tool.
    const double count = double(tools.size());
    std::printf("%s: %zu tools, %lld lines; library %.3f ms per tool, C API %.3f ms; busiest tool %d lines: "
                "library %.3f ms, C API %.3f ms\n",
                name.c_str(), tools.size(), rows, ours / count, theirs / count, busiestRows, oursBusiest,
                theirsBusiest);
    // Reports the mean per tool under the back end's name, and the busiest tool under that name
    // with _busiest added.
    StockBench::report(name.c_str(), ours / count, theirs / count);
    StockBench::report((name + "_busiest").c_str(), oursBusiest, theirsBusiest);
    return 0;
}
