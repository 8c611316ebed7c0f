// The kardex of a tool (clsSrvMovimientos::ObtenKardexHerramienta: its movement lines in date order with
// entries, exits and the running balance) against the same answer read with SQLite's C API from the best
// single statement, the same one, prepared once, every column into a plain struct and the balance summed
// in the loop. Over the generated crib: every 40th tool plus the tool with the most lines.
//
//   KardexBench CRIB.db
//
// Prints per-call times: TIME kardex_sqlite (mean over the tools), TIME kardex_sqlite_busiest (the tool
// with the most lines), and RATIO kardex_sqlite.
#include "Database.h"
#include "RecordSet.h"
#include "StockBench.h"
#include "clsSrvMovimientos.h"

#include <QCoreApplication>
#include <string>

namespace {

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
    int year, month, day;
    std::string concepto, referencia;
    int tipo;
    long long entrada, salida, saldo, costo, monto, detalle;
    int partida;
};

// The reference: one prepared statement, reset and bound per tool.
class Reference
{
public:
    explicit Reference(sqlite3* db) { sqlite3_prepare_v2(db, Select, -1, &m_stmt, nullptr); }
    ~Reference() { sqlite3_finalize(m_stmt); }

    std::vector<KardexLine> kardex(long long tool)
    {
        std::vector<KardexLine> out;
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
            const unsigned char* ref = sqlite3_column_text(m_stmt, 3);
            if (ref) l.referencia.assign(reinterpret_cast<const char*>(ref), sqlite3_column_bytes(m_stmt, 3));
            l.tipo = sqlite3_column_int(m_stmt, 4);
            const long long cantidad = sqlite3_column_int64(m_stmt, 5);
            l.entrada = l.tipo == 1 ? cantidad : 0;
            l.salida = l.tipo == 1 ? 0 : cantidad;
            saldo += l.entrada - l.salida;
            l.saldo = saldo;
            l.costo = sqlite3_column_int64(m_stmt, 6);
            l.monto = sqlite3_column_int64(m_stmt, 7);
            l.detalle = sqlite3_column_int64(m_stmt, 8);
            l.partida = sqlite3_column_int(m_stmt, 9);
            out.push_back(std::move(l));
        }
        return out;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: KardexBench CRIB.db\n");
        return 2;
    }
    ConnectionInfo info;
    info.dataSource = QString::fromLocal8Bit(argv[1]);
    auto db = Database::open(info);
    clsSrvMovimientos movimientos(*db);

    std::vector<qint64> tools;
    qint64 busiest = 0;
    db->forEach(QStringLiteral("SELECT ID_HERRAMIENTA FROM CatHerramientas ORDER BY ID_HERRAMIENTA"), {},
                {{QStringLiteral("ID"), ColumnType::Integer, 0}}, [&](const Value* v) {
                    static int n = 0;
                    if (n++ % 40 == 0) tools.push_back(v[0].toInt64());
                });
    busiest = db->scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM MovimientosDetalle GROUP BY "
                                        "ID_HERRAMIENTA ORDER BY count(*) DESC LIMIT 1"),
                         {}, ColumnType::Integer)
                  .toInt64();
    tools.push_back(busiest);

    sqlite3* raw = StockBench::openReadOnly(info.dataSource);
    Reference reference(raw);

    // Same answers first: row counts and the last balance of every tool.
    qint64 rows = 0;
    for (qint64 tool : tools) {
        const RecordSet ours = movimientos.ObtenKardexHerramienta(tool);
        const std::vector<KardexLine> theirs = reference.kardex(tool);
        rows += ours.recordCount();
        const long long lastOurs =
            ours.recordCount()
                ? ours.valueAt(ours.recordCount() - 1, ours.fieldIndex(u"SALDO")).toDecimal().raw()
                : 0;
        if (size_t(ours.recordCount()) != theirs.size() ||
            lastOurs != (theirs.empty() ? 0 : theirs.back().saldo)) {
            std::fprintf(stderr, "kardex of tool %lld differs\n", tool);
            return 1;
        }
    }

    volatile qint64 sink = 0;
    const double ours = StockBench::medianMs([&] {
        for (qint64 tool : tools)
            sink = sink + movimientos.ObtenKardexHerramienta(tool).recordCount();
    });
    const double theirs = StockBench::medianMs([&] {
        for (qint64 tool : tools)
            sink = sink + qint64(reference.kardex(tool).size());
    });
    // One call takes microseconds: each sample times a few hundred calls.
    constexpr int Calls = 300;
    const double oursBusiest = StockBench::medianMs([&] {
                                   for (int i = 0; i < Calls; ++i)
                                       sink =
                                           sink + movimientos.ObtenKardexHerramienta(busiest).recordCount();
                               }) /
                               Calls;
    const double theirsBusiest = StockBench::medianMs([&] {
                                     for (int i = 0; i < Calls; ++i)
                                         sink = sink + qint64(reference.kardex(busiest).size());
                                 }) /
                                 Calls;
    const int busiestRows = movimientos.ObtenKardexHerramienta(busiest).recordCount();

    const double n = double(tools.size());
    std::printf("kardex_sqlite: %zu tools, %lld lines; library %.3f ms per tool, C API %.3f ms; busiest tool "
                "%d lines: "
                "library %.3f ms, C API %.3f ms\n",
                tools.size(), rows, ours / n, theirs / n, busiestRows, oursBusiest, theirsBusiest);
    StockBench::report("kardex_sqlite", ours / n, theirs / n);
    StockBench::report("kardex_sqlite_busiest", oursBusiest, theirsBusiest);
    sqlite3_close(raw);
    return 0;
}
