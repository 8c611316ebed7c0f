#include "FailingDatabase.h"

#include "RecordSet.h"
#include "ServiceError.h"

FailingDatabase::FailingDatabase(Database& real, int failAt) : m_real(real), m_failAt(failAt) {}

void FailingDatabase::count(const QString& sql)
{
    if (++m_count != m_failAt) return;
    m_failed = true;
    throw ServiceError(2000, {QStringLiteral("statement %1 refused on purpose").arg(m_count)}, sql);
}

QString FailingDatabase::beginStatement() const
{
    // The real connection's own opening statement (the file back end takes its write lock at once).
    return m_real.backend() == Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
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
