/*
 * Keeps the tool catalogue. Saves turn the editor's record, through toolValues, into column/value
 * pairs that become an INSERT or an UPDATE. Inside the transaction, the unit and classification
 * they name are checked, and a unique violation becomes message 2100. ModificaHerramienta reads
 * the tool's prior state and hands it to HerramientasSeries, which checks the serial number change
 * before the UPDATE and applies it after. Lists stream rows and replace unit and classification
 * keys with names from HerramientasNombres. AsignaTextoProceso and QuitaImagenHerramientas both
 * set m_textoProceso.
 */
#include "clsSrvHerramientas.h"

#include "BloqueoFilas.h"
#include "Condition.h"
#include "HerramientasNombres.h"
#include "HerramientasRegistro.h"
#include "HerramientasSeries.h"
#include "LimitesCifras.h"
#include "ServiceError.h"
#include "TextFold.h"

namespace {

// LEFT joins keep a tool with no unit or classification in the result, with NULL names.
const QString From =
    QStringLiteral(" FROM CatHerramientas"
                   " LEFT JOIN CatUnidades ON CatUnidades.ID_UNIDADES = CatHerramientas.ID_UNIDAD"
                   " LEFT JOIN CatClasificaciones ON CatClasificaciones.ID_CLASIFICACIONES = "
                   "CatHerramientas.ID_CLASIFICACION");

// ObtenHerramientas' result; positions 3 and 4 hold names, while its statement reads keys there.
const QList<Column> ListColumns = {
    {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
    {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
    {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
    {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
    {QStringLiteral("CLASIFICACION"), ColumnType::Text, 100},
    {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
    {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
    {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50},
};

// Must match the order of ObtenHerramienta's SELECT list, which fills these columns by position.
const QList<Column> ToolColumns = {
    {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
    {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
    {QStringLiteral("ID_CLASIFICACION"), ColumnType::Integer, 0},
    {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
    {QStringLiteral("CLASIFICACION"), ColumnType::Text, 100},
    {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
    {QStringLiteral("CLAVE_FABRICANTE"), ColumnType::Text, 255},
    {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
    {QStringLiteral("ESPECIFICACIONES"), ColumnType::Text, 255},
    {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50},
    {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
    {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
};

// ObtenHerramientasExistencia's result; EXISTENCIAS is store stock only.
const QList<Column> StockColumns = {
    {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
    {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
    {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
    {QStringLiteral("EXISTENCIAS"), ColumnType::Decimal, 0},
    {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
    {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
    {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
};

// Lists come in the order of the folded key, code point by code point on both back ends.
QString orderByKey(Backend backend)
{
    // SQLite's default binary comparison of UTF-8 already follows code points; COLLATE "C" makes
    // PostgreSQL order the same way.
    return QStringLiteral(" ORDER BY tc_fold(CatHerramientas.CLAVE_HERRAMIENTA)") +
           (backend == Backend::PostgreSQL ? QStringLiteral(" COLLATE \"C\"") : QString());
}

// An empty condition adds no WHERE at all.
QString where(const SqlFragment& condition)
{
    return condition.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

// Absent gives nullopt, so HerramientasSeries can tell "not sent" from false.
std::optional<bool> optionalFlag(const HerramientasRegistro& r, QStringView field)
{
    if (!r.has(field)) return std::nullopt;
    return r.flag(field);
}

// The columns of CatHerramientas a save writes, read from the editor's record. A change writes only the
// fields the record has (and never a NULL manufacturer's key); an addition writes them all.
QList<std::pair<QString, Value>> toolValues(const HerramientasRegistro& r, bool change)
{
    QList<std::pair<QString, Value>> out;
    // For an addition every column is appended, so an absent field is written as whatever the
    // record's reader returns for it.
    const auto put = [&](const char* column, QStringView field, const Value& v) {
        if (!change || r.has(field)) out.append({QString::fromLatin1(column), v});
    };
    put("CLAVE_HERRAMIENTA", u"CLAVE_HERRAMIENTA",
        r.text(u"CLAVE_HERRAMIENTA", 255, !change || r.has(u"CLAVE_HERRAMIENTA"), true,
               TextoSeguro::Forma::Clave));
    const Value fabricante = r.text(u"CLAVE_FABRICANTE", 255, false, false, TextoSeguro::Forma::Nombre);
    // An addition writes the manufacturer's key even when it is NULL.
    if (!change || !fabricante.isNull()) put("CLAVE_FABRICANTE", u"CLAVE_FABRICANTE", fabricante);
    put("DESCRIPCION", u"DESCRIPCION",
        r.text(u"DESCRIPCION", 255, !change || r.has(u"DESCRIPCION"), false, TextoSeguro::Forma::Nombre));
    put("ID_UNIDAD", u"ID_UNIDAD", r.optionalKey(u"ID_UNIDAD"));
    // The editor's record names the classification ID_CLASIFICACIONES, the tool's own record
    // ID_CLASIFICACION.
    const QStringView clasificacion =
        r.has(u"ID_CLASIFICACIONES") ? u"ID_CLASIFICACIONES" : u"ID_CLASIFICACION";
    put("ID_CLASIFICACION", clasificacion, r.optionalKey(clasificacion));
    put("ESPECIFICACIONES", u"ESPECIFICACIONES", r.text(u"ESPECIFICACIONES", 255));
    put("ID_IMAGEN", u"ID_IMAGEN", r.optionalKey(u"ID_IMAGEN"));
    put("SERIE", u"SERIE", Value(r.flag(u"SERIE")));
    put("LOCALIZACION", u"LOCALIZACION", r.text(u"LOCALIZACION", 50));
    return out;
}

// Linear search over the few pairs. It gives null when a change does not write the column, and
// requireCatalogueRow then skips its check.
const Value* valueOf(const QList<std::pair<QString, Value>>& values, QStringView column)
{
    for (const auto& [name, v] : values)
        if (name == column) return &v;
    return nullptr;
}

} // namespace

clsSrvHerramientas::clsSrvHerramientas(Database& db) : m_db(db) {}

void clsSrvHerramientas::AsignaTextoProceso(const QString& texto)
{
    m_textoProceso = texto;
}

const SqlFieldMap& clsSrvHerramientas::toolFields()
{
    // Built once, on first use. Unit and classification names resolve to columns of the joined
    // tables, so a condition using them needs the From joins. EXISTENCIAS aliases store stock,
    // matching StockColumns.
    static const SqlFieldMap fields = [] {
        SqlFieldMap m;
        const auto tool = [&](const char* name, ColumnType type) {
            m.insert(QString::fromLatin1(name),
                     {QStringLiteral("CatHerramientas.") + QLatin1String(name), type});
        };
        tool("ID_HERRAMIENTA", ColumnType::Integer);
        tool("CLAVE_HERRAMIENTA", ColumnType::Text);
        tool("CLAVE_FABRICANTE", ColumnType::Text);
        tool("DESCRIPCION", ColumnType::Text);
        tool("ID_UNIDAD", ColumnType::Integer);
        tool("ID_CLASIFICACION", ColumnType::Integer);
        tool("ESPECIFICACIONES", ColumnType::Text);
        tool("ID_IMAGEN", ColumnType::Integer);
        tool("SERIE", ColumnType::Boolean);
        tool("LOCALIZACION", ColumnType::Text);
        tool("PRECIO", ColumnType::Decimal);
        tool("EXISTENCIAS_ALMACEN", ColumnType::Decimal);
        tool("EXISTENCIAS_RESGUARDO", ColumnType::Decimal);
        m.insert(QStringLiteral("EXISTENCIAS"),
                 {QStringLiteral("CatHerramientas.EXISTENCIAS_ALMACEN"), ColumnType::Decimal});
        m.insert(
            QStringLiteral("EXISTENCIAS_TOTALES"),
            {QStringLiteral("(CatHerramientas.EXISTENCIAS_ALMACEN + CatHerramientas.EXISTENCIAS_RESGUARDO)"),
             ColumnType::Decimal});
        // The unit and classification by the list's names and by the table.field names of the filter builder;
        // the qualified names must be here, or "CatUnidades.DESCRIPCION" would fall back to the tool's own.
        const SqlField unidad{QStringLiteral("CatUnidades.DESCRIPCION"), ColumnType::Text};
        const SqlField clasificacion{QStringLiteral("CatClasificaciones.DESCRIPCION"), ColumnType::Text};
        m.insert(QStringLiteral("UNIDAD"), unidad);
        m.insert(QStringLiteral("CatUnidades.DESCRIPCION"), unidad);
        m.insert(QStringLiteral("CatUnidades.ID_UNIDADES"),
                 {QStringLiteral("CatUnidades.ID_UNIDADES"), ColumnType::Integer});
        m.insert(QStringLiteral("CLASIFICACION"), clasificacion);
        m.insert(QStringLiteral("CatClasificaciones.DESCRIPCION"), clasificacion);
        m.insert(QStringLiteral("CatClasificaciones.ID_CLASIFICACIONES"),
                 {QStringLiteral("CatClasificaciones.ID_CLASIFICACIONES"), ColumnType::Integer});
        return m;
    }();
    return fields;
}

bool clsSrvHerramientas::ExisteClaveHerramienta(const QString& condicion)
{
    const SqlFragment condition = Condition(condicion).toSql(toolFields(), m_db.backend());
    // Always uses the joined From, since the condition may name a unit or classification; a NULL
    // scalar means no row matched.
    return !m_db.scalar(QStringLiteral("SELECT 1") + From + where(condition) + QStringLiteral(" LIMIT 1"),
                        condition.params, ColumnType::Integer)
                .isNull();
}

namespace {

// Refuses a unit or classification that does not exist (and keeps it on PostgreSQL until the save ends).
void requireCatalogueRow(Database& db, const Value* id, const char* table, const char* idColumn, int message)
{
    // A column the save does not write, or a NULL key (no unit or classification), needs no
    // catalogue row.
    if (!id || id->isNull()) return;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(QLatin1String(idColumn), QLatin1String(table)) +
        forKeyShare(db.backend());
    // The message carries the refused key as text.
    if (db.scalar(sql, {*id}, ColumnType::Integer).isNull()) throw ServiceError(message, {id->toString()});
}

void requireCatalogues(Database& db, const QList<std::pair<QString, Value>>& values)
{
    // 2106 refuses a missing unit, 2107 a missing classification.
    requireCatalogueRow(db, valueOf(values, u"ID_UNIDAD"), "CatUnidades", "ID_UNIDADES", 2106);
    requireCatalogueRow(db, valueOf(values, u"ID_CLASIFICACION"), "CatClasificaciones", "ID_CLASIFICACIONES",
                        2107);
}

// A unique violation of the tool table can only be the key.
[[noreturn]] void rethrowDuplicateKey(const ServiceError& e, const QList<std::pair<QString, Value>>& values)
{
    // Example: a change that does not send CLAVE_HERRAMIENTA but still hits 2004 reports 2100 with
    // an empty key. Any other error goes on unchanged.
    if (e.messageNumber() == 2004) {
        const Value* key = valueOf(values, u"CLAVE_HERRAMIENTA");
        throw ServiceError(2100, {key ? key->toString() : QString()}, e.detail());
    }
    throw e;
}

} // namespace

qint64 clsSrvHerramientas::AgregaHerramienta(const RecordSet& registro)
{
    const HerramientasRegistro r(registro);
    // Read before the transaction opens, so a bad field throws while nothing is open yet. An
    // addition writes every column.
    const QList<std::pair<QString, Value>> values = toolValues(r, false);
    QStringList columns, marks;
    QList<Value> params;
    for (const auto& [column, v] : values) {
        columns << column;
        marks << QStringLiteral("?");
        params << v;
    }
    Transaction tx(m_db);
    // Checked inside the transaction before the INSERT, so a missing unit stops the save before
    // any write.
    requireCatalogues(m_db, values);
    qint64 id = 0;
    try {
        // Returns the generated ID_HERRAMIENTA; when a duplicate key is rethrown, tx is never
        // committed.
        id = m_db.insert(QStringLiteral("INSERT INTO CatHerramientas (%1) VALUES (%2)")
                             .arg(columns.join(u", "), marks.join(u", ")),
                         params, QStringLiteral("ID_HERRAMIENTA"));
    } catch (const ServiceError& e) {
        rethrowDuplicateKey(e, values);
    }
    tx.commit();
    return id;
}

void clsSrvHerramientas::ModificaHerramienta(const RecordSet& registro, qint64 idHerramienta,
                                             const RecordSet* series)
{
    const HerramientasRegistro r(registro);
    const QList<std::pair<QString, Value>> values = toolValues(r, true);

    Transaction tx(m_db);
    // The prior key, serial flag and both stocks, read with forUpdate for the back end;
    // HerramientasSeries judges the change against them.
    const RecordSet current =
        m_db.query(QStringLiteral("SELECT CLAVE_HERRAMIENTA, SERIE, EXISTENCIAS_ALMACEN, "
                                  "EXISTENCIAS_RESGUARDO FROM CatHerramientas "
                                  "WHERE ID_HERRAMIENTA = ?") +
                       forUpdate(m_db.backend()),
                   {idHerramienta},
                   {{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                    {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                    {QStringLiteral("EXISTENCIAS_ALMACEN"), ColumnType::Decimal, 0},
                    {QStringLiteral("EXISTENCIAS_RESGUARDO"), ColumnType::Decimal, 0}});
    // An unknown tool is refused before any write.
    if (current.recordCount() == 0) throw ServiceError(2104, {QString::number(idHerramienta)});
    const HerramientasSeries::Antes antes{current.valueAt(0, 0).toString(), current.valueAt(0, 1).toBool(),
                                          current.valueAt(0, 2).toDecimal(),
                                          current.valueAt(0, 3).toDecimal()};
    requireCatalogues(m_db, values);

    HerramientasSeries::Cambio cambio;
    // An absent SERIE keeps the stored flag, so verifica judges the flag the tool will actually
    // have.
    cambio.serie = r.has(u"SERIE") ? r.flag(u"SERIE") : antes.serie;
    cambio.seModifico = optionalFlag(r, u"SE_MODIFICO_SERIE");
    cambio.elimina = optionalFlag(r, u"ELIMINA_SERIES");
    cambio.inicializa = optionalFlag(r, u"SE_INICIALIZA_SERIES");
    HerramientasSeries units(m_db, idHerramienta, antes);
    // Verification comes before the UPDATE, so a refused serial number change leaves the tool row
    // untouched.
    units.verifica(cambio);

    // A record with no writable fields skips the UPDATE, but its serial number change is still
    // applied.
    if (!values.isEmpty()) {
        QStringList assignments;
        QList<Value> params;
        for (const auto& [column, v] : values) {
            assignments << column + QStringLiteral(" = ?");
            params << v;
        }
        const Value id(idHerramienta); // a named value: GCC misreads a temporary's copy as uninitialized
        params.append(id);
        try {
            m_db.execute(QStringLiteral("UPDATE CatHerramientas SET %1 WHERE ID_HERRAMIENTA = ?")
                             .arg(assignments.join(u", ")),
                         params);
        } catch (const ServiceError& e) {
            rethrowDuplicateKey(e, values);
        }
    }
    // The serial units are applied after the tool row, within the same transaction, using the
    // caller's series record set.
    units.aplica(cambio, series);
    tx.commit();
}

RecordSet clsSrvHerramientas::ObtenHerramientas(const QString& filtro, int modo)
{
    // modo 0 is the plain list; 1 adds EXISTENCIAS_TOTALES; anything else is refused with 2117.
    if (modo != 0 && modo != 1) throw ServiceError(2117, {QString::number(modo)});
    const SqlFragment condition = Condition(filtro).toSql(toolFields(), m_db.backend());
    // Unit and classification names come from HerramientasNombres; the joins stay only for a filter that
    // may name them.
    QString sql = QStringLiteral(
        "SELECT CatHerramientas.ID_HERRAMIENTA, CatHerramientas.CLAVE_HERRAMIENTA, "
        "CatHerramientas.DESCRIPCION,"
        " CatHerramientas.ID_UNIDAD, CatHerramientas.ID_CLASIFICACION, CatHerramientas.ID_IMAGEN,"
        " CatHerramientas.SERIE, CatHerramientas.LOCALIZACION");
    // The same as ListColumns except that positions 3 and 4 read the integer keys that
    // HerramientasNombres turns into names.
    QList<Column> read = {ListColumns[0],
                          ListColumns[1],
                          ListColumns[2],
                          {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                          {QStringLiteral("ID_CLASIFICACION"), ColumnType::Integer, 0},
                          ListColumns[5],
                          ListColumns[6],
                          ListColumns[7]};
    QList<Column> columns = ListColumns;
    if (modo == 1) {
        sql +=
            QStringLiteral(", CatHerramientas.EXISTENCIAS_ALMACEN + CatHerramientas.EXISTENCIAS_RESGUARDO");
        read.append({QStringLiteral("EXISTENCIAS_TOTALES"), ColumnType::Decimal, 0});
        columns.append(read.last());
    }
    // With no condition the joins are dropped; a condition gets the joined From, since it may name
    // a unit or classification.
    sql += (condition.sql.isEmpty() ? QStringLiteral(" FROM CatHerramientas") : From) + where(condition) +
           orderByKey(m_db.backend());

    HerramientasNombres nombres(m_db, true);
    RecordSet list(columns);
    const int width = int(columns.size());
    std::vector<Value> row; // one buffer for every row: appendRow moves the values out, not the buffer
    row.reserve(size_t(width));
    m_db.forEach(sql, condition.params, read, [&](const Value* v) {
        row.clear();
        row.push_back(v[0]);
        row.push_back(v[1]);
        row.push_back(v[2]);
        row.push_back(nombres.unidad(v[3]));
        row.push_back(nombres.clasificacion(v[4]));
        // Copies the remaining columns as read. Example: modo 0 gives width 8 and copies 5 to 7;
        // modo 1 gives width 9 and also copies EXISTENCIAS_TOTALES at 8.
        for (int c = 5; c < width; ++c)
            row.push_back(v[c]);
        list.appendRow(std::move(row));
    });
    return list;
}

RecordSet clsSrvHerramientas::ObtenHerramienta(qint64 idHerramienta)
{
    // An unknown id yields a record set with no row.
    return m_db.query(
        QStringLiteral(
            "SELECT CatHerramientas.ID_HERRAMIENTA, CatHerramientas.ID_UNIDAD, "
            "CatHerramientas.ID_CLASIFICACION,"
            " CatUnidades.DESCRIPCION, CatClasificaciones.DESCRIPCION, CatHerramientas.CLAVE_HERRAMIENTA,"
            " CatHerramientas.CLAVE_FABRICANTE, CatHerramientas.DESCRIPCION, "
            "CatHerramientas.ESPECIFICACIONES,"
            " CatHerramientas.LOCALIZACION, CatHerramientas.SERIE, CatHerramientas.ID_IMAGEN") +
            From + QStringLiteral(" WHERE CatHerramientas.ID_HERRAMIENTA = ?"),
        {idHerramienta}, ToolColumns);
}

bool clsSrvHerramientas::EliminaHerramienta(qint64 idHerramienta, const QString& clave)
{
    // Every refusal below returns before commit, so nothing is written.
    Transaction tx(m_db);
    const RecordSet current = m_db.query(
        QStringLiteral(
            "SELECT CLAVE_HERRAMIENTA, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO FROM CatHerramientas "
            "WHERE ID_HERRAMIENTA = ?") +
            forUpdate(m_db.backend()),
        {idHerramienta},
        {{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
         {QStringLiteral("EXISTENCIAS_ALMACEN"), ColumnType::Decimal, 0},
         {QStringLiteral("EXISTENCIAS_RESGUARDO"), ColumnType::Decimal, 0}});
    if (current.recordCount() == 0) return false;
    // A blank clave skips the check; otherwise both sides are trimmed and passed through foldText
    // before comparing.
    if (!clave.trimmed().isEmpty() && foldText(clave.trimmed()) != foldText(current.valueAt(0, 0).toString()))
        return false;
    // Any stock, in store or in custody, keeps the tool.
    if (!current.valueAt(0, 1).toDecimal().isZero() || !current.valueAt(0, 2).toDecimal().isZero())
        return false;
    // Every table that names a tool: documents, holdings, units, packages and the links of other databases.
    const bool used =
        m_db.scalar(QStringLiteral(
                        "SELECT CASE WHEN EXISTS (SELECT 1 FROM MovimientosDetalle WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM ResguardosDetalle WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM DevolucionesDetalle WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM ExistenciasEmpleado WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM PaquetesHerramientas WHERE ID_HERRAMIENTA = ?)"
                        " OR EXISTS (SELECT 1 FROM LigasHerramientas WHERE ID_HERRAMIENTA = ?) THEN 1 ELSE 0 "
                        "END"),
                    QList<Value>(7, Value(idHerramienta)), ColumnType::Integer)
            .toInt64() != 0;
    if (used) return false;
    // Deleted only after every check, inside the same transaction.
    m_db.execute(QStringLiteral("DELETE FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"), {idHerramienta});
    tx.commit();
    return true;
}

void clsSrvHerramientas::CambiaPrecio(qint64 idHerramienta, Decimal4 precio)
{
    // A negative price is refused with 2108 before LimitesCifras is consulted and before any
    // transaction opens.
    if (precio.isNegative()) throw ServiceError(2108, {precio.toPlainString()});
    LimitesCifras::revisaPrecio(precio);
    Transaction tx(m_db);
    // Zero affected rows means no such tool, reported as 2104.
    if (m_db.execute(QStringLiteral("UPDATE CatHerramientas SET PRECIO = ? WHERE ID_HERRAMIENTA = ?"),
                     {precio, idHerramienta}) == 0)
        throw ServiceError(2104, {QString::number(idHerramienta)});
    tx.commit();
}

RecordSet clsSrvHerramientas::ObtenHerramientasExistencia(int modo)
{
    // modo 1 keeps only tools with store stock above zero; anything but 0 or 1 is refused with
    // 2117.
    if (modo != 0 && modo != 1) throw ServiceError(2117, {QString::number(modo)});
    HerramientasNombres nombres(m_db, false);
    RecordSet list(StockColumns);
    std::vector<Value> row;
    row.reserve(size_t(StockColumns.size()));
    m_db.forEach(
        QStringLiteral(
            "SELECT ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, EXISTENCIAS_ALMACEN, ID_UNIDAD, SERIE,"
            " ID_IMAGEN FROM CatHerramientas") +
            (modo == 1 ? QStringLiteral(" WHERE EXISTENCIAS_ALMACEN > 0") : QString()) +
            orderByKey(m_db.backend()),
        {},
        {StockColumns[0],
         StockColumns[1],
         StockColumns[2],
         StockColumns[3],
         {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
         StockColumns[5],
         StockColumns[6]},
        [&](const Value* v) {
            row.clear();
            // Seven columns, matching StockColumns; position 4 turns the unit key into its name.
            for (int c = 0; c < 7; ++c)
                row.push_back(c == 4 ? nombres.unidad(v[c]) : v[c]);
            list.appendRow(std::move(row));
        });
    return list;
}

qint64 clsSrvHerramientas::QuitaImagenHerramientas(qint64 idImagen, const QString& nota)
{
    // The note is kept even when nothing changes.
    m_textoProceso = nota;
    // Keys of 0 or below mark "no image", so they run no statement and return 0.
    if (idImagen <= 0) return 0;
    Transaction tx(m_db);
    const qint64 changed = m_db.execute(
        QStringLiteral("UPDATE CatHerramientas SET ID_IMAGEN = NULL WHERE ID_IMAGEN = ?"), {idImagen});
    tx.commit();
    // The number of tools that lost their image.
    return changed;
}
