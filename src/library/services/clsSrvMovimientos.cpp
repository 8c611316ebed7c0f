/*
 * Implements the movements service over one Database connection. Every read is a single query
 * whose result columns are declared here or in MovimientosCampos, and filter texts become SQL only
 * through Condition, using the field maps defined below. Saves and exit cancellations are carried
 * out by MovimientosGuardado, either inside a transaction this service opens and commits or inside
 * one the caller passes in. Errors from GuardaMovimiento are rethrown with the text set through
 * DescripcionMovimiento as their detail. CancelaSalida makes its own checks on the exit before it
 * hands the cancellation over.
 */
#include "clsSrvMovimientos.h"

#include "Condition.h"
#include "FechasDocumento.h"
#include "FilasRecibidas.h"
#include "MovimientosCampos.h"
#include "MovimientosGuardado.h"
#include "ServiceError.h"
#include "TextFold.h"

#include <QSet>
#include <optional>

namespace {

// The two values MovimientosMaster.TIPO may take. requiereTipo refuses any other value with 2210,
// and the kardex counts every line whose type is not Entrada as an exit.
constexpr int Entrada = 1;
constexpr int Salida = 2;

void requiereTipo(int tipo)
{
    if (tipo != Entrada && tipo != Salida) throw ServiceError(2210, {QString::number(tipo)});
}

const SqlFieldMap& camposMovimientos()
{
    static const SqlFieldMap fields = [] {
        SqlFieldMap map;
        // All three names for the document number resolve to FOLIO, the number within its type, so
        // a filter on the number people see never reaches the identity column.
        const SqlField numero{QStringLiteral("MovimientosMaster.FOLIO"), ColumnType::Integer};
        map.insert(QStringLiteral("ID_MASTERMOVIMIENTO"), numero);
        map.insert(QStringLiteral("DOCUMENTO"), numero);
        map.insert(QStringLiteral("FOLIO"), numero);
        map.insert(QStringLiteral("FECHA"), {QStringLiteral("MovimientosMaster.FECHA"), ColumnType::Date});
        map.insert(QStringLiteral("REFERENCIA"),
                   {QStringLiteral("MovimientosMaster.REFERENCIA"), ColumnType::Text});
        map.insert(QStringLiteral("MONTO"), {QStringLiteral("MovimientosMaster.MONTO"), ColumnType::Decimal});
        map.insert(QStringLiteral("ID_CONCEPTO"),
                   {QStringLiteral("MovimientosMaster.ID_CONCEPTO"), ColumnType::Integer});
        map.insert(QStringLiteral("OBSERVACION"),
                   {QStringLiteral("MovimientosMaster.OBSERVACION"), ColumnType::Text});
        map.insert(QStringLiteral("ID_USUARIO"),
                   {QStringLiteral("MovimientosMaster.ID_USUARIO"), ColumnType::Integer});
        map.insert(QStringLiteral("TIPO"), {QStringLiteral("MovimientosMaster.TIPO"), ColumnType::Integer});
        // DESCRIPCION resolves to the concept's text, which only ObtenMovimientos can supply,
        // because its query joins CatConceptosMovim.
        map.insert(QStringLiteral("DESCRIPCION"),
                   {QStringLiteral("CatConceptosMovim.DESCRIPCION"), ColumnType::Text});
        return map;
    }();
    return fields;
}

const SqlFieldMap& camposSeries()
{
    // Filter fields accepted by leeSeries. NOMBRE_EMPLEADO comes from the LEFT JOIN on
    // CatHerrEmpleados in that query.
    static const SqlFieldMap fields = {
        {QStringLiteral("UBICACION"), {QStringLiteral("SeriesHerramienta.UBICACION"), ColumnType::Integer}},
        {QStringLiteral("SERIE_DESC"), {QStringLiteral("SeriesHerramienta.SERIE_DESC"), ColumnType::Text}},
        {QStringLiteral("ID_SERIE"), {QStringLiteral("SeriesHerramienta.ID_SERIE"), ColumnType::Integer}},
        {QStringLiteral("ID_EMPLEADO"),
         {QStringLiteral("SeriesHerramienta.ID_EMPLEADO"), ColumnType::Integer}},
        {QStringLiteral("NOMBRE_EMPLEADO"), {QStringLiteral("CatHerrEmpleados.NOMBRE"), ColumnType::Text}},
    };
    return fields;
}

const QList<Column>& columnasMovimientos()
{
    // Declared columns of ObtenMovimientos in SELECT order. The first one is labelled
    // ID_MASTERMOVIMIENTO, but the query fills it with FOLIO.
    static const QList<Column> columns = {
        {QStringLiteral("ID_MASTERMOVIMIENTO"), ColumnType::Integer, 0},
        {QStringLiteral("FECHA"), ColumnType::Date, 0},
        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
        {QStringLiteral("REFERENCIA"), ColumnType::Text, MovimientosCampos::LargoReferencia},
        {QStringLiteral("MONTO"), ColumnType::Decimal, 0},
        {QStringLiteral("ID_CONCEPTO"), ColumnType::Integer, 0},
        {QStringLiteral("OBSERVACION"), ColumnType::Text, 0},
        {QStringLiteral("TIPO"), ColumnType::Integer, 0},
        {QStringLiteral("ID_USUARIO"), ColumnType::Integer, 0},
    };
    return columns;
}

const QList<Column>& columnasKardex()
{
    // The kardex as returned, 12 columns. The single read CANTIDAD is split into CANTIDAD_ENTRADA
    // and CANTIDAD_SALIDA, and SALDO is inserted after them. MONTO carries the line's SUBTOTAL.
    static const QList<Column> columns = {
        {QStringLiteral("ID_MASTERMOVIMIENTO"), ColumnType::Integer, 0},
        {QStringLiteral("FECHA"), ColumnType::Date, 0},
        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
        {QStringLiteral("REFERENCIA"), ColumnType::Text, MovimientosCampos::LargoReferencia},
        {QStringLiteral("TIPO"), ColumnType::Integer, 0},
        {QStringLiteral("CANTIDAD_ENTRADA"), ColumnType::Decimal, 0},
        {QStringLiteral("CANTIDAD_SALIDA"), ColumnType::Decimal, 0},
        {QStringLiteral("SALDO"), ColumnType::Decimal, 0},
        {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
        {QStringLiteral("MONTO"), ColumnType::Decimal, 0},
        {QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0},
        {QStringLiteral("PARTIDA"), ColumnType::Integer, 0},
    };
    return columns;
}

// Columns in the order of columnasKardex() except the three computed ones, which the reader fills.
const QList<Column>& columnasKardexLeidas()
{
    // Ten columns that must match the kardex SELECT one for one. Indexes 0 to 4 are copied
    // unchanged, 5 (CANTIDAD) is split by the reader, and 6 to 9 are copied after the three
    // computed values.
    static const QList<Column> columns = {
        {QStringLiteral("ID_MASTERMOVIMIENTO"), ColumnType::Integer, 0},
        {QStringLiteral("FECHA"), ColumnType::Date, 0},
        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
        {QStringLiteral("REFERENCIA"), ColumnType::Text, MovimientosCampos::LargoReferencia},
        {QStringLiteral("TIPO"), ColumnType::Integer, 0},
        {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0},
        {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
        {QStringLiteral("SUBTOTAL"), ColumnType::Decimal, 0},
        {QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0},
        {QStringLiteral("PARTIDA"), ColumnType::Integer, 0},
    };
    return columns;
}

// The same error with the text of the operation as its detail, for the log.
[[noreturn]] void conDescripcion(const ServiceError& e, const QString& descripcion)
{
    // The error is rethrown untouched when it has no message number, when no description is set,
    // or when it already has a detail, so an inner detail is never overwritten.
    if (e.messageNumber() == 0 || descripcion.isEmpty() || !e.detail().isEmpty()) throw e;
    throw ServiceError(e.messageNumber(), e.arguments(), descripcion);
}

} // namespace

clsSrvMovimientos::clsSrvMovimientos(Database& db) : m_db(db) {}

RecordSet clsSrvMovimientos::ObtenMasterVacio() const
{
    return RecordSet(MovimientosCampos::master());
}
RecordSet clsSrvMovimientos::ObtenDetalleVacio() const
{
    return RecordSet(MovimientosCampos::detalle());
}
RecordSet clsSrvMovimientos::ObtenSeriesVacias() const
{
    return RecordSet(MovimientosCampos::series());
}

QString clsSrvMovimientos::ValidaSeries(const RecordSet& series)
{
    const FilasRecibidas filas(series, FilasRecibidas::Alcance::Vista); // the caller filters it on purpose
    // The check cannot work without ID_HERRAMIENTA and SERIE_DESC; ID_SERIE is optional and is
    // looked up with column().
    const int cHerramienta = filas.requiredColumn(u"ID_HERRAMIENTA");
    const int cDesc = filas.requiredColumn(u"SERIE_DESC");
    const int cSerie = filas.column(u"ID_SERIE");
    // The units the rows name keep the number the rows give them, so another unit's current number only
    // stands in the way when that unit is not among the rows (two units may swap numbers).
    QSet<QPair<qint64, qint64>> renombradas;
    // Only rows with a positive ID_SERIE rename an existing unit; rows for new units add nothing
    // to this set.
    for (int fila = 0; fila < filas.count(); ++fila)
        if (filas.value(fila, cSerie).toInt64() > 0)
            renombradas.insert(
                {filas.value(fila, cHerramienta).toInt64(), filas.value(fila, cSerie).toInt64()});
    QSet<QPair<qint64, QString>> vistas;
    // The rows are checked in order and the first offending number is returned. Example: unit 5
    // goes from "X1" to "X2" and unit 6 from "X2" to "X1". The lookup for "X2" that skips unit 5
    // finds unit 6, but (tool, 6) is in renombradas, so the swap passes.
    for (int fila = 0; fila < filas.count(); ++fila) {
        const QString serie = filas.value(fila, cDesc).toString().trimmed();
        // A blank number is answered with " " rather than an empty text, because an empty result
        // means every number may be used.
        if (serie.isEmpty()) return QStringLiteral(" ");
        if (serie.size() > MovimientosCampos::LargoSerie) return serie;
        const qint64 herramienta = filas.value(fila, cHerramienta).toInt64();
        // The key is folded so that "ab" and "AB" typed for the same tool count as a repeat,
        // matching the tc_fold comparison in the query.
        const QPair<qint64, QString> clave{herramienta, foldText(serie)};
        if (vistas.contains(clave)) return serie;
        vistas.insert(clave);
        // The row's own unit is left out of the search. An ID_SERIE of zero or less is passed as
        // 0, so for a new row every stored unit with that number counts.
        const Value otra = m_db.scalar(
            QStringLiteral("SELECT ID_SERIE FROM SeriesHerramienta "
                           "WHERE ID_HERRAMIENTA = ? AND tc_fold(SERIE_DESC) = tc_fold(?) AND ID_SERIE <> ?"),
            {herramienta, serie, std::max<qint64>(filas.value(fila, cSerie).toInt64(), 0)},
            ColumnType::Integer);
        // A match is a conflict only when the unit holding the number is not itself being
        // renumbered by the rows.
        if (!otra.isNull() && !renombradas.contains({herramienta, otra.toInt64()})) return serie;
    }
    return {};
}

QDate clsSrvMovimientos::ObtenFechaMinimaMovimiento(const QDate& hoy)
{
    // The same rule as custody and returns: one series of dates for every kind of document.
    Transaction tx(m_db, TransactionMode::Read);
    // An invalid date means there is no standing document, and the caller's `hoy` is returned
    // instead.
    const QDate ultima = FechasDocumento::ultima(m_db);
    tx.commit();
    return ultima.isValid() ? ultima : hoy;
}

qint64 clsSrvMovimientos::GuardaMovimiento(const RecordSet& master, const RecordSet& detalle,
                                           const RecordSet& series)
{
    try {
        // If guarda throws, tx leaves scope without commit, so nothing of the document is kept.
        Transaction tx(m_db);
        // The result is the folio, the number within the type, whereas guardaMovimientoEn returns
        // the inner id.
        const qint64 folio = MovimientosGuardado(m_db).guarda(master, detalle, series).folio;
        tx.commit();
        return folio;
    } catch (const ServiceError& e) {
        // conDescripcion is [[noreturn]] and always throws, so the catch needs no return
        // statement.
        conDescripcion(e, m_descripcion);
    }
}

qint64 clsSrvMovimientos::guardaMovimientoEn(Transaction& abierta, const RecordSet& master,
                                             const RecordSet& detalle, const RecordSet& series)
{
    // Works only through abierta.db() and never commits, which is why it can be static. Its .id is
    // the identity key that ResguardosMaster.ID_MOVIMIENTO_BAJA refers to.
    return MovimientosGuardado(abierta.db()).guarda(master, detalle, series).id;
}

void clsSrvMovimientos::cancelaSalidaEn(Transaction& abierta, qint64 idMasterMovimiento)
{
    MovimientosGuardado(abierta.db()).cancelaSalida(idMasterMovimiento);
}

void clsSrvMovimientos::CancelaSalida(qint64 folio)
{
    Transaction tx(m_db);
    std::optional<std::pair<qint64, bool>> salida;
    // The exit is found by type and folio together, because folios repeat across types.
    m_db.forEach(QStringLiteral("SELECT ID_MASTERMOVIMIENTO, CANCELADO FROM MovimientosMaster "
                                "WHERE TIPO = ? AND FOLIO = ?"),
                 {Salida, folio},
                 {{QStringLiteral("ID_MASTERMOVIMIENTO"), ColumnType::Integer, 0},
                  {QStringLiteral("CANCELADO"), ColumnType::Boolean, 0}},
                 [&](const Value* v) {
                     salida = std::pair{v[0].toInt64(), v[1].toBool()};
                 });
    const QString numero = QString::number(folio);
    // Both refusals are thrown before anything is written, and the message carries the folio the
    // user knows.
    if (!salida) throw ServiceError(2226, {numero});
    if (salida->second) throw ServiceError(2227, {numero});
    // A ResguardosMaster row of TIPO 2 that is not cancelled and names this exit in
    // ID_MOVIMIENTO_BAJA blocks the cancellation. The message gives both the exit's number and
    // that document's number.
    const Value devolucion =
        m_db.scalar(QStringLiteral("SELECT FOLIO FROM ResguardosMaster "
                                   "WHERE TIPO = 2 AND ID_MOVIMIENTO_BAJA = ? AND CANCELADO = 0"),
                    {salida->first}, ColumnType::Integer);
    if (!devolucion.isNull()) throw ServiceError(2758, {numero, QString::number(devolucion.toInt64())});
    try {
        MovimientosGuardado(m_db).cancelaSalida(salida->first);
    } catch (const ServiceError& e) {
        // Another workstation cancelled it meanwhile: the user knows the document by its number.
        if (e.messageNumber() == 2227) throw ServiceError(2227, {numero});
        // Every error other than 2227 propagates unchanged, and the uncommitted transaction drops
        // anything written.
        throw;
    }
    tx.commit();
}

RecordSet clsSrvMovimientos::ObtenMovimientos(const QString& filtro, int tipo)
{
    requiereTipo(tipo);
    const SqlFragment condicion = Condition(filtro).toSql(camposMovimientos(), m_db.backend());
    // The type parameter must come first, because its ? comes before the condition's placeholders
    // in the statement.
    QList<Value> params{tipo};
    params += condicion.params;
    // The inner join with CatConceptosMovim lists only documents whose concept exists.
    return m_db.query(
        QStringLiteral(
            "SELECT MovimientosMaster.FOLIO, MovimientosMaster.FECHA, "
            "CatConceptosMovim.DESCRIPCION, MovimientosMaster.REFERENCIA, MovimientosMaster.MONTO, "
            "MovimientosMaster.ID_CONCEPTO, MovimientosMaster.OBSERVACION, MovimientosMaster.TIPO, "
            "MovimientosMaster.ID_USUARIO FROM MovimientosMaster JOIN CatConceptosMovim "
            "ON CatConceptosMovim.ID_CONCEPTO = MovimientosMaster.ID_CONCEPTO "
            "WHERE MovimientosMaster.TIPO = ? AND MovimientosMaster.CANCELADO = 0") +
            (condicion.sql.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion.sql) +
            QStringLiteral(" ORDER BY MovimientosMaster.FOLIO"),
        params, columnasMovimientos());
}

RecordSet clsSrvMovimientos::ObtenDetalleMovimiento(qint64 idMaster, int tipo)
{
    requiereTipo(tipo);
    // idMaster is compared with FOLIO together with TIPO, since a number names a document only
    // within its type. CANCELADO is not filtered here. The trailing CAST(NULL AS BIGINT) fills the
    // last detail field, which no stored column supplies, so the column count matches
    // MovimientosCampos::detalle().
    return m_db.query(
        QStringLiteral(
            "SELECT d.ID_DETALLEMOV, d.PARTIDA, d.ID_HERRAMIENTA, h.CLAVE_HERRAMIENTA, h.DESCRIPCION, "
            "u.DESCRIPCION, d.CANTIDAD, d.COSTO, d.SUBTOTAL, h.EXISTENCIAS_ALMACEN, h.SERIE, h.ID_IMAGEN, "
            "CAST(NULL AS BIGINT) FROM MovimientosDetalle d "
            "JOIN MovimientosMaster m ON m.ID_MASTERMOVIMIENTO = d.ID_MASTERMOVIMIENTO "
            "JOIN CatHerramientas h ON h.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
            "LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD "
            "WHERE m.FOLIO = ? AND m.TIPO = ? ORDER BY d.PARTIDA"),
        {idMaster, tipo}, MovimientosCampos::detalle());
}

RecordSet clsSrvMovimientos::ObtenKardexHerramienta(qint64 idHerramienta)
{
    RecordSet kardex(columnasKardex());
    kardex.reserve(32); // most tools have fewer lines: no regrowth while reading
    // Starts at zero, so SALDO is the running stock derived from standing lines only, not the
    // value read from CatHerramientas.
    Decimal4 saldo;
    std::vector<Value> fila; // one buffer for every row: appendRow moves the values out, the capacity stays
    fila.reserve(size_t(columnasKardex().size()));
    m_db.forEach(QStringLiteral("SELECT m.FOLIO, m.FECHA, c.DESCRIPCION, m.REFERENCIA, m.TIPO, d.CANTIDAD, "
                                "d.COSTO, d.SUBTOTAL, d.ID_DETALLEMOV, d.PARTIDA FROM MovimientosDetalle d "
                                "JOIN MovimientosMaster m ON m.ID_MASTERMOVIMIENTO = d.ID_MASTERMOVIMIENTO "
                                "JOIN CatConceptosMovim c ON c.ID_CONCEPTO = m.ID_CONCEPTO "
                                "WHERE d.ID_HERRAMIENTA = ? AND m.CANCELADO = 0 "
                                "ORDER BY m.FECHA, m.ID_MASTERMOVIMIENTO, d.PARTIDA"),
                 {idHerramienta}, columnasKardexLeidas(), [&](const Value* v) {
                     // Example: an entry of 10 then an exit of 3 produce the rows (10, 0, SALDO
                     // 10) and (0, 3, SALDO 7).
                     const bool entrada = v[4].toInt64() == Entrada;
                     const Decimal4 cantidad = v[5].toDecimal();
                     saldo += entrada ? cantidad : -cantidad;
                     fila.clear();
                     for (int i = 0; i < 5; ++i)
                         fila.push_back(v[i]);
                     fila.emplace_back(entrada ? cantidad : Decimal4());
                     fila.emplace_back(entrada ? Decimal4() : cantidad);
                     fila.emplace_back(saldo);
                     // Index 5 is skipped because the three computed values have already replaced
                     // CANTIDAD.
                     for (int i = 6; i < 10; ++i)
                         fila.push_back(v[i]);
                     kardex.appendRow(std::move(fila));
                 });
    return kardex;
}

RecordSet clsSrvMovimientos::leeSeries(const QString& where, const QList<Value>& params,
                                       const QString& filtro)
{
    // `where` brings its own ? placeholders. `params` fill them first, and the condition's
    // parameters follow in the same order as the SQL.
    const SqlFragment condicion = Condition(filtro).toSql(camposSeries(), m_db.backend());
    QList<Value> todos = params;
    todos += condicion.params;
    // The constants fill the series fields that no unit row has: CAST(NULL) for PARTIDA and
    // ID_DETALLEMOV, and 0 for SELECCION (ObtenSeriesDetalle puts -1 there instead). The LEFT JOIN
    // keeps units that no employee holds.
    return m_db.query(
        QStringLiteral(
            "SELECT SeriesHerramienta.ID_SERIE, SeriesHerramienta.ID_HERRAMIENTA, CAST(NULL AS BIGINT), "
            "SeriesHerramienta.SERIE_DESC, SeriesHerramienta.UBICACION, 0, CAST(NULL AS BIGINT), "
            "CatHerrEmpleados.NOMBRE, SeriesHerramienta.ID_EMPLEADO FROM SeriesHerramienta "
            "LEFT JOIN CatHerrEmpleados ON CatHerrEmpleados.ID_EMPLEADO = SeriesHerramienta.ID_EMPLEADO "
            "WHERE ") +
            where + (condicion.sql.isEmpty() ? QString() : QStringLiteral(" AND ") + condicion.sql) +
            QStringLiteral(" ORDER BY SeriesHerramienta.ID_SERIE"),
        todos, MovimientosCampos::series());
}

RecordSet clsSrvMovimientos::ObtenSeriesHerramienta(qint64 idHerramienta, const QString& filtro)
{
    return leeSeries(QStringLiteral("SeriesHerramienta.ID_HERRAMIENTA = ?"), {idHerramienta}, filtro);
}

RecordSet clsSrvMovimientos::ObtenSeriesDetalle(qint64 idDetalleMov)
{
    // Units are reached through MovimientosSeries, so only units recorded against that line are
    // returned, each with the line's PARTIDA and ID_DETALLEMOV.
    return m_db.query(
        QStringLiteral("SELECT s.ID_SERIE, s.ID_HERRAMIENTA, d.PARTIDA, s.SERIE_DESC, s.UBICACION, -1, "
                       "d.ID_DETALLEMOV, e.NOMBRE, s.ID_EMPLEADO FROM MovimientosSeries ms "
                       "JOIN MovimientosDetalle d ON d.ID_DETALLEMOV = ms.ID_DETALLEMOV "
                       "JOIN SeriesHerramienta s ON s.ID_SERIE = ms.ID_SERIE "
                       "LEFT JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = s.ID_EMPLEADO "
                       "WHERE ms.ID_DETALLEMOV = ? ORDER BY s.ID_SERIE"),
        {idDetalleMov}, MovimientosCampos::series());
}

RecordSet clsSrvMovimientos::ObtenSeriesEmpleado(qint64 idHerramienta, qint64 idEmpleado)
{
    // A tool id of zero or less drops the tool condition, which returns the employee's held units
    // (UBICACION 2) across all tools.
    if (idHerramienta <= 0)
        return leeSeries(
            QStringLiteral("SeriesHerramienta.UBICACION = 2 AND SeriesHerramienta.ID_EMPLEADO = ?"),
            {idEmpleado});
    return leeSeries(
        QStringLiteral("SeriesHerramienta.ID_HERRAMIENTA = ? AND SeriesHerramienta.UBICACION = 2 "
                       "AND SeriesHerramienta.ID_EMPLEADO = ?"),
        {idHerramienta, idEmpleado});
}

RecordSet clsSrvMovimientos::ObtenSeriesDisponibles(qint64 idHerramienta, int modo)
{
    if (modo != 0) throw ServiceError(2229, {QString::number(modo)});
    RecordSet unidades =
        leeSeries(QStringLiteral("SeriesHerramienta.ID_HERRAMIENTA = ? AND SeriesHerramienta.UBICACION = 1"),
                  {idHerramienta});
    // leeSeries returns PARTIDA as null, so every row is copied with PARTIDA set to 1 and all
    // other values unchanged.
    const int partida = unidades.fieldIndex(u"PARTIDA");
    RecordSet disponibles(unidades.columns());
    disponibles.reserve(unidades.recordCount());
    for (int fila = 0; fila < unidades.recordCount(); ++fila) {
        std::vector<Value> valores;
        for (int c = 0; c < unidades.columnCount(); ++c)
            valores.push_back(c == partida ? Value(qint64(1)) : unidades.valueAt(fila, c));
        disponibles.appendRow(std::move(valores));
    }
    return disponibles;
}

RecordSet clsSrvMovimientos::ObtenSeriesIniciales(qint64 idHerramienta)
{
    RecordSet filas =
        leeSeries(QStringLiteral("SeriesHerramienta.ID_HERRAMIENTA = ? AND SeriesHerramienta.UBICACION = 1"),
                  {idHerramienta});
    const Decimal4 almacen =
        m_db.scalar(
                QStringLiteral("SELECT EXISTENCIAS_ALMACEN FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                {idHerramienta}, ColumnType::Decimal)
            .toDecimal();
    // Integer division keeps only whole units of stock. Example: 5.5 in store with 3 units there
    // gives 5 - 3 = 2 blank rows. When the units equal or exceed the whole stock, n is not
    // positive and no row is added.
    for (qint64 n = almacen.raw() / Decimal4::Scale - filas.recordCount(); n > 0; --n)
        filas.appendRow({Value(), Value(idHerramienta), Value(), Value(QString()), Value(qint64(1)),
                         Value(false), Value(), Value(), Value()});
    // The cursor is put back on the first row after the appends.
    filas.moveFirst();
    return filas;
}

bool clsSrvMovimientos::RequiereCapturaSeries(qint64 idHerramienta)
{
    bool requiere = false;
    // When the tool does not exist no row comes back, the callback never runs, and the answer
    // stays false.
    m_db.forEach(
        QStringLiteral(
            "SELECT EXISTENCIAS_ALMACEN, (SELECT count(*) FROM SeriesHerramienta "
            "WHERE ID_HERRAMIENTA = ? AND UBICACION = 1) FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
        {idHerramienta, idHerramienta},
        {{QStringLiteral("ALMACEN"), ColumnType::Decimal, 0},
         {QStringLiteral("UNIDADES"), ColumnType::Integer, 0}},
        [&](const Value* v) { requiere = v[0].toDecimal().raw() / Decimal4::Scale > v[1].toInt64(); });
    return requiere;
}
