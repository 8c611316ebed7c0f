/*
 * Runs the report catalogue's stored SQL and builds pick lists, reading through transactions that
 * are never committed. A catalogue statement is cut to one statement, given optional WHERE and
 * ORDER BY clauses, described through a temporary view to learn its columns, and then run
 * read-only. A user filter becomes a WHERE over the statement wrapped as subquery tc_q, with its
 * values bound. Errors from these steps are rewrapped as ServiceError 2510 carrying a short reason
 * and the statement, and ObtenTablaSeleccion takes the same path after checking every name it
 * pastes in.
 */
#include "clsCatalogoReportes.h"

#include "Condition.h"
#include "ServiceError.h"
#include "SqlText.h"

#include <QRegularExpression>

namespace {

// Name of the temporary view that describe creates; it is dropped first so an existing view of
// that name cannot make the CREATE fail.
const QString DescribeView = QStringLiteral("tc_reporte_describe");

// Sets SQLite's query_only for the life of the guard.
class QueryOnly
{
public:
    explicit QueryOnly(Database& db) : m_db(db) { m_db.execute(QStringLiteral("PRAGMA query_only = ON")); }
    ~QueryOnly()
    {
        // A destructor must not throw, so a failure to switch query_only back off is swallowed.
        try {
            m_db.execute(QStringLiteral("PRAGMA query_only = OFF"));
        } catch (...) {
        }
    }
    QueryOnly(const QueryOnly&) = delete;
    QueryOnly& operator=(const QueryOnly&) = delete;

private:
    Database& m_db;
};

bool isIdentifier(const QString& name)
{
    // Accepts a plain name or one with a single schema prefix: "Herramientas" and "s.Herramientas"
    // pass, "a.b.c", "1x" and "x y" fail; static so the pattern is compiled once.
    static const QRegularExpression id(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return id.match(name).hasMatch();
}

// The statement without trailing semicolons; throws 2510 when a second statement follows the first.
QString singleStatement(const QString& sql)
{
    QString text = sql.trimmed();
    // Example: "SELECT 1 ; ;" becomes "SELECT 1", while "SELECT 1; DELETE FROM t" throws 2510 in
    // the loop below.
    while (text.endsWith(u';'))
        text = text.chopped(1).trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // [name] is how SQLite quotes a name; a ';' inside it ends nothing.
        const qsizetype quoted = SqlText::quotedEnd(text, i, true);
        // quotedEnd gives the index where a quoted span starting at i ends, or a negative value;
        // jumping there lets the loop's ++i resume just after it.
        if (quoted >= 0)
            i = quoted;
        else if (text[i] == u';')
            throw ServiceError(2510, {QStringLiteral("solo se admite una sentencia")}, sql);
    }
    return text;
}

// "WHERE x" or "x" -> " WHERE x"; likewise ORDER BY.
QString clause(const QString& keyword, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The keyword counts only as a whole word: "where x" gives " where x", but "WHEREVER = 1"
    // gives " WHERE WHEREVER = 1"; the leading space lets the result be appended straight to a
    // statement.
    if (t.startsWith(keyword, Qt::CaseInsensitive) &&
        (t.size() == keyword.size() || t[keyword.size()].isSpace()))
        return u' ' + t;
    return u' ' + keyword + u' ' + t;
}

ColumnType typeOf(const QString& declared)
{
    // Tests run in order on the lower-cased declared type, so "bigint" is Integer, "numeric(12,4)"
    // and "double precision" are Decimal, only the exact "date" is Date, and anything unmatched,
    // such as "character varying(50)" or an empty type, is Text.
    const QString t = declared.toLower();
    if (t.contains(QLatin1String("int"))) return ColumnType::Integer;
    if (t.contains(QLatin1String("bool"))) return ColumnType::Boolean;
    if (t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("decimal")) ||
        t.contains(QLatin1String("real")) || t.contains(QLatin1String("double")) ||
        t.contains(QLatin1String("float")))
        return ColumnType::Decimal;
    if (t == u"date") return ColumnType::Date;
    if (t.contains(QLatin1String("blob")) || t.contains(QLatin1String("bytea"))) return ColumnType::Bytes;
    return ColumnType::Text;
}

ServiceError statementError(const ServiceError& e, const QString& sql)
{
    // An error already numbered 2510 passes through unchanged, so wrapping twice changes nothing.
    if (e.messageNumber() == 2510) return e;
    // The reason is the error's text, else the first line of its detail, else its first argument,
    // else its message number as digits.
    const QString why = !e.text().isEmpty() ? e.text()
                        : !e.detail().isEmpty()
                            ? e.detail().section(u'\n', 0, 0) // the engine's own words: for whoever wrote it
                            : e.arguments().value(0, QString::number(e.messageNumber()));
    return ServiceError(2510, {why}, sql);
}

} // namespace

