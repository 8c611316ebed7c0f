// Custody and stock queries of the library against the same answers read with SQLite's C API from the
// best single statement (the same statement, prepared once, every column into plain values), over the
// generated crib; and the save of a 50-line custody document on a copy of it.
//
//   CustodyBench CRIB.db
//
//   existencias            clsSrvExistencias::ObtenExistencias (every tool, valued, with the total)
//   existencias_empleado   clsSrvExistencias::ObtenExistenciasEmpleado (every holding above zero)
//   pendientes_empleado    clsSrvResguardos::ObtenPendientesEmpleado, every 20th employee and the one
//                          holding most, mean per call
//   lista_resguardos       clsSrvResguardos::ObtenListaResguardos (all custody documents)
//   historia_herramienta   clsSrvHistoria::ObtenHistoriaHerramienta, every 40th tool and the busiest
//   guarda_resguardo       clsSrvResguardos::GuardaResguardo of 45 lines of quantity and 5 of one unit
// Prints RATIO and TIME lines (milliseconds per call) for each, with _sqlite in the name.
#include "Database.h"
#include "RecordSet.h"
#include "StockBench.h"
#include "TextFold.h"
#include "clsSrvExistencias.h"
#include "clsSrvHistoria.h"
#include "clsSrvResguardos.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <string>

namespace {

// One value as the reference keeps it: integers (keys, quantities, booleans, dates as yyyymmdd) or text.
struct Cell
{
    // Holds integer columns as read and 'd' columns folded into one yyyymmdd number; it stays 0
    // for text columns and for NULLs.
    long long number = 0;
    // The column's bytes with the length SQLite reports, so the text is copied whole even if it
    // holds a NUL.
    std::string text;
    // Starts true, and rows() clears it only when the column is not SQL NULL, so a NULL of any
    // kind leaves number 0 and text empty.
    bool null = true;
};

// A statement prepared once, run per call; each row's columns go into a flat vector of cells. `kinds`
// says per column how to read it: 'i' integer, 't' text, 'd' date.
class Reference
{
public:
    // A failed prepare prints SQLite's message and exits with status 2, before anything is timed.
    // The length of `kinds` must equal the statement's column count, because rows() reads exactly
    // that many columns per row.
    Reference(sqlite3* db, const QString& sql, std::string kinds) : m_kinds(std::move(kinds))
    {
        // The UTF-8 copy only has to outlive this call, and -1 makes SQLite read the SQL up to its
        // terminating NUL.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "reference statement: %s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
    }
    ~Reference() { sqlite3_finalize(m_stmt); }

    // Returns the number of rows and leaves their cells row-major in m_cells: 3 rows of a 13-kind
    // statement give 39 cells, row r's column c at index r*13+c.
    size_t rows(const std::vector<long long>& params)
    {
        m_cells.clear();
        // The previous call stepped the statement to its end, so it has to be reset before new
        // bindings and steps. SQLite numbers parameters from 1, hence i + 1.
        sqlite3_reset(m_stmt);
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_int64(m_stmt, int(i + 1), params[i]);
        const int columns = int(m_kinds.size());
        size_t n = 0;
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < columns; ++c) {
                Cell cell;
                // The type is checked first, so a NULL column stays null instead of reading as 0
                // or as empty text.
                if (sqlite3_column_type(m_stmt, c) != SQLITE_NULL) {
                    cell.null = false;
                    if (m_kinds[c] == 'i') {
                        cell.number = sqlite3_column_int64(m_stmt, c);
                    } else if (m_kinds[c] == 'd') {
                        const char* d = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
                        // The date text is read at offsets 0, 5 and 8, skipping the two
                        // separators: year digits times 10000, plus month times 100, plus day.
                        cell.number = StockBench::parseDigits(d, 4) * 10000 +
                                      StockBench::parseDigits(d + 5, 2) * 100 +
                                      StockBench::parseDigits(d + 8, 2);
                    } else {
                        // sqlite3_column_text comes first so that sqlite3_column_bytes gives the
                        // length of that UTF-8 form.
                        cell.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)),
                                         size_t(sqlite3_column_bytes(m_stmt, c)));
                    }
                }
                // Null cells are pushed too, so every row takes exactly `columns` cells and the
                // stride stays fixed.
                m_cells.push_back(std::move(cell));
            }
        }
        return n;
    }
    // Valid only until the next rows() call, which clears the vector.
    const std::vector<Cell>& cells() const { return m_cells; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_kinds;
    std::vector<Cell> m_cells;
};

