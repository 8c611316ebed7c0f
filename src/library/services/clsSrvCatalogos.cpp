/*
 * Serves the small catalogues (units, classifications, packages), the tool lines of each package,
 * and the movement concepts, each public method running in its own Transaction on the shared
 * Database. A fixed table of Catalogo entries, found by kind through catalogo(), supplies the
 * table and field names that every catalogue statement is built from, so an unknown kind throws
 * 2130 before any SQL runs. Saves read the record through leeEntrada and turn the database's
 * duplicate refusal (2004) into 2132. Deletes first count the references listed in usos and only
 * then try the DELETE inside a savepoint. The text set by AsignaTextoProceso goes into the detail
 * of the duplicate, missing-entry and package-line errors.
 */
#include "clsSrvCatalogos.h"

#include "FilasRecibidas.h"
#include "LimitesCifras.h"

#include "ServiceError.h"

namespace {

// One catalogue kind: its table and fields. The names are the system's own constants, never a caller's
// text, so they may be written into statements.
struct Catalogo
{
    // Compared with the caller's kind by catalogo(); the values are the TipoCatalogo constants.
    int tipo;
    QString tabla;
    // Primary key column: used in every WHERE by id, as the tie-break of ObtenCatalogo's order,
    // and as the column the new id is read from on insert.
    QString campoId;
    bool conTipo; // classifications keep the TIPO of the entry dialog's record
    // Tables whose field refers to an entry of this catalogue: "table.field".
    QList<std::pair<QString, QString>> usos;
};

// Linear scan of the three-entry table; the table is a function-local static, so the returned
// reference stays valid for the whole program.
const Catalogo& catalogo(int tipo)
{
    static const Catalogo catalogos[] = {
        {TipoCatalogo::Unidades,
         QStringLiteral("CatUnidades"),
         QStringLiteral("ID_UNIDADES"),
         false,
         {{QStringLiteral("CatHerramientas"), QStringLiteral("ID_UNIDAD")}}},
        {TipoCatalogo::Clasificaciones,
         QStringLiteral("CatClasificaciones"),
         QStringLiteral("ID_CLASIFICACIONES"),
         true,
         {{QStringLiteral("CatHerramientas"), QStringLiteral("ID_CLASIFICACION")}}},
        // A package's own lines go with it (ON DELETE CASCADE), so nothing else uses a package.
        {TipoCatalogo::Paquetes, QStringLiteral("CatPaquetes"), QStringLiteral("ID_PAQUETE"), false, {}},
    };
    for (const Catalogo& c : catalogos)
        if (c.tipo == tipo) return c;
    // Any kind other than the three listed ends here, with the kind's number as the message
    // argument.
    throw ServiceError(2130, {QString::number(tipo)});
}

// ORDER BY a folded text in code point order on both back ends (PostgreSQL's default collation would
// order by the locale's rules instead).
QString porTexto(const QString& expression, Backend backend)
{
    // For DESCRIPCION this gives tc_fold(DESCRIPCION) COLLATE "C" on PostgreSQL and
    // tc_fold(DESCRIPCION) on the other back end.
    const QString folded = QStringLiteral("tc_fold(%1)").arg(expression);
    return backend == Backend::PostgreSQL ? folded + QStringLiteral(" COLLATE \"C\"") : folded;
}

// The values one save stores: the trimmed description and, for classifications only, TIPO (left 0
// for the other kinds).
struct Entrada
{
    QString descripcion;
    qint64 tipo = 0;
};

// Reads only the current row. A record set without that row or without a DESCRIPCION column throws
// 2134, and a description blank after trimming throws 2131. TIPO is read only when conTipo is set,
// so a TIPO sent for units or packages is ignored.
Entrada leeEntrada(const Catalogo& c, const RecordSet& registro)
{
    const FilasRecibidas fila(registro, FilasRecibidas::Alcance::Actual);
    if (fila.isEmpty() || !fila.has(u"DESCRIPCION"))
        throw ServiceError(2134, {QStringLiteral("DESCRIPCION")});
    Entrada e;
    e.descripcion = fila.value(0, u"DESCRIPCION").toString().trimmed();
    if (e.descripcion.isEmpty()) throw ServiceError(2131);
    if (c.conTipo) e.tipo = fila.value(0, u"TIPO").toInt64();
    return e;
}

// True when the catalogue's own table has a row with primary key id; callers run it inside their
// write transaction.
bool existe(Database& db, const Catalogo& c, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(c.tabla, c.campoId), {id},
                     ColumnType::Integer)
               .toInt64() > 0;
}

} // namespace