clsCatalogoReportes::clsCatalogoReportes(Database& db) : m_db(db) {}

RecordSet clsCatalogoReportes::ObtenDefinicionReporte(int tipo, const QString&)
{
    // One list gives both the SELECT's column names and the record set's types, so the two stay in
    // step.
    const QList<Column> columns = {
        {QStringLiteral("NOMBREREPORTE"), ColumnType::Text, 255},
        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
        {QStringLiteral("SEL_TABLA"), ColumnType::Text, 128},
        {QStringLiteral("SEL_TABLA_DETALLE"), ColumnType::Text, 128},
        {QStringLiteral("SEL_COLUMNA_VALOR"), ColumnType::Text, 128},
        {QStringLiteral("SEL_COLUMNA_TIPO"), ColumnType::Integer, 0},
        {QStringLiteral("SEL_COLUMNA_DESCRIP1"), ColumnType::Text, 128},
        {QStringLiteral("SEL_COLUMNA_DESCRIP2"), ColumnType::Text, 128},
        {QStringLiteral("SEL_COLUMNA_DESCRIP3"), ColumnType::Text, 128},
        {QStringLiteral("SEL_COLUMNA_WITH1"), ColumnType::Integer, 0},
        {QStringLiteral("SEL_COLUMNA_WITH2"), ColumnType::Integer, 0},
        {QStringLiteral("SEL_COLUMNA_WITH3"), ColumnType::Integer, 0},
        {QStringLiteral("TABLAREPORTE"), ColumnType::Text, 128},
        {QStringLiteral("SENTENCIA_SQL"), ColumnType::Text, 0},
        {QStringLiteral("SENTENCIA_SQL_WHERE"), ColumnType::Text, 0},
        {QStringLiteral("SENTENCIA_SQL_SORT"), ColumnType::Text, 0},
        {QStringLiteral("SUBREPORTE"), ColumnType::Text, 128},
    };
    QStringList names;
    for (const Column& c : columns)
        names.append(c.name);
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet rows =
        m_db.query(QStringLiteral("SELECT %1 FROM CatReportes WHERE TIPOREPORTE = ? ORDER BY ORDEN")
                       .arg(names.join(QStringLiteral(", "))),
                   {qint64(tipo)}, columns);
    tx.commit();
    return rows;
}

QList<Column> clsCatalogoReportes::describe(const QString& sql)
{
    // Cut to one statement before it is placed inside CREATE VIEW.
    const QString statement = singleStatement(sql);
    QList<Column> columns;
    try {
        // Never committed: the view goes with the rollback. PostgreSQL refuses CREATE in a read-only
        // transaction (and its plain BEGIN takes no lock); SQLite's temporary view needs no write lock.
        Transaction tx(m_db,
                       m_db.backend() == Backend::SQLite ? TransactionMode::Read : TransactionMode::Write);
        if (m_db.backend() == Backend::SQLite) {
            m_db.execute(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(DescribeView));
            m_db.execute(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(DescribeView, statement));
            const RecordSet info =
                m_db.query(QStringLiteral("PRAGMA temp.table_info(%1)").arg(DescribeView), {},
                           {{QStringLiteral("cid"), ColumnType::Integer, 0},
                            {QStringLiteral("name"), ColumnType::Text, 0},
                            {QStringLiteral("type"), ColumnType::Text, 0}});
            // table_info rows are cid, name, type; a view column computed by an expression has an
            // empty declared type, which typeOf maps to Text.
            for (int r = 0; r < info.recordCount(); ++r)
                columns.append({info.valueAt(r, 1).toString(), typeOf(info.valueAt(r, 2).toString()), 0});
        } else {
            m_db.execute(QStringLiteral("DROP VIEW IF EXISTS pg_temp.%1").arg(DescribeView));
            m_db.execute(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(DescribeView, statement));
            // format_type gives the type with its modifiers, such as numeric(12,4); attnum > 0 and
            // NOT attisdropped keep only the view's own live columns, in their order.
            const RecordSet info = m_db.query(
                QStringLiteral(
                    "SELECT a.attname::text, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                    "WHERE a.attrelid = 'pg_temp.%1'::regclass AND a.attnum > 0 AND NOT a.attisdropped "
                    "ORDER BY a.attnum")
                    .arg(DescribeView),
                {},
                {{QStringLiteral("name"), ColumnType::Text, 0},
                 {QStringLiteral("type"), ColumnType::Text, 0}});
            for (int r = 0; r < info.recordCount(); ++r)
                columns.append({info.valueAt(r, 0).toString(), typeOf(info.valueAt(r, 1).toString()), 0});
        }
    } catch (const ServiceError& e) {
        // The error carries the trimmed statement that was actually described.
        throw statementError(e, statement);
    }
    return columns;
}