// Wraps an SQL expression in a tc_fold call, so the reference statements can sort the same way the
// library does.
QString fold(const QString& expression)
{
    return QStringLiteral("tc_fold(%1)").arg(expression);
}

// The tc_fold SQL function that main registers on the raw connection. A NULL argument returns
// NULL; any other value is folded with foldText and returned as UTF-8. SQLITE_TRANSIENT makes
// SQLite take its own copy, because `folded` dies when the function returns.
void fold(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded =
        foldText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[0])),
                                   sqlite3_value_bytes(args[0])))
            .toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The statements, as a developer would write them by hand for each answer.
const QString Existencias =
    QStringLiteral(
        "SELECT t.ID_HERRAMIENTA, NULL, NULL, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, t.SERIE, "
        "NULL, "
        "t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, t.EXISTENCIAS_ALMACEN + t.EXISTENCIAS_RESGUARDO, "
        "t.PRECIO, "
        "(((t.EXISTENCIAS_ALMACEN + t.EXISTENCIAS_RESGUARDO) * t.PRECIO + 5000) / 10000) "
        "FROM CatHerramientas t LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD ORDER BY ") +
    fold(QStringLiteral("t.CLAVE_HERRAMIENTA"));
// Only holdings with a balance above zero, ordered by the folded employee name and then by the
// folded tool key.
const QString ExistenciasEmpleado =
    QStringLiteral(
        "SELECT x.ID_HERRAMIENTA, x.ID_EMPLEADO, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, "
        "un.DESCRIPCION, t.SERIE, x.BALANCE, t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, "
        "t.EXISTENCIAS_ALMACEN + t.EXISTENCIAS_RESGUARDO, t.PRECIO, ((x.BALANCE * t.PRECIO + 5000) / 10000) "
        "FROM ExistenciasEmpleado x JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = x.ID_EMPLEADO "
        "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = x.ID_HERRAMIENTA "
        "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD WHERE x.BALANCE > 0 ORDER BY ") +
    fold(QStringLiteral("e.NOMBRE")) + QStringLiteral(", ") + fold(QStringLiteral("t.CLAVE_HERRAMIENTA"));
// Yields -1 when the observation has non-blank text, and 0 when it is NULL or only spaces.
const QString Notas =
    QStringLiteral("CASE WHEN m.OBSERVACION IS NOT NULL AND trim(m.OBSERVACION) <> '' THEN -1 ELSE 0 END");
