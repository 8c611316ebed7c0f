/*
 * Wraps a real Database so that the Nth statement it is given throws ServiceError 2000 instead of
 * running, then drives an operation with N = 1, 2, … to check each refusal. Every forwarding
 * method counts first, then delegates, so the refused statement never reaches the real database.
 * refuseEachStatementInTurn compares a caller-supplied fingerprint before and after each attempt.
 */
#include "FailingDatabase.h"

#include "ErrorCapture.h"
#include "RecordSet.h"
#include "ServiceError.h"

#include <gtest/gtest.h>

FailingDatabase::FailingDatabase(Database& real, int failAt) : m_real(real), m_failAt(failAt) {}

void FailingDatabase::count(const QString& sql)
{
    // Counts from 1; a failAt of 0 or below never matches, so that wrapper refuses nothing.
    if (++m_count != m_failAt) return;
    m_failed = true;
    // The count goes in as the argument and the refused SQL as the text.
    throw ServiceError(2000, {QStringLiteral("statement %1 refused on purpose").arg(m_count)}, sql);
}

qint64 FailingDatabase::execute(const QString& sql, const QList<Value>& params)
{
    count(sql);
    return m_real.execute(sql, params);
}

qint64 FailingDatabase::insert(const QString& sql, const QList<Value>& params, const QString& idColumn)
{
    count(sql);
    return m_real.insert(sql, params, idColumn);
}

RecordSet FailingDatabase::query(const QString& sql, const QList<Value>& params, const QList<Column>& columns)
{
    count(sql);
    return m_real.query(sql, params, columns);
}

void FailingDatabase::forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                              const std::function<void(const Value* values)>& row)
{
    count(sql);
    m_real.forEach(sql, params, columns, row);
}

int refuseEachStatementInTurn(Database& real, const std::function<std::string()>& fingerprint,
                              const std::function<void(Database& failing)>& operation, int limit)
{
    const std::string before = fingerprint();
    for (int n = 1; n <= limit; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n) + " refused");
        FailingDatabase failing(real, n);
        const int error = errorNumber([&] { operation(failing); });
        // Not failed means the operation finished in fewer than n statements: it must succeed and
        // change the data.
        if (!failing.failed()) {
            EXPECT_EQ(error, 0);
            EXPECT_NE(fingerprint(), before);
            return failing.statements();
        }
        // A refusal must surface as 2000, leave the fingerprint as before and leave no transaction
        // open.
        EXPECT_EQ(error, 2000);
        EXPECT_EQ(fingerprint(), before);
        EXPECT_EQ(real.transactionDepth(), 0);
    }
    ADD_FAILURE() << "the operation never went through in " << limit << " statements";
    return 0;
}
