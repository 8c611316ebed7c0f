/*
 * Holds the backend-neutral parts of a database connection: choosing SQLite or PostgreSQL, reading
 * a single value, and nested transactions. begin, commit and rollback share a depth counter. Depth
 * 0 issues a real BEGIN, COMMIT or ROLLBACK, while deeper levels use savepoints named tc_sp plus a
 * depth, and the mode chosen by the outermost begin governs the nested ones. Transaction guards
 * one level and rolls it back unless it was committed.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "RecordSet.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

std::unique_ptr<Database> Database::open(const ConnectionInfo& info)
{
    if (info.isFile()) return SqliteDatabase::open(info.dataSource, info.password, info.mustExist);
    return PostgresDatabase::open(info);
}

// Returns the first column of the first row, or a default Value when there are no rows; later rows
// are read but ignored.
Value Database::scalar(const QString& sql, const QList<Value>& params, ColumnType type)
{
    Value result;
    bool first = true;
    forEach(sql, params, {Column{QStringLiteral("VALUE"), type, 0}}, [&](const Value* values) {
        if (first) result = values[0];
        first = false;
    });
    return result;
}

// SQLite's BEGIN IMMEDIATE takes the write lock at the start instead of at the first write.
QString Database::beginStatement(TransactionMode mode) const
{
    // A PostgreSQL read sees one snapshot for all its statements, as a SQLite read transaction does.
    if (backend() == Backend::SQLite)
        return mode == TransactionMode::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    return mode == TransactionMode::Write
               ? QStringLiteral("BEGIN")
               : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
}

// A messageNumber of 0 lifts the refusal; while one is set, every write begin throws a
// ServiceError carrying it.
void Database::refuseWrites(int messageNumber, const QStringList& arguments)
{
    m_refusal = messageNumber;
    m_refusalArguments = messageNumber ? arguments : QStringList();
}

void Database::begin(TransactionMode mode)
{
    // The refusal is checked before the depth, so even a nested write begin is refused.
    if (mode == TransactionMode::Write && m_refusal) throw ServiceError(m_refusal, m_refusalArguments);
    if (m_depth == 0) {
        executeRaw(beginStatement(mode));
        m_mode = mode;
    } else {
        if (mode == TransactionMode::Write && m_mode == TransactionMode::Read)
            throw ServiceError(2000, {QStringLiteral("a save begun inside a read transaction")});
        // The savepoint is named after the depth before the increment: the second level is tc_sp1,
        // which commit and rollback reach as the new depth minus one.
        executeRaw(QStringLiteral("SAVEPOINT tc_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::lockSchemaUpkeep()
{
    if (m_depth == 0 || m_mode != TransactionMode::Write)
        throw ServiceError(2000, {QStringLiteral("schema upkeep outside a write transaction")});
    // On PostgreSQL, a transaction-level advisory lock is taken and held until the enclosing
    // transaction ends.
    if (backend() != Backend::PostgreSQL) return;
    // One lock per schema: two cribs in one server database do not wait for each other.
    scalar(QStringLiteral("SELECT pg_advisory_xact_lock(7301, hashtext(current_schema()))::text"), {},
           ColumnType::Text);
}

void Database::commit()
{
    if (m_depth == 0) throw ServiceError(2000, {QStringLiteral("commit without a transaction")});
    if (m_depth == 1) {
        try {
            // The change is announced before COMMIT, and only for write transactions.
            if (m_mode == TransactionMode::Write) announceChange();
            executeRaw(QStringLiteral("COMMIT"));
        } catch (...) {
            // A refused COMMIT may leave the transaction open (SQLite) or already ended (PostgreSQL);
            // either way nothing of it is kept.
            m_depth = 0;
            // Write is the idle mode, restored whenever the depth returns to 0.
            m_mode = TransactionMode::Write;
            try {
                executeRaw(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
    } else {
        executeRaw(QStringLiteral("RELEASE SAVEPOINT tc_sp%1").arg(m_depth - 1));
    }
    if (--m_depth == 0) {
        // Counts completed outermost write transactions.
        if (m_mode == TransactionMode::Write) ++m_ownCommits;
        m_mode = TransactionMode::Write;
    }
}

void Database::rollback()
{
    // A no-op at depth 0, so the guard's destructor may call it even after a failed outer commit
    // already reset the depth.
    if (m_depth == 0) return;
    --m_depth;
    if (m_depth == 0) {
        m_mode = TransactionMode::Write;
        executeRaw(QStringLiteral("ROLLBACK"));
    } else {
        executeRaw(QStringLiteral("ROLLBACK TO SAVEPOINT tc_sp%1").arg(m_depth));
        // ROLLBACK TO leaves the savepoint in place, so it is released to keep the savepoint names
        // matching the depth.
        executeRaw(QStringLiteral("RELEASE SAVEPOINT tc_sp%1").arg(m_depth));
    }
}

Transaction::~Transaction()
{
    if (m_done) return;
    try {
        m_db.rollback();
    } catch (...) {
        // Nothing more can be done here; the connection reports the next failure.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true; // a refused commit leaves the guard to roll back what is still open
}

std::optional<ConnectionInfo> ConnectionInfo::fromConnectionLine(const QString& line)
{
    if (line.trimmed().isEmpty()) return std::nullopt;
    ConnectionInfo info;
    info.kind = 1;
    QString host, port;
    // Space-separated key=value pairs; a value keeps any further '=' signs, unknown keys are
    // ignored, and a repeated key takes its last value.
    for (const QString& part : line.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == u"host")
            host = value;
        else if (key == u"port")
            port = value;
        else if (key == u"dbname")
            info.catalog = value;
        else if (key == u"user")
            info.user = value;
        else if (key == u"password")
            info.password = value;
    }
    // Produces "host:port" when a port is given, or the host alone otherwise.
    info.dataSource = port.isEmpty() ? host : host + u':' + port;
    return info;
}