// Two branches joined by UNION ALL. The first gives lines without serial units, with the quantity
// still out (custody minus returned). The second gives one row per serial unit of a line that no
// uncancelled return covers, with the constant 10000 as its quantity. The employee key appears
// once in each branch, which is why comparePerKey binds it twice. ORDER BY 1, 5, 16 sorts by
// folio, line and serial description.
const QString Pendientes =
    QStringLiteral(
        "SELECT m.FOLIO, m.FECHA, m.FECHA_LIMITE, d.ID_DETALLERESG, d.PARTIDA, d.ID_HERRAMIENTA, "
        "t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, t.ID_IMAGEN, d.CANTIDAD_RESGUARDO - "
        "d.CANTIDAD_DEVUELTA, "
        "d.CANTIDAD_RESGUARDO, d.CANTIDAD_DEVUELTA, d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, NULL, NULL, "
        "%1, "
        "m.OBSERVACION, e.NOMBRE FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = "
        "m.DOCUMENTO "
        "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
        "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
        "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
        "WHERE m.ID_EMPLEADO = ? AND m.TIPO = 1 AND m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < "
        "d.CANTIDAD_RESGUARDO "
        "AND NOT EXISTS (SELECT 1 FROM ResguardosSeries s WHERE s.ID_DETALLERESG = d.ID_DETALLERESG) "
        "UNION ALL SELECT m.FOLIO, m.FECHA, m.FECHA_LIMITE, d.ID_DETALLERESG, d.PARTIDA, d.ID_HERRAMIENTA, "
        "t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, t.ID_IMAGEN, 10000, d.CANTIDAD_RESGUARDO, "
        "d.CANTIDAD_DEVUELTA, 10000, u.ID_SERIE, u.SERIE_DESC, %1, m.OBSERVACION, e.NOMBRE "
        "FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
        "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
        "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
        "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
        "JOIN ResguardosSeries s ON s.ID_DETALLERESG = d.ID_DETALLERESG "
        "JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE "
        "WHERE m.ID_EMPLEADO = ? AND m.TIPO = 1 AND m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < "
        "d.CANTIDAD_RESGUARDO "
        "AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle v WHERE v.ID_DETALLERESG = s.ID_DETALLERESG "
        "AND v.ID_SERIE = s.ID_SERIE AND v.CANCELADO = 0) ORDER BY 1, 5, 16")
        .arg(Notas);
// Only type-1 documents that are not cancelled, by folio. It has no parameter, so it runs through
// compareWhole.
const QString ListaResguardos =
    QStringLiteral(
        "SELECT m.FOLIO, m.TIPO, -1, m.FECHA, m.ID_EMPLEADO, e.NOMBRE, m.REFERENCIA, m.FECHA_LIMITE, "
        "m.ID_USUARIO, m.MONTO, m.OBSERVACION, %1, m.ESTATUS, e.CORREO_ELECTRONICO "
        "FROM ResguardosMaster m JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
        "WHERE m.TIPO = 1 AND m.CANCELADO = 0 ORDER BY m.FOLIO")
        .arg(Notas);
// Custody lines (type 1, marker 1) and return lines (type 2, marker 2) for one tool. The left
// joins to the series tables give one row per serial unit of a line. The unary + on m.TIPO and
// m.CANCELADO keeps SQLite from using an index on them, which leaves the tool key as the condition
// for the lookup. Rows sort by date, marker, folio, line and serial description.
const QString Historia = QStringLiteral(
    "SELECT m.FOLIO, m.FECHA, 1, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, "
    "CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE 10000 END, NULL, "
    "CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE 10000 END, u.SERIE_DESC, m.ESTATUS, NULL, "
    "m.ID_EMPLEADO, d.ID_HERRAMIENTA, s.ID_SERIE, d.ID_DETALLERESG, d.PARTIDA "
    "FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
    "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA JOIN CatHerrEmpleados e ON e.ID_EMPLEADO "
    "= m.ID_EMPLEADO "
    "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD LEFT JOIN ResguardosSeries s ON "
    "s.ID_DETALLERESG = d.ID_DETALLERESG "
    "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE WHERE d.ID_HERRAMIENTA = ? AND +m.TIPO = 1 AND "
    "+m.CANCELADO = 0 "
    "UNION ALL SELECT m.FOLIO, m.FECHA, 2, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, "
    "NULL, v.CANTIDAD, "
    "v.CANTIDAD, u.SERIE_DESC, m.ESTATUS, v.ESTADO_DEVOLUCION, m.ID_EMPLEADO, v.ID_HERRAMIENTA, v.ID_SERIE, "
    "v.ID_DETALLERESG, "
    "v.PARTIDA FROM ResguardosMaster m JOIN DevolucionesDetalle v ON v.DOCUMENTO = m.DOCUMENTO "
    "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = v.ID_HERRAMIENTA JOIN CatHerrEmpleados e ON e.ID_EMPLEADO "
    "= m.ID_EMPLEADO "
    "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = "
    "v.ID_SERIE "
    "WHERE v.ID_HERRAMIENTA = ? AND +m.TIPO = 2 AND +m.CANCELADO = 0 ORDER BY 2, 3, 1, 18, 11");