clsSrvCatalogos::clsSrvCatalogos(Database& db) : m_db(db) {}

void clsSrvCatalogos::AsignaTextoProceso(const QString& texto)
{
    // Kept until the next call; every later error that carries it uses the last text set.
    m_textoProceso = texto;
}

RecordSet clsSrvCatalogos::ObtenCatalogo(int tipo, qint64 id)
{
    // Resolved first, so an unknown kind throws 2130 before the transaction opens.
    const Catalogo& c = catalogo(tipo);
    QList<Column> columns = {{c.campoId, ColumnType::Integer, 0},
                             {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}};
    QString fields = c.campoId + QStringLiteral(", DESCRIPCION");
    // Columns and selected fields grow together in the same order, so each Column stays paired
    // with its field.
    if (c.conTipo) {
        columns.append({QStringLiteral("TIPO"), ColumnType::Integer, 0});
        fields += QStringLiteral(", TIPO");
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(fields, c.tabla);
    QList<Value> params;
    // 0 means the whole catalogue; any other id, even an unknown one, filters the query and may
    // give no rows.
    if (id != 0) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(c.campoId);
        params << id;
    }
    // Equal folded descriptions are ordered by id, e.g. for units: ORDER BY tc_fold(DESCRIPCION)
    // COLLATE "C", ID_UNIDADES on PostgreSQL.
    sql += QStringLiteral(" ORDER BY %1, %2")
               .arg(porTexto(QStringLiteral("DESCRIPCION"), m_db.backend()), c.campoId);
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet result = m_db.query(sql, params, columns);
    tx.commit();
    return result;
}

bool clsSrvCatalogos::ValidaDescripcionCatalogo(int tipo, const QString& descripcion, qint64 idExcluido)
{
    const Catalogo& c = catalogo(tipo);
    // Trimmed as leeEntrada trims, so the check matches what a save would store; a blank text
    // answers false without a query.
    const QString text = descripcion.trimmed();
    if (text.isEmpty()) return false;
    Transaction tx(m_db, TransactionMode::Read);
    // Both sides are folded before comparing. idExcluido 0 excludes only an entry whose id is 0,
    // so a new entry passes 0 and an edited one passes its own id.
    const qint64 others =
        m_db.scalar(
                QStringLiteral("SELECT count(*) FROM %1 WHERE tc_fold(DESCRIPCION) = tc_fold(?) AND %2 <> ?")
                    .arg(c.tabla, c.campoId),
                {text, idExcluido}, ColumnType::Integer)
            .toInt64();
    tx.commit();
    // Advisory only: another workstation may add the same text after this check, and
    // AgregaCatalogo then reports it as 2132.
    return others == 0;
}

qint64 clsSrvCatalogos::AgregaCatalogo(int tipo, const RecordSet& registro)
{
    const Catalogo& c = catalogo(tipo);
    // Read before the transaction opens, so a bad record throws without touching the database.
    const Entrada e = leeEntrada(c, registro);
    Transaction tx(m_db);
    qint64 id = 0;
    try {
        // Classifications also store TIPO; the insert returns the new id from the kind's primary
        // key column.
        if (c.conTipo)
            id = m_db.insert(QStringLiteral("INSERT INTO %1 (DESCRIPCION, TIPO) VALUES (?, ?)").arg(c.tabla),
                             {e.descripcion, e.tipo}, c.campoId);
        else
            id = m_db.insert(QStringLiteral("INSERT INTO %1 (DESCRIPCION) VALUES (?)").arg(c.tabla),
                             {e.descripcion}, c.campoId);
    } catch (const ServiceError& error) {
        // The unique index on the folded description is what decides between two workstations.
        if (error.messageNumber() == 2004) throw ServiceError(2132, {e.descripcion}, m_textoProceso);
        // Any other failure propagates unchanged and commit is never reached.
        throw;
    }
    tx.commit();
    return id;
}

void clsSrvCatalogos::ModificaCatalogo(int tipo, const RecordSet& registro, qint64 id)
{
    const Catalogo& c = catalogo(tipo);
    const Entrada e = leeEntrada(c, registro);
    Transaction tx(m_db);
    qint64 changed = 0;
    try {
        if (c.conTipo)
            changed = m_db.execute(QStringLiteral("UPDATE %1 SET DESCRIPCION = ?, TIPO = ? WHERE %2 = ?")
                                       .arg(c.tabla, c.campoId),
                                   {e.descripcion, e.tipo, id});
        else
            changed = m_db.execute(
                QStringLiteral("UPDATE %1 SET DESCRIPCION = ? WHERE %2 = ?").arg(c.tabla, c.campoId),
                {e.descripcion, id});
    } catch (const ServiceError& error) {
        // Giving an entry the text of another entry is refused by the same unique index as an
        // addition.
        if (error.messageNumber() == 2004) throw ServiceError(2132, {e.descripcion}, m_textoProceso);
        throw;
    }
    // No row matched: the entry was deleted meanwhile or never existed; thrown before commit.
    if (changed == 0) throw ServiceError(2133, {QString::number(id)}, m_textoProceso);
    tx.commit();
}

