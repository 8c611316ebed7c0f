/*
 * Implements Database over a libpq connection. Every statement passes through run or runRaw. run
 * turns `?` placeholders into $1, $2 and so on, caching the result per SQL text, and binds each
 * value as text (bytes as binary) with a type id. Both reset a lost connection before the call,
 * and outside a transaction they retry a read once. Results come back in text form, and readCell
 * converts each cell to the column's declared type. Every refusal goes through fail, which maps
 * the SQLSTATE to a catalogued message. Change detection combines a count of server notices with
 * this connection's own commits; LISTEN starts only when changeStamp or changeNoticeSocket is
 * first asked.
 */
#include "PostgresDatabase.h"

#include "BibliotecaPq.h"
#include "RecordSet.h"
#include "ServiceError.h"
#include "SqlText.h"
#include "TextoSeguro.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Type ids of the parameters we send (pg_type oids), so the server need not guess numbers and dates.
constexpr Oid Int8Oid = 20;
constexpr Oid ByteaOid = 17;
constexpr Oid DateOid = 1082;
constexpr Oid UnknownOid = 0; // texts: let the server fit them to VARCHAR, TEXT, DATE …

// Used for names that are placed into SQL text unquoted: the schema, the key column and the table
// names. The limit of 63 characters is the server's identifier length.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString trimmedMessage(const char* text)
{
    return QString::fromUtf8(text).trimmed();
}

// Parses a text cell without a locale or any allocation. It fails on an empty cell, a lone sign,
// any non-digit such as a decimal point, and any value past the 64-bit range.
qint64 parseInteger(const char* s, int len, bool* ok)
{
    qint64 v = 0;
    int i = 0;
    bool negative = false;
    if (i < len && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i == len) {
        *ok = false;
        return 0;
    }
    for (; i < len; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            *ok = false;
            return 0;
        }
        // A figure past the 64-bit range (a numeric sum) is no integer here, never a wrapped one.
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, s[i] - '0', &v)) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return negative ? -v : v;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Cells arrive in text format, because PQexecParams is asked for text results.
Value readCell(const char* s, int len, ColumnType type)
{
    bool ok = false;
    switch (type) {
    case ColumnType::Integer: {
        const qint64 v = parseInteger(s, len, &ok);
        if (ok) return Value(v);
        // An integer column that holds other text, such as a numeric "12.5" or an oversized sum,
        // falls back to Value's coercion, and becomes NULL if that refuses.
        return Value(QString::fromUtf8(s, len)).coerced(type).value_or(Value());
    }
    case ColumnType::Boolean:
        // A native boolean column gives 't' or 'f'. Stored booleans are the integers 0 and -1, so
        // any nonzero value reads as true.
        if (len == 1 && (s[0] == 't' || s[0] == 'f')) return Value(s[0] == 't');
        return Value(parseInteger(s, len, &ok) != 0);
    case ColumnType::Decimal: {
        // Stored as ten-thousandths; an aggregate may come back as numeric with decimals.
        const qint64 v = parseInteger(s, len, &ok);
        if (ok) return Value(Decimal4::fromRaw(v));
        const QByteArray text(s, len);
        const qsizetype point = text.indexOf('.');
        const qint64 whole = parseInteger(s, point < 0 ? len : int(point), &ok);
        if (!ok) throw ServiceError(2956, {QString::fromLatin1(text)});
        // Half away from zero on the first decimal, as everywhere else.
        const bool up = point >= 0 && point + 1 < len && s[point + 1] >= '5';
        // The fraction of a numeric result is finer than one ten-thousandth, and its first digit
        // decides the rounding. For example, "-12345.7" gives a whole part of -12345, and the 7
        // turns it into -12346.
        return Value(Decimal4::fromRaw(whole + (up ? (s[0] == '-' ? -1 : 1) : 0)));
    }
    case ColumnType::Date: {
        const QDate d = isoDateFromText(s, len);
        return d.isValid() ? Value(d) : Value();
    }
    case ColumnType::Text:
        return Value(QString::fromUtf8(s, len));
    case ColumnType::Bytes: {
        // bytea's text output is "\x" followed by two hex digits per byte: "\x0aff" gives the two
        // bytes 0x0A and 0xFF.
        if (len >= 2 && s[0] == '\\' && s[1] == 'x') {
            QByteArray bytes;
            bytes.resize((len - 2) / 2);
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char(hexDigit(s[2 + 2 * i]) << 4 | hexDigit(s[3 + 2 * i]));
            return Value(bytes);
        }
        return Value(QByteArray(s, len));
    }
    }
    return {};
}

} // namespace