// Exits with status 1, apart from the status 2 that set-up failures use.
[[noreturn]] void differs(const char* what)
{
    std::fprintf(stderr, "%s: the library and the reference give different rows\n", what);
    std::exit(1);
}

// Keeps the first column of every step-th row, starting with the first row. Step 20 over 100 rows
// keeps rows 0, 20, 40, 60 and 80, so 5 keys.
std::vector<qint64> every(Database& db, const QString& sql, int step)
{
    std::vector<qint64> out;
    int n = 0;
    db.forEach(sql, {}, {{QStringLiteral("ID"), ColumnType::Integer, 0}}, [&](const Value* v) {
        if (n++ % step == 0) out.push_back(v[0].toInt64());
    });
    return out;
}

// A whole-set query: ours once and the reference once must agree on the rows, then both are timed.
void compareWhole(const char* name, const std::function<RecordSet()>& ours, Reference& reference)
{
    // Only the row counts are compared, not the cell values; the reference runs with no bindings.
    const RecordSet set = ours();
    if (size_t(set.recordCount()) != reference.rows({})) differs(name);
    // The volatile sink keeps the compiler from dropping calls whose results would otherwise go
    // unused.
    volatile size_t sink = 0;
    const double oursMs = StockBench::medianMs([&] { sink = sink + size_t(ours().recordCount()); });
    const double referenceMs = StockBench::medianMs([&] { sink = sink + reference.rows({}); });
    std::printf("%s: %d rows; library %.1f ms, C API %.1f ms\n", name, set.recordCount(), oursMs,
                referenceMs);
    StockBench::report(name, oursMs, referenceMs);
}

// A per-key query over `keys` (its statement binds the key `binds` times): mean time per call.
void comparePerKey(const char* name, const std::vector<qint64>& keys, int binds,
                   const std::function<RecordSet(qint64)>& ours, Reference& reference)
{
    // Every key is checked before any timing. The reference gets `binds` copies of the key, so
    // with binds 2 the parameters are {key, key}.
    long long rows = 0;
    for (qint64 key : keys) {
        const int n = ours(key).recordCount();
        if (size_t(n) != reference.rows(std::vector<long long>(size_t(binds), key))) differs(name);
        rows += n;
    }
    volatile size_t sink = 0;
    const double oursMs = StockBench::medianMs([&] {
        for (qint64 key : keys)
            sink = sink + size_t(ours(key).recordCount());
    });
    const double referenceMs = StockBench::medianMs([&] {
        for (qint64 key : keys)
            sink = sink + reference.rows(std::vector<long long>(size_t(binds), key));
    });
    // The timed sweep covers every key, so dividing by the key count gives the mean per call: 51
    // keys in 25.5 ms give 0.5 ms.
    const double n = double(keys.size());
    std::printf("%s: %zu calls, %lld rows; library %.3f ms per call, C API %.3f ms\n", name, keys.size(),
                rows, oursMs / n, referenceMs / n);
    StockBench::report(name, oursMs / n, referenceMs / n);
}