ResultadoEliminaCatalogo clsSrvCatalogos::EliminaCatalogo(int tipo, qint64 id)
{
    const Catalogo& c = catalogo(tipo);
    Transaction tx(m_db);
    // Checked inside the write transaction, so a missing entry throws 2133 instead of answering
    // eliminado false.
    if (!existe(m_db, c, id)) throw ServiceError(2133, {QString::number(id)}, m_textoProceso);

    ResultadoEliminaCatalogo result;
    QStringList usos;
    // For a unit used by 3 tools, rows is 3 and the list gets "CatHerramientas=3"; packages list
    // no uses, so their loop does nothing.
    for (const auto& [tabla, campo] : c.usos) {
        const qint64 rows =
            m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, campo), {id},
                        ColumnType::Integer)
                .toInt64();
        if (rows > 0) usos << QStringLiteral("%1=%2").arg(tabla).arg(rows);
    }
    // Any counted use keeps the entry: the transaction commits with nothing changed and eliminado
    // stays false.
    if (!usos.isEmpty()) {
        result.usos = usos.join(u'\n');
        tx.commit();
        return result;
    }

    // A reference the check above does not know (a row added by another workstation since, or a table of
    // a later version) is refused by the database's foreign keys: that too means "in use", not a failure.
    // Any other refusal (a lock that did not clear, a deadlock) is an error the caller reports.
    // The savepoint keeps the rest of the transaction usable after the refused statement.
    try {
        Transaction borrado(m_db);
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.tabla, c.campoId), {id});
        borrado.commit();
        // Set only after the savepoint commits, so a refused delete leaves it false with usos
        // empty.
        result.eliminado = true;
    } catch (const ServiceError& error) {
        // 2600 is the foreign-key refusal described above; it is absorbed and the outer
        // transaction still commits.
        if (error.messageNumber() != 2600) throw;
    }
    tx.commit();
    return result;
}

RecordSet clsSrvCatalogos::ObtenConceptos(int tipoMovimiento)
{
    Transaction tx(m_db, TransactionMode::Read);
    // tipoMovimiento is bound as a parameter, so any value is accepted; SECUENCIA orders the list
    // and ID_CONCEPTO breaks ties.
    RecordSet result = m_db.query(
        QStringLiteral(
            "SELECT ID_CONCEPTO, TIPO, SECUENCIA, DESCRIPCION FROM CatConceptosMovim WHERE TIPO = ? "
            "ORDER BY SECUENCIA, ID_CONCEPTO"),
        {tipoMovimiento},
        {{QStringLiteral("ID_CONCEPTO"), ColumnType::Integer, 0},
         {QStringLiteral("TIPO"), ColumnType::Integer, 0},
         {QStringLiteral("SECUENCIA"), ColumnType::Integer, 0},
         {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}});
    tx.commit();
    return result;
}