// Owns one PGresult.
class PostgresDatabase::Result
{
public:
    // A moved-from Result holds null, so each PGresult is cleared by exactly one owner.
    Result(const BibliotecaPq& pq, PGresult* r) : m_pq(pq), m_result(r) {}
    Result(Result&& other) noexcept : m_pq(other.m_pq), m_result(std::exchange(other.m_result, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { m_pq.PQclear(m_result); }
    PGresult* get() const { return m_result; }

private:
    const BibliotecaPq& m_pq;
    PGresult* m_result;
};

std::unique_ptr<PostgresDatabase> PostgresDatabase::open(const ConnectionInfo& info)
{
    // host, host:port, [v6 address]:port, or a bare v6 address
    QString host = info.dataSource.trimmed();
    QString port;
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0) {
            if (host.mid(close + 1).startsWith(u':')) port = host.mid(close + 2);
            host = host.mid(1, close - 1);
        }
    } else if (host.count(u':') == 1) {
        port = host.section(u':', 1);
        host = host.section(u':', 0, 0);
    }
    const QByteArray hostUtf8 = host.toUtf8(), portUtf8 = port.toUtf8(), dbUtf8 = info.catalog.toUtf8(),
                     userUtf8 = info.user.toUtf8(), passwordUtf8 = info.password.toUtf8();
    const char* keywords[] = {"host",
                              "port",
                              "dbname",
                              "user",
                              "password",
                              "client_encoding",
                              "connect_timeout",
                              "application_name",
                              nullptr};
    // These values pair with the keywords by position. A null port or password leaves libpq's
    // default for it, and the timeout is in seconds.
    const char* values[] = {hostUtf8.constData(),
                            port.isEmpty() ? nullptr : portUtf8.constData(),
                            dbUtf8.constData(),
                            userUtf8.constData(),
                            passwordUtf8.isEmpty() ? nullptr : passwordUtf8.constData(),
                            "UTF8",
                            "10",
                            "toolcrib",
                            nullptr};
    // The client library is loaded by the first server connection of the process (2550 when it is missing).
    const BibliotecaPq& pq = BibliotecaPq::delProceso();
    pg_conn* conn = pq.PQconnectdbParams(keywords, values, 0);
    const QString description = QStringLiteral("%1@%2/%3").arg(info.user, info.dataSource, info.catalog);
    if (!conn || pq.PQstatus(conn) != CONNECTION_OK) {
        const QString why = conn ? trimmedMessage(pq.PQerrorMessage(conn)) : QStringLiteral("sin memoria");
        // A connection object that failed to connect is still finished here before the error is
        // thrown.
        pq.PQfinish(conn);
        throw ServiceError(2002, {info.dataSource}, why);
    }
    std::unique_ptr<PostgresDatabase> db(new PostgresDatabase(pq, conn, description));
    if (!info.schema.isEmpty()) {
        // The schema goes unquoted into SET search_path and into the change channel's name, so
        // only a plain identifier is accepted.
        if (!isIdentifier(info.schema))
            throw ServiceError(2002, {info.dataSource}, QStringLiteral("esquema no válido"));
        db->m_schema = info.schema;
        db->m_changeChannel += u'_' + info.schema;
    }
    db->setUpSession();
    return db;
}

void PostgresDatabase::setUpSession()
{
    // ISO, YMD makes dates come back as YYYY-MM-DD, which is the form isoDateFromText reads.
    executeRaw(QStringLiteral("SET client_min_messages = warning; SET DateStyle = 'ISO, YMD'"));
    if (!m_schema.isEmpty()) executeRaw(QStringLiteral("SET search_path TO %1").arg(m_schema));
}

bool PostgresDatabase::connectionLost() const
{
    return m_pq.PQstatus(m_conn) != CONNECTION_OK;
}