// Saves custody documents of 45 tools by quantity and 5 serial-numbered units on a copy of the crib.
void timeSave(const QString& crib)
{
    // The saves write to a copy in a temporary folder, so the crib the query benchmarks read is
    // never changed. The folder and the copy go away when the function returns.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copia.db"));
    if (!QFile::copy(crib, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", crib.toUtf8().constData());
        std::exit(2);
    }
    ConnectionInfo info;
    info.dataSource = copy;
    auto db = Database::open(info);
    clsSrvResguardos resguardos(*db);
    // Every document takes this date and the lowest employee key, and the check after timing
    // counts lines by exactly these two values.
    const QDate fecha = resguardos.ObtenFechaUltimoDocumento(QDate::currentDate());
    const qint64 empleado =
        db->scalar(QStringLiteral("SELECT MIN(ID_EMPLEADO) FROM CatHerrEmpleados"), {}, ColumnType::Integer)
            .toInt64();
    // Forty-five tools without serial numbers and with a store stock of at least 100000, lowest
    // keys first.
    std::vector<qint64> porCantidad;
    db->forEach(
        QStringLiteral(
            "SELECT ID_HERRAMIENTA FROM CatHerramientas WHERE SERIE = 0 AND EXISTENCIAS_ALMACEN >= 100000 "
            "ORDER BY ID_HERRAMIENTA LIMIT 45"),
        {}, {{QStringLiteral("ID"), ColumnType::Integer, 0}},
        [&](const Value* v) { porCantidad.push_back(v[0].toInt64()); });
    std::vector<qint64> conSerie;
    db->forEach(
        QStringLiteral(
            "SELECT ID_HERRAMIENTA FROM CatHerramientas WHERE SERIE <> 0 AND EXISTENCIAS_ALMACEN >= 100000 "
            "ORDER BY ID_HERRAMIENTA LIMIT 5"),
        {}, {{QStringLiteral("ID"), ColumnType::Integer, 0}},
        [&](const Value* v) { conSerie.push_back(v[0].toInt64()); });
    // Fewer than 45 plus 5 matching tools cannot make a 50-line document, so the run exits with
    // status 2.
    if (porCantidad.size() < 45 || conSerie.size() < 5) {
        std::fprintf(stderr, "the crib has too few tools in store for a 50-line document\n");
        std::exit(2);
    }

    // The record sets the custody editor builds: 50 lines, and for each serial-numbered tool its units
    // in the store with the `n`th one ticked (each document takes another).
    auto documento = [&](int n) {
        // Each call starts from fresh record sets and adds one master row.
        RecordSet master = resguardos.ObtenMasterResguardo(), detalle = resguardos.ObtenDetalleResguardo(),
                  series = resguardos.ObtenSeriesResguardo();
        master.addNew();
        master.setValue(u"FECHA", fecha);
        master.setValue(u"ID_EMPLEADO", empleado);
        master.setValue(u"ID_USUARIO", qint64(1));
        master.update();
        int partida = 0;
        auto linea = [&](qint64 tool) {
            detalle.addNew();
            // Lines are numbered as text, 1 to 50 in the order they are added.
            detalle.setValue(u"PARTIDA", QString::number(++partida));
            detalle.setValue(u"ID_HERRAMIENTA", tool);
            detalle.setValue(u"CANTIDAD", Decimal4::fromInt(1));
            detalle.update();
        };
        for (qint64 tool : porCantidad)
            linea(tool);
        for (qint64 tool : conSerie) {
            linea(tool);
            // `orden` counts the listed units of each serial tool, and only the unit whose
            // position equals n is ticked. When n is past the listed units (at most 20), no unit
            // of that tool is ticked.
            int orden = 0;
            db->forEach(
                QStringLiteral(
                    "SELECT ID_SERIE FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? AND UBICACION = 1 "
                    "ORDER BY ID_SERIE LIMIT 20"),
                {tool}, {{QStringLiteral("ID"), ColumnType::Integer, 0}}, [&](const Value* v) {
                    series.addNew();
                    series.setValue(u"ID_SERIE", v[0]);
                    series.setValue(u"ID_HERRAMIENTA", tool);
                    series.setValue(u"SELECCION", orden++ == n);
                    series.update();
                });
        }
        return std::array<RecordSet, 3>{master, detalle, series};
    };
    volatile qint64 sink = 0;
    std::vector<std::array<RecordSet, 3>> documentos;
    // The documents are built before timing, so only GuardaResguardo is timed; `siguiente` hands
    // each timed call the next prepared document.
    for (int i = 0; i < StockBench::Repeats; ++i)
        documentos.push_back(documento(i));
    int siguiente = 0;
    const double ms = StockBench::medianMs([&] {
        const auto& d = documentos[size_t(siguiente++)];
        sink = sink + resguardos.GuardaResguardo(d[0], d[1], d[2]);
    });
    // Every timed save stored its document whole.
    const qint64 lineas =
        db->scalar(QStringLiteral("SELECT count(*) FROM ResguardosDetalle d JOIN ResguardosMaster m "
                                  "ON m.DOCUMENTO = d.DOCUMENTO WHERE m.FECHA = ? AND m.ID_EMPLEADO = ?"),
                   {fecha, empleado}, ColumnType::Integer)
            .toInt64();
    // The count also takes in any earlier lines with the same date and employee, so the check only
    // requires at least 50 lines for each timed save.
    if (lineas < 50 * StockBench::Repeats) differs("guarda_resguardo_sqlite");
    std::printf("guarda_resguardo_sqlite: 50 lines (5 serial-numbered); %.2f ms per document\n", ms);
    std::printf("TIME guarda_resguardo_sqlite %.3f\n", ms);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Line buffering makes each report line appear as soon as it is printed, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: CustodyBench CRIB.db\n");
        return 2;
    }
    ConnectionInfo info;
    info.dataSource = QString::fromLocal8Bit(argv[1]);
    auto db = Database::open(info);
    // A second, read-only connection that the reference statements run on, apart from the
    // library's connection.
    sqlite3* raw = StockBench::openReadOnly(info.dataSource);
    // The same order needs the same folding function the library registers.
    sqlite3_create_function(raw, "tc_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fold, nullptr,
                            nullptr);

    clsSrvExistencias existencias(*db);
    clsSrvResguardos resguardos(*db);
    clsSrvHistoria historia(*db);
    {
        // Thirteen kinds for the statement's thirteen columns.
        Reference r(raw, Existencias, "iittttiiiiiii");
        compareWhole(
            "existencias_sqlite", [&] { return existencias.ObtenExistencias({}).existencias; }, r);
    }
    {
        Reference r(raw, ExistenciasEmpleado, "iittttiiiiiii");
        compareWhole(
            "existencias_empleado_sqlite",
            [&] { return existencias.ObtenExistenciasEmpleado({}).existencias; }, r);
    }
    {
        // Fourteen kinds: three 'd' columns, the dates, read as yyyymmdd.
        Reference r(raw, ListaResguardos, "iiidittdiitiit");
        compareWhole(
            "lista_resguardos_sqlite", [&] { return resguardos.ObtenListaResguardos(1, {}); }, r);
    }
    {
        // Every 20th employee by key, plus the one whose balances add up to the most.
        std::vector<qint64> empleados =
            every(*db, QStringLiteral("SELECT ID_EMPLEADO FROM CatHerrEmpleados ORDER BY ID_EMPLEADO"), 20);
        empleados.push_back(
            db->scalar(QStringLiteral("SELECT ID_EMPLEADO FROM ExistenciasEmpleado GROUP BY ID_EMPLEADO "
                                      "ORDER BY SUM(BALANCE) DESC LIMIT 1"),
                       {}, ColumnType::Integer)
                .toInt64());
        // Nineteen kinds for the nineteen columns that each branch of the UNION ALL returns.
        Reference r(raw, Pendientes, "iddiiitttiiiiiititt");
        comparePerKey(
            "pendientes_empleado_sqlite", empleados, 2,
            [&](qint64 id) { return resguardos.ObtenPendientesEmpleado(id); }, r);
    }
    {
        // Every 40th tool by key, plus the tool with the most custody lines.
        std::vector<qint64> herramientas = every(
            *db, QStringLiteral("SELECT ID_HERRAMIENTA FROM CatHerramientas ORDER BY ID_HERRAMIENTA"), 40);
        herramientas.push_back(
            db->scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM ResguardosDetalle GROUP BY ID_HERRAMIENTA "
                                      "ORDER BY count(*) DESC LIMIT 1"),
                       {}, ColumnType::Integer)
                .toInt64());
        Reference r(raw, Historia, "idittttiiitiiiiiii");
        comparePerKey(
            "historia_herramienta_sqlite", herramientas, 2,
            [&](qint64 id) { return historia.ObtenHistoriaHerramienta(id); }, r);
    }
    // The raw connection is closed before timeSave, which works on its own copy of the crib.
    sqlite3_close(raw);
    timeSave(info.dataSource);
    return 0;
}