RecordSet clsCatalogoReportes::runReadOnly(const QString& sql, const QList<Value>& params,
                                           const QList<Column>& columns)
{
    try {
        // On PostgreSQL the query is refused unless this call opens the outermost transaction, as
        // the message asks.
        if (m_db.backend() == Backend::PostgreSQL && m_db.transactionDepth() > 0)
            throw ServiceError(2510, {QStringLiteral("la consulta debe ir en una transacción propia")}, sql);
        Transaction tx(m_db, TransactionMode::Read); // rolled back: a read has nothing to keep
        // On PostgreSQL the read transaction alone is relied on; on SQLite the guard also turns
        // query_only on until the query returns.
        if (m_db.backend() == Backend::PostgreSQL) return m_db.query(sql, params, columns);
        // Declared after the transaction, the guard is destroyed first, so query_only is switched
        // off before the rollback.
        QueryOnly guard(m_db);
        return m_db.query(sql, params, columns);
    } catch (const ServiceError& e) {
        throw statementError(e, sql);
    }
}

RecordSet clsCatalogoReportes::EjecutaConsultaReporte(const QString& sentencia, const QString& condicion,
                                                      const QString& orden, const QString& filtro)
{
    // The pieces are joined before describing, so the reported columns are those of the full
    // statement with its clauses.
    const QString statement = singleStatement(sentencia) + clause(QStringLiteral("WHERE"), condicion) +
                              clause(QStringLiteral("ORDER BY"), orden);
    const QList<Column> columns = describe(statement);
    if (filtro.trimmed().isEmpty()) return runReadOnly(statement, {}, columns);

    SqlFieldMap fields;
    // Only columns with plain identifier names can be named by the filter, each mapped to
    // tc_q.<name> with its described type; other columns are left out of the map.
    for (const Column& c : columns)
        if (isIdentifier(c.name)) fields.insert(c.name, {QStringLiteral("tc_q.") + c.name, c.type});
    const SqlFragment where = Condition(filtro).toSql(fields, m_db.backend());
    // A filter that yields no SQL leaves the result unfiltered.
    if (where.sql.isEmpty()) return runReadOnly(statement, {}, columns);
    // The statement's own order survives the outer filter on both engines (a plain scan of the subquery).
    return runReadOnly(QStringLiteral("SELECT * FROM (%1) tc_q WHERE %2").arg(statement, where.sql),
                       where.params, columns);
}

RecordSet clsCatalogoReportes::ObtenTablaSeleccion(const QString& tabla, const QString& columnaValor,
                                                   const QString& columnas)
{
    QStringList shown;
    for (const QString& c : columnas.split(u',')) {
        const QString name = c.trimmed();
        if (!name.isEmpty()) shown.append(name);
    }
    // Every name is checked before any SQL is built, since all of them are pasted into the text.
    for (const QString& name : QStringList{tabla, columnaValor} + shown)
        if (!isIdentifier(name)) throw ServiceError(2511, {name});
    const QString list = (QStringList{columnaValor} + shown).join(QStringLiteral(", "));
    // Example: tabla "T", columnaValor "ID" and columnas "CLAVE, ,NOMBRE" run "SELECT ID, CLAVE,
    // NOMBRE FROM T ORDER BY CLAVE"; with columnas empty the list is ordered by ID.
    return EjecutaConsultaReporte(QStringLiteral("SELECT %1 FROM %2").arg(list, tabla), {},
                                  shown.isEmpty() ? columnaValor : shown.first(), {});
}

RecordSet clsCatalogoReportes::ObtenReportesModulo(int modulo)
{
    // The first row of each kind gives its title; any row of the kind may name the module.
    Transaction tx(m_db, TransactionMode::Read);
    RecordSet rows = m_db.query(
        QStringLiteral(
            "SELECT r.TIPOREPORTE, r.DESCRIPCION, r.NOMBREREPORTE FROM CatReportes r "
            "WHERE r.ORDEN = (SELECT MIN(o.ORDEN) FROM CatReportes o WHERE o.TIPOREPORTE = r.TIPOREPORTE) "
            "AND r.TIPOREPORTE IN (SELECT m.TIPOREPORTE FROM CatReportes m WHERE m.MODULO = ?) "
            "ORDER BY r.TIPOREPORTE"),
        {qint64(modulo)},
        {{QStringLiteral("TIPOREPORTE"), ColumnType::Integer, 0},
         {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
         {QStringLiteral("NOMBREREPORTE"), ColumnType::Text, 255}});
    tx.commit();
    return rows;
}
