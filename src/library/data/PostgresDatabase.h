#pragma once
// PostgresDatabase: the server back end, PostgreSQL through libpq.
//
// libpq is not linked: the first connection loads it (BibliotecaPq), so a file crib never pays for it, and
// a workstation without it gets message 2550 (which package to install) instead of a program that will
// not start.
//
// The data source is host[:port]; the catalog is the database name. Connection parameters go to libpq
// as separate keywords, never spliced into a connection string. `?` placeholders are renumbered to $n
// outside quoted text; values travel as text (bytes as binary) with the parameter types that let the
// server infer what each compares with. Results are read in text form and converted to the declared
// column types. An unreachable server gives message 2002.
//
// A lost connection (the server restarted, the network dropped) is reset by the next call, with the
// parameters libpq keeps for the session (the password is never written anywhere). A read outside a
// transaction, and the BEGIN that opens one, are run again once on the new connection; a transaction cut
// by the loss was rolled back by the server (message 2973); a write whose outcome cannot be known (its
// COMMIT, or a single statement outside a transaction) is never run again (message 2972: the user checks).
// After a reset the change notices are listened for again, and the change stamp moves, since notices sent
// meanwhile were lost.

#include "Database.h"

#include <QHash>

class BibliotecaPq;
struct pg_conn;
struct pg_result;

class PostgresDatabase final : public Database
{
public:
    static std::unique_ptr<PostgresDatabase> open(const ConnectionInfo& info);
    ~PostgresDatabase() override;

    Backend backend() const override { return Backend::PostgreSQL; }
    QString description() const override { return m_description; }

    qint64 execute(const QString& sql, const QList<Value>& params = {}) override;
    qint64 insert(const QString& sql, const QList<Value>& params, const QString& idColumn) override;
    RecordSet query(const QString& sql, const QList<Value>& params, const QList<Column>& columns) override;
    void forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                 const std::function<void(const Value* values)>& row) override;
    bool tableExists(const QString& table) override;
    bool columnExists(const QString& table, const QString& column) override;
    void executeRaw(const QString& sql) override;
    quint64 changeStamp() override;
    int changeNoticeSocket() override;

    // `?` placeholders to $1, $2 … outside quoted strings, quoted identifiers and comments.
    static QString numberPlaceholders(const QString& sql);

private:
    PostgresDatabase(const BibliotecaPq& pq, pg_conn* conn, QString description);
    class Result;
    // Whether a statement may run again on a new connection when the old one was lost on it.
    enum class Retry
    {
        Never,
        Once
    };
    Result run(const QString& sql, const QList<Value>& params, Retry retry);
    Result runRaw(const QString& sql, Retry retry);
    // Resets a connection that was lost; throws 2002 when the server cannot be reached.
    void reconnectIfLost();
    bool connectionLost() const;
    void setUpSession();
    [[noreturn]] void fail(pg_result* result, const QString& sql);
    void announceChange() override;
    void listenForChanges();

    const BibliotecaPq& m_pq; // the process's client library, loaded by the first connection
    pg_conn* m_conn = nullptr;
    QString m_description;
    QHash<QString, QByteArray> m_numbered; // statement text -> numbered UTF-8 text
    // One channel per crib (a crib in a schema of its own has its own): every committed save tells every
    // listening workstation of that crib.
    QString m_changeChannel = QStringLiteral("toolcrib_cambios");
    bool m_listening = false; // this session LISTENs (a reset connection must listen again)
    quint64 m_notices = 0;
    QString m_schema; // the search path the session set, set again after a reset
};
