/*
 * Seeds stock tests and reads their state back as text. Tools and employees go straight in by SQL.
 * Entries and exits are built as record sets with one master and one detail row and saved through
 * clsSrvMovimientos, so stock changes take the service's own path. Each picture method runs one
 * query through a shared helper that reads every column as text and joins one formatted piece per
 * row. huella concatenates table counts with all four pictures, so a test can compare a before and
 * an after snapshot as a single string.
 */
#include "StockFixture.h"

#include "RecordSet.h"
#include "clsSrvMovimientos.h"

StockFixture::StockFixture(Database& db) : m_db(db) {}

qint64 StockFixture::herramienta(const QString& clave, bool serie)
{
    // Inserts the tool with a generated description ("Herramienta T-1" for key T-1) and returns
    // what Database::insert yields for the ID_HERRAMIENTA key column.
    return m_db.insert(
        QStringLiteral(
            "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION, SERIE) VALUES (?, ?, ?)"),
        {clave, QStringLiteral("Herramienta ") + clave, serie}, QStringLiteral("ID_HERRAMIENTA"));
}

qint64 StockFixture::empleado(const QString& nombre)
{
    // Same pattern as herramienta, keyed on ID_EMPLEADO.
    return m_db.insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES (?)"), {nombre},
                       QStringLiteral("ID_EMPLEADO"));
}

qint64 StockFixture::entrada(qint64 herramienta, const QString& cantidad, const QStringList& series,
                             const QString& costo)
{
    // Entries are saved as type 1, concept 1, carrying the caller's serial numbers and cost.
    return documento(1, 1, herramienta, cantidad, series, costo);
}

qint64 StockFixture::salida(qint64 herramienta, const QString& cantidad)
{
    // Exits use type 2, concept 7, with no serial numbers and a cost of "0", so they carry no
    // units.
    return documento(2, 7, herramienta, cantidad, {}, QStringLiteral("0"));
}

qint64 StockFixture::documento(int tipo, qint64 concepto, qint64 herramienta, const QString& cantidad,
                               const QStringList& series, const QString& costo)
{
    // The service supplies empty record sets shaped as GuardaMovimiento expects. Each set gets its
    // rows through addNew, setValue and update before the save.
    clsSrvMovimientos movimientos(m_db);
    RecordSet master = movimientos.ObtenMasterVacio(), detalle = movimientos.ObtenDetalleVacio(),
              unidades = movimientos.ObtenSeriesVacias();
    master.addNew();
    master.setValue(u"TIPO", tipo);
    master.setValue(u"ID_CONCEPTO", concepto);
    // The date comes from the system clock, not from any work date a test sets elsewhere.
    master.setValue(u"FECHA", QDate::currentDate());
    master.update();
    detalle.addNew();
    // The single detail line is partida 1, and every unit row below refers to it.
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_HERRAMIENTA", herramienta);
    detalle.setValue(u"CANTIDAD", cantidad);
    detalle.setValue(u"COSTO", costo);
    detalle.update();
    // An empty list leaves the series record set without rows. Three serials give three unit rows
    // for the same tool and partida.
    for (const QString& serie : series) {
        unidades.addNew();
        unidades.setValue(u"ID_HERRAMIENTA", herramienta);
        unidades.setValue(u"PARTIDA", 1);
        unidades.setValue(u"SERIE_DESC", serie);
        unidades.update();
    }
    return movimientos.GuardaMovimiento(master, detalle, unidades);
}

namespace {

std::string lines(Database& db, const QString& sql, int fields,
                  const std::function<QString(const Value*)>& line,
                  const QString& separator = QStringLiteral(" | "))
{
    // Every column is declared as Text, so forEach hands over each field as a string whatever its
    // stored type. The names C0, C1 and so on only fill the column list.
    QList<Column> columns;
    for (int i = 0; i < fields; ++i)
        columns.append({QStringLiteral("C%1").arg(i), ColumnType::Text, 0});
    QStringList out;
    // The callback gets one Value array per row, indexed like the SELECT list. A query with no
    // rows gives an empty string.
    db.forEach(sql, {}, columns, [&](const Value* v) { out << line(v); });
    return out.join(separator).toStdString();
}

QString plain(const Value& v)
{
    // Reads the stored raw integer through its text form and builds a Decimal4 from it. A null or
    // non-numeric field parses as 0 under QString::toLongLong.
    return Decimal4::fromRaw(v.toString().toLongLong()).toPlainString();
}

} // namespace