void PostgresDatabase::reconnectIfLost()
{
    if (!connectionLost()) return;
    // The server ended the open transaction with the connection: going on in a new one would save the
    // rest of it alone. The transaction's guard rolls back, and the call after it resets.
    if (transactionDepth() > 0) throw ServiceError(2973, {m_description});
    // PQreset reconnects with the parameters the connection was opened with.
    m_pq.PQreset(m_conn);
    if (connectionLost())
        throw ServiceError(2002, {m_description}, trimmedMessage(m_pq.PQerrorMessage(m_conn)));
    m_listening = false;
    ++m_notices; // notices sent while the connection was down were lost: what is shown is read again
    // Session settings belong to the connection, so they are applied again after the reset.
    setUpSession();
}

PostgresDatabase::PostgresDatabase(const BibliotecaPq& pq, pg_conn* conn, QString description)
    : m_pq(pq), m_conn(conn), m_description(std::move(description))
{
}

PostgresDatabase::~PostgresDatabase()
{
    m_pq.PQfinish(m_conn);
}

QString PostgresDatabase::numberPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        // quotedEnd gives the last index of a quoted span starting at i, and the span is copied
        // whole, so "a = ? AND b = '?'" becomes "a = $1 AND b = '?'".
        const qsizetype quoted = SqlText::quotedEnd(sql, i, false);
        if (quoted >= 0) {
            out += QStringView(sql).mid(i, quoted - i + 1);
            i = quoted;
        } else if (sql[i] == u'?') {
            out += u'$';
            out += QString::number(++n);
        } else {
            out += sql[i];
        }
    }
    return out;
}

PostgresDatabase::Result PostgresDatabase::run(const QString& sql, const QList<Value>& params, Retry retry)
{
    auto numbered = m_numbered.constFind(sql);
    if (numbered == m_numbered.cend()) {
        // The cache is keyed by SQL text and emptied all at once past 256 entries, which keeps its
        // size bounded.
        if (m_numbered.size() > 256) m_numbered.clear();
        numbered = m_numbered.insert(sql, numberPlaceholders(sql).toUtf8());
    }
    const int n = int(params.size());
    std::vector<QByteArray> storage(n);
    std::vector<const char*> values(n, nullptr);
    std::vector<int> lengths(n, 0), formats(n, 0);
    std::vector<Oid> types(n, UnknownOid);
    for (int i = 0; i < n; ++i) {
        const Value& v = params[i];
        switch (v.kind()) {
        case Value::Kind::Null:
            // The value pointer stays null, which libpq sends as SQL NULL.
            continue;
        case Value::Kind::Integer:
            storage[i] = QByteArray::number(*v.get<qint64>());
            types[i] = Int8Oid;
            break;
        case Value::Kind::Boolean:
            // Booleans are bound as the integers -1 and 0, the form in which they are stored.
            storage[i] = *v.get<bool>() ? "-1" : "0";
            types[i] = Int8Oid;
            break;
        case Value::Kind::Decimal:
            // Decimals are bound as raw ten-thousandths: 12.5 is sent as 125000.
            storage[i] = QByteArray::number(v.get<Decimal4>()->raw());
            types[i] = Int8Oid;
            break;
        case Value::Kind::Date:
            storage[i] = v.get<QDate>()->toString(Qt::ISODate).toLatin1();
            types[i] = DateOid;
            break;
        case Value::Kind::Text:
            TextoSeguro::revisaNul(*v.get<QString>(), {});
            storage[i] = v.get<QString>()->toUtf8();
            break;
        case Value::Kind::Bytes:
            storage[i] = *v.get<QByteArray>();
            types[i] = ByteaOid;
            // Format 1 sends the bytes as binary, so the length array alone marks where they end.
            formats[i] = 1;
            break;
        }
        // storage lives until the call returns, so these pointers stay valid through every
        // attempt.
        values[i] = storage[i].constData();
        lengths[i] = int(storage[i].size());
    }
    for (int attempt = 0;; ++attempt) {
        reconnectIfLost();
        Result result(m_pq, m_pq.PQexecParams(m_conn, numbered->constData(), n, types.data(), values.data(),
                                              lengths.data(), formats.data(), 0));
        const ExecStatusType status = m_pq.PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        // A retry happens only on the first attempt, and only outside a transaction. Inside a
        // transaction the server has already dropped the earlier statements, so running the rest
        // alone would save part of the work.
        if (attempt == 0 && retry == Retry::Once && transactionDepth() == 0 && connectionLost()) continue;
        // A statement marked Never is not run again after its connection drops, and ends with
        // 2972.
        if (connectionLost() && retry == Retry::Never && transactionDepth() == 0)
            throw ServiceError(2972, {m_description}, trimmedMessage(m_pq.PQerrorMessage(m_conn)));
        fail(result.get(), sql);
    }
}