namespace {

// Built once and shared; the names label the six selected fields in order, so the unit's
// DESCRIPCION appears as UNIDAD.
const QList<Column>& columnasHerramientasPaquete()
{
    static const QList<Column> columns = {{QStringLiteral("ID_PAQUETE"), ColumnType::Integer, 0},
                                          {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                                          {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                                          {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                                          {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
                                          {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}};
    return columns;
}

} // namespace

RecordSet clsSrvCatalogos::ObtenHerramientasPaquete(qint64 idPaquete)
{
    Transaction tx(m_db, TransactionMode::Read);
    // The inner join drops lines whose tool row is missing; the left join keeps tools without a
    // unit, with UNIDAD NULL.
    RecordSet result =
        m_db.query(QStringLiteral("SELECT p.ID_PAQUETE, h.ID_HERRAMIENTA, h.CLAVE_HERRAMIENTA, "
                                  "h.DESCRIPCION, u.DESCRIPCION, p.CANTIDAD "
                                  "FROM PaquetesHerramientas p "
                                  "JOIN CatHerramientas h ON h.ID_HERRAMIENTA = p.ID_HERRAMIENTA "
                                  "LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD "
                                  "WHERE p.ID_PAQUETE = ? ORDER BY %1, h.ID_HERRAMIENTA")
                       .arg(porTexto(QStringLiteral("h.CLAVE_HERRAMIENTA"), m_db.backend())),
                   {idPaquete}, columnasHerramientasPaquete());
    tx.commit();
    return result;
}

// The unnamed int is the mode of the declaration; it is never read, so adding and changing do the
// same.
void clsSrvCatalogos::GuardaHerramientaPaquete(qint64 idPaquete, qint64 idHerramienta, Decimal4 cantidad, int)
{
    // Checked before any database work: zero or a negative quantity throws 2135 with the
    // quantity's text.
    if (cantidad <= Decimal4()) throw ServiceError(2135, {cantidad.toString()}, m_textoProceso);
    LimitesCifras::revisaCantidad(cantidad, 0);
    Transaction tx(m_db);
    // Package and tool are checked in the write transaction, giving 2136 or 2137 rather than a
    // database refusal.
    if (!existe(m_db, catalogo(TipoCatalogo::Paquetes), idPaquete))
        throw ServiceError(2136, {QString::number(idPaquete)}, m_textoProceso);
    const bool herramienta =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                    {idHerramienta}, ColumnType::Integer)
            .toInt64() > 0;
    if (!herramienta) throw ServiceError(2137, {QString::number(idHerramienta)}, m_textoProceso);

    // No UPSERT on the file back end: replace, else add. Another workstation may add the same line between
    // the two statements; its line then exists and the second replace settles the quantity.
    const QString replace = QStringLiteral(
        "UPDATE PaquetesHerramientas SET CANTIDAD = ? WHERE ID_PAQUETE = ? AND ID_HERRAMIENTA = ?");
    // Zero rows updated means the line does not exist yet; only then is an insert tried.
    if (m_db.execute(replace, {cantidad, idPaquete, idHerramienta}) == 0) {
        try {
            // A nested transaction, so a refused insert leaves the outer transaction usable for
            // the second update.
            Transaction alta(m_db);
            m_db.execute(QStringLiteral("INSERT INTO PaquetesHerramientas (ID_PAQUETE, ID_HERRAMIENTA, "
                                        "CANTIDAD) VALUES (?, ?, ?)"),
                         {idPaquete, idHerramienta, cantidad});
            alta.commit();
        } catch (const ServiceError& error) {
            // Only a duplicate-key refusal (2004) means the line appeared meanwhile; the replace
            // then overwrites its quantity with this one.
            if (error.messageNumber() != 2004) throw;
            m_db.execute(replace, {cantidad, idPaquete, idHerramienta});
        }
    }
    tx.commit();
}

bool clsSrvCatalogos::QuitaHerramientaPaquete(qint64 idPaquete, qint64 idHerramienta)
{
    Transaction tx(m_db);
    // Neither package nor tool is checked; the deleted row count alone decides the answer.
    const qint64 removed = m_db.execute(
        QStringLiteral("DELETE FROM PaquetesHerramientas WHERE ID_PAQUETE = ? AND ID_HERRAMIENTA = ?"),
        {idPaquete, idHerramienta});
    tx.commit();
    return removed > 0;
}

RecordSet clsSrvCatalogos::ObtenPaquetesReporte()
{
    const Backend backend = m_db.backend();
    Transaction tx(m_db, TransactionMode::Read);
    // Starting from CatPaquetes with left joins keeps every package, one without lines giving a
    // single row with NULL tool fields; c.DESCRIPCION is labelled PAQUETE to tell it from the
    // tool's DESCRIPCION.
    RecordSet result = m_db.query(
        QStringLiteral(
            "SELECT c.ID_PAQUETE, c.DESCRIPCION, h.ID_HERRAMIENTA, h.CLAVE_HERRAMIENTA, h.DESCRIPCION, "
            "u.DESCRIPCION, p.CANTIDAD "
            "FROM CatPaquetes c "
            "LEFT JOIN PaquetesHerramientas p ON p.ID_PAQUETE = c.ID_PAQUETE "
            "LEFT JOIN CatHerramientas h ON h.ID_HERRAMIENTA = p.ID_HERRAMIENTA "
            "LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD "
            "ORDER BY %1, c.ID_PAQUETE, %2, h.ID_HERRAMIENTA")
            .arg(porTexto(QStringLiteral("c.DESCRIPCION"), backend),
                 porTexto(QStringLiteral("h.CLAVE_HERRAMIENTA"), backend)),
        {},
        {{QStringLiteral("ID_PAQUETE"), ColumnType::Integer, 0},
         {QStringLiteral("PAQUETE"), ColumnType::Text, 100},
         {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
         {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
         {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
         {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
         {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}});
    tx.commit();
    return result;
}
