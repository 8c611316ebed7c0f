#pragma once
// FailingDatabase: a Database that forwards every call to a real one and fails one chosen statement.
//
// Statements are counted as they are run through execute, insert, query and forEach (scalar runs through
// forEach; the BEGIN, SAVEPOINT and COMMIT of transactions are not counted). The statement numbered
// `failAt` (1-based) is not run: it throws ServiceError 2000 instead, as a refused statement of a back end
// would, and every later statement runs normally. failAt 0 never fails, which counts a save's statements.
// Transactions opened on the wrapper are real transactions of the connection underneath, so a save that
// fails midway through the wrapper leaves exactly what the real back end would leave after its rollback.

#include "Database.h"

#include <functional>
#include <string>

class FailingDatabase final : public Database
{
public:
    FailingDatabase(Database& real, int failAt);

    // Statements counted so far (the failed one included).
    int statements() const { return m_count; }
    // True once the chosen statement was refused.
    bool failed() const { return m_failed; }

    Backend backend() const override { return m_real.backend(); }
    QString description() const override { return m_real.description(); }
    qint64 execute(const QString& sql, const QList<Value>& params = {}) override;
    qint64 insert(const QString& sql, const QList<Value>& params, const QString& idColumn) override;
    RecordSet query(const QString& sql, const QList<Value>& params, const QList<Column>& columns) override;
    void forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                 const std::function<void(const Value* values)>& row) override;
    bool tableExists(const QString& table) override { return m_real.tableExists(table); }
    bool columnExists(const QString& table, const QString& column) override
    {
        return m_real.columnExists(table, column);
    }
    void executeRaw(const QString& sql) override { m_real.executeRaw(sql); }

private:
    void count(const QString& sql);

    Database& m_real;
    int m_failAt;
    int m_count = 0;
    bool m_failed = false;
};

// Runs `operation` on a FailingDatabase over `real` refusing statement 1, then 2, … of it, until a run
// refuses nothing (at most `limit` runs). Every refused run must throw the refusal, leave `fingerprint()`
// as it was and no transaction open; the run that goes through must throw nothing and change the
// fingerprint. Failures are reported as test failures, traced with the refused statement's number.
// Returns the number of statements of the run that went through (0 when none did).
int refuseEachStatementInTurn(Database& real, const std::function<std::string()>& fingerprint,
                              const std::function<void(Database& failing)>& operation, int limit = 500);