PostgresDatabase::Result PostgresDatabase::runRaw(const QString& sql, Retry retry)
{
    const QByteArray text = sql.toUtf8();
    for (int attempt = 0;; ++attempt) {
        reconnectIfLost();
        Result result(m_pq, m_pq.PQexec(m_conn, text.constData()));
        const ExecStatusType status = m_pq.PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        if (attempt == 0 && retry == Retry::Once && transactionDepth() == 0 && connectionLost()) continue;
        // A COMMIT whose connection drops also ends with 2972, even inside a transaction.
        if (connectionLost() && (sql == u"COMMIT" || (retry == Retry::Never && transactionDepth() == 0)))
            throw ServiceError(2972, {m_description}, trimmedMessage(m_pq.PQerrorMessage(m_conn)));
        fail(result.get(), sql);
    }
}

void PostgresDatabase::fail(pg_result* result, const QString& sql)
{
    // A lost connection is checked first, since its result carries no SQLSTATE worth classifying.
    if (connectionLost()) {
        const QString why = trimmedMessage(m_pq.PQerrorMessage(m_conn));
        if (transactionDepth() > 0) throw ServiceError(2973, {m_description}, why);
        throw ServiceError(2002, {m_description}, why);
    }
    const char* state = m_pq.PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const QString message = trimmedMessage(m_pq.PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    // The user reads what happened and what to do; the server's own text goes to the error log only.
    const QString detail =
        (message.isEmpty() ? trimmedMessage(m_pq.PQerrorMessage(m_conn)) : message) + u'\n' + sql;
    const QByteArray code(state ? state : "");
    // In standard SQLSTATE codes, 23505 is a unique violation and 23503 a foreign-key violation.
    if (code == "23505") throw ServiceError(2004, {}, detail);
    if (code == "23503") throw ServiceError(2600, {}, detail);
    // deadlock, serialization failure, lock not available (lock_timeout), statement cancelled by a timeout
    if (code == "40P01" || code == "40001" || code == "55P03" || code == "57014")
        throw ServiceError(2601, {}, detail);
    if (code == "53100") throw ServiceError(2975, {m_description}, detail); // disk full
    if (code == "25006") throw ServiceError(2976, {m_description}, detail); // read-only transaction
    throw ServiceError(2003, {}, detail);
}

qint64 PostgresDatabase::execute(const QString& sql, const QList<Value>& params)
{
    const Result result = run(sql, params, Retry::Never);
    const char* affected = m_pq.PQcmdTuples(result.get());
    // The affected count comes back as text and is empty for commands that have none, such as DDL,
    // which then count as 0.
    return affected && *affected ? QByteArray(affected).toLongLong() : 0;
}

qint64 PostgresDatabase::insert(const QString& sql, const QList<Value>& params, const QString& idColumn)
{
    if (!isIdentifier(idColumn))
        throw ServiceError(2000, {QStringLiteral("bad key column %1").arg(idColumn)});
    // RETURNING hands back the new key in the only row. The key column's name is appended to the
    // SQL text, which is why it must be an identifier.
    const Result result = run(sql + QStringLiteral(" RETURNING ") + idColumn, params, Retry::Never);
    if (m_pq.PQntuples(result.get()) != 1)
        throw ServiceError(2003, {QStringLiteral("INSERT returned no key")}, sql);
    bool ok = false;
    const qint64 id =
        parseInteger(m_pq.PQgetvalue(result.get(), 0, 0), m_pq.PQgetlength(result.get(), 0, 0), &ok);
    if (!ok) throw ServiceError(2003, {QStringLiteral("INSERT returned no key")}, sql);
    return id;
}

void PostgresDatabase::forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                               const std::function<void(const Value*)>& row)
{
    // Outside a transaction a lost connection gets one retry; inside one the statement runs once.
    const Result result = run(sql, params, transactionDepth() == 0 ? Retry::Once : Retry::Never);
    PGresult* r = result.get();
    const int n = int(columns.size());
    // Extra result columns are ignored; fewer columns than declared throw.
    if (m_pq.PQnfields(r) < n)
        throw ServiceError(
            2000, {QStringLiteral("query gives %1 columns, %2 declared").arg(m_pq.PQnfields(r)).arg(n)}, sql);
    // One buffer is reused for every row, so the callback can rely on its values only during its
    // own call.
    std::vector<Value> values(n);
    const int rows = m_pq.PQntuples(r);
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < n; ++c)
            values[c] = m_pq.PQgetisnull(r, i, c)
                            ? Value()
                            : readCell(m_pq.PQgetvalue(r, i, c), m_pq.PQgetlength(r, i, c), columns[c].type);
        row(values.data());
    }
}