std::string StockFixture::existencias()
{
    // The fourth column is computed in SQL, so total is always the sum of the two stored stock
    // columns of that row.
    return lines(
        m_db,
        QStringLiteral(
            "SELECT CLAVE_HERRAMIENTA, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO, "
            "EXISTENCIAS_ALMACEN + EXISTENCIAS_RESGUARDO FROM CatHerramientas ORDER BY ID_HERRAMIENTA"),
        4, [](const Value* v) {
            return QStringLiteral("%1 store=%2 custody=%3 total=%4")
                .arg(v[0].toString(), plain(v[1]), plain(v[2]), plain(v[3]));
        });
}

std::string StockFixture::tenencias()
{
    // Only balances above 0 appear, so a holding returned in full drops out of the line instead of
    // showing 0.
    return lines(m_db,
                 QStringLiteral("SELECT e.NOMBRE, h.CLAVE_HERRAMIENTA, x.BALANCE FROM ExistenciasEmpleado x "
                                "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = x.ID_EMPLEADO "
                                "JOIN CatHerramientas h ON h.ID_HERRAMIENTA = x.ID_HERRAMIENTA "
                                "WHERE x.BALANCE > 0 ORDER BY e.NOMBRE, h.CLAVE_HERRAMIENTA"),
                 3, [](const Value* v) {
                     return QStringLiteral("%1 %2=%3").arg(v[0].toString(), v[1].toString(), plain(v[2]));
                 });
}

std::string StockFixture::unidades()
{
    return lines(
        m_db,
        QStringLiteral("SELECT s.SERIE_DESC, s.UBICACION, e.NOMBRE FROM SeriesHerramienta s "
                       "LEFT JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = s.ID_EMPLEADO ORDER BY s.ID_SERIE"),
        3,
        [](const Value* v) {
            // UBICACION "1" shows as store and "3" as gone. Any other value shows the employee's
            // name, which the LEFT JOIN leaves empty when no employee matches.
            const QString place = v[1].toString() == u"1"   ? QStringLiteral("store")
                                  : v[1].toString() == u"3" ? QStringLiteral("gone")
                                                            : v[2].toString();
            return v[0].toString() + u'=' + place;
        },
        QStringLiteral(" "));
}

std::string StockFixture::precios()
{
    return lines(
        m_db, QStringLiteral("SELECT CLAVE_HERRAMIENTA, PRECIO FROM CatHerramientas ORDER BY ID_HERRAMIENTA"),
        2, [](const Value* v) { return v[0].toString() + u'=' + plain(v[1]); }, QStringLiteral(" "));
}

std::string StockFixture::huella()
{
    std::string counts;
    // The nine tables are counted in this fixed order. Each entry ends with a space, e.g.
    // "MovimientosMaster=2 MovimientosDetalle=2 ".
    for (const char* table : {"MovimientosMaster", "MovimientosDetalle", "MovimientosSeries",
                              "SeriesHerramienta", "ResguardosMaster", "ResguardosDetalle",
                              "ResguardosSeries", "DevolucionesDetalle", "ExistenciasEmpleado"}) {
        counts += std::string(table) + '=' +
                  m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)), {},
                              ColumnType::Integer)
                      .toString()
                      .toStdString() +
                  ' ';
    }
    // Newlines separate the counts and the four pictures, so two snapshots compare equal only when
    // the counts and every picture match.
    return counts + "\n" + existencias() + "\n" + tenencias() + "\n" + unidades() + "\n" + precios();
}
