// The same conditions, translated by Condition::toSql, select the same rows on each database back end as
// the in-memory matcher does on the record set.
#include "BackendTest.h"
#include "Condition.h"
#include "ConditionCases.h"
#include "RecordSet.h"
#include "ToolFixture.h"

namespace {

// Empty fixture for TEST_P; backend() picks the SQL dialect and column types, and db() runs the
// statements below.
class ConditionBackend : public BackendTest
{
};

TEST_P(ConditionBackend, SelectsWhatTheRecordSetSelects)
{
    // The translated SQL calls tc_fold, so the database must be migrated before any condition is
    // run.
    migrate(); // brings the databases' tc_fold
    // PostgreSQL gets a real DATE column, and every other back end stores FECHA as TEXT.
    const QString dateType =
        backend() == Backend::PostgreSQL ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    // Columns follow toolSet's column order, because the INSERT below binds values by position.
    // COSTO is BIGINT because decimals are bound as raw ten-thousandths.
    db().executeRaw(
        QStringLiteral("CREATE TABLE PruebaCondicion (ID_HERRAMIENTA INTEGER, CLAVE_HERRAMIENTA VARCHAR(20), "
                       "DESCRIPCION VARCHAR(100), COSTO BIGINT, FECHA %1, SERIE SMALLINT, ID_IMAGEN INTEGER)")
            .arg(dateType));
    const RecordSet tools = toolSet();
    SqlFieldMap allowed;
    // Each fixture column is allowed under its own name and qualified with the P alias the SELECT
    // uses.
    for (const Column& c : tools.columns())
        allowed.insert(c.name, {QStringLiteral("P.") + c.name, c.type});
    for (int r = 0; r < tools.recordCount(); ++r) {
        QList<Value> row;
        for (int c = 0; c < tools.columnCount(); ++c)
            row << tools.valueAt(r, c);
        // One bound value per column, in the same order as the CREATE TABLE.
        db().execute(QStringLiteral("INSERT INTO PruebaCondicion VALUES (?, ?, ?, ?, ?, ?, ?)"), row);
    }

    for (const MatchCase& c : conditionMatchCases()) {
        const QString condition = QString::fromUtf16(c.condition);
        SCOPED_TRACE(condition.toStdString());
        // A blank condition gives empty sql, so the WHERE is left out and every row comes back, as
        // the blank case expects.
        const SqlFragment where = Condition(condition).toSql(allowed, backend());
        const QString sql =
            QStringLiteral("SELECT P.ID_HERRAMIENTA FROM PruebaCondicion P%1 ORDER BY P.ID_HERRAMIENTA")
                .arg(where.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.sql);
        // ORDER BY makes the ids ascending, which is the order the case table lists them in.
        const RecordSet selected =
            db().query(sql, where.params, {{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0}});
        // The statement is printed on failure, so a mismatch shows the exact SQL.
        EXPECT_EQ(ids(selected), c.ids) << sql.toStdString();
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(ConditionBackend);

} // namespace