RecordSet PostgresDatabase::query(const QString& sql, const QList<Value>& params,
                                  const QList<Column>& columns)
{
    const Result result = run(sql, params, transactionDepth() == 0 ? Retry::Once : Retry::Never);
    PGresult* r = result.get();
    const int n = int(columns.size());
    if (m_pq.PQnfields(r) < n)
        throw ServiceError(
            2000, {QStringLiteral("query gives %1 columns, %2 declared").arg(m_pq.PQnfields(r)).arg(n)}, sql);
    RecordSet set(columns);
    const int rows = m_pq.PQntuples(r);
    set.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // Cells the server reports as NULL keep the blank row's default value.
        Value* row = set.appendBlankRow();
        for (int c = 0; c < n; ++c)
            if (!m_pq.PQgetisnull(r, i, c))
                row[c] = readCell(m_pq.PQgetvalue(r, i, c), m_pq.PQgetlength(r, i, c), columns[c].type);
    }
    set.moveFirst();
    return set;
}

bool PostgresDatabase::tableExists(const QString& table)
{
    if (!isIdentifier(table)) return false;
    // The server folds unquoted names to lower case, so the lowered name is the one to_regclass
    // looks up. It answers NULL rather than an error for a missing table.
    return scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {table.toLower()}, ColumnType::Boolean)
        .toBool();
}

bool PostgresDatabase::columnExists(const QString& table, const QString& column)
{
    if (!isIdentifier(table)) return false;
    // attnum > 0 skips system columns, and attisdropped skips dropped ones.
    return scalar(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                 "AND lower(attname) = lower(?) AND attnum > 0 AND NOT attisdropped"),
                  {table.toLower(), column}, ColumnType::Integer)
               .toInt64() > 0;
}

void PostgresDatabase::announceChange()
{
    // The channel carries the schema suffix, so only connections to the same schema hear of the
    // change.
    executeRaw(QStringLiteral("NOTIFY ") + m_changeChannel);
}

void PostgresDatabase::listenForChanges()
{
    // Only connections that show lists listen (the first question about changes starts it), and a LISTEN
    // inside a transaction would wait for its end: it is asked again later.
    if (m_listening || transactionDepth() > 0) return;
    executeRaw(QStringLiteral("LISTEN ") + m_changeChannel);
    m_listening = true;
}

quint64 PostgresDatabase::changeStamp()
{
    listenForChanges();
    // Reads what the server already sent, without a round trip; notices also arrive with query results.
    m_pq.PQconsumeInput(m_conn);
    // Each notice counts once, so several commits by others move the stamp several times.
    while (pgNotify* notice = m_pq.PQnotifies(m_conn)) {
        ++m_notices;
        m_pq.PQfreemem(notice);
    }
    // A connection found lost is reset by the next read, and what changed meanwhile is not known.
    if (connectionLost()) ++m_notices;
    // The notice count fills the high 32 bits and the own commits the low ones. For example, 3
    // notices and 5 own commits give 3 × 2^32 + 5.
    return (m_notices << 32) + (ownCommits() & 0xFFFFFFFFu);
}

int PostgresDatabase::changeNoticeSocket()
{
    listenForChanges();
    // The event loop waits on this socket, and notices are then read out by changeStamp.
    return m_pq.PQsocket(m_conn);
}

void PostgresDatabase::executeRaw(const QString& sql)
{
    // The server rolled back whatever a lost connection had open: there is nothing left to undo.
    if (connectionLost() && (sql.startsWith(u"ROLLBACK") || sql.startsWith(u"RELEASE"))) return;
    // Opening a transaction or setting up the session changes no data: it may run again.
    const bool harmless = sql.startsWith(u"BEGIN") || sql.startsWith(u"SET ") || sql.startsWith(u"LISTEN ");
    runRaw(sql, harmless ? Retry::Once : Retry::Never);
}
