/*
 * Keeps one fixture for the whole process: seven sample rows covering every column type, the same
 * rows in an in-memory SQLite table, and the map from column names to the P.-qualified names the
 * SQL writer uses. check requires the matcher and the SQL writer to refuse a parsed condition
 * together or accept it together. An accepted condition must give identical ID lists from the
 * matcher, from RecordSet::setFilter and from a SQLite SELECT; any other outcome traps.
 */
#include "ConditionOracle.h"

#include "Condition.h"
#include "RecordSet.h"
#include "ServiceError.h"
#include "SqliteDatabase.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

const QString Table = QStringLiteral("Prueba");

struct Fixture
{
    RecordSet rows;
    SqlFieldMap allowed;
    std::unique_ptr<SqliteDatabase> db;
};

RecordSet sampleRows()
{
    RecordSet set({{QStringLiteral("ID"), ColumnType::Integer, 0},
                   {QStringLiteral("CLAVE"), ColumnType::Text, 20},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100},
                   {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
                   {QStringLiteral("FECHA"), ColumnType::Date, 0},
                   {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                   {QStringLiteral("CANTIDAD"), ColumnType::Integer, 0},
                   {QStringLiteral("IMAGEN"), ColumnType::Bytes, 0}});
    const qint64 most = std::numeric_limits<qint64>::max();
    auto dec = [](qint64 raw) { return Value(Decimal4::fromRaw(raw)); };
    // IDs run from 1 to 7 in row order, so the row index plus one that check writes for the
    // matcher equals the ID that idsOf reads from column 0.
    set.appendRow(
        {qint64(1), u"T-001", u"Ñandú de acero", dec(1505000), QDate(2024, 1, 10), true, qint64(0), Value()});
    set.appendRow({qint64(2), u"t-002", u"nandu", dec(1000000), QDate(2024, 2, 1), false, qint64(7),
                   QByteArray("\x89PNG")});
    set.appendRow({qint64(3), u"50%_off\\x", u"ß straße ǅ", dec(999999), Value(), true, -most, Value()});
    set.appendRow({qint64(4), u"O'BRIEN", u"ÁNGULO \U0001F600 x", Value(), QDate(2023, 12, 31), Value(), most,
                   Value()});
    // Row 5 holds an empty CLAVE and row 6 a NULL one, so a condition that treats the two alike
    // selects differently here.
    set.appendRow({qint64(5), u"", u"martillo", dec(0), QDate(1, 1, 1), false, Value(), Value()});
    set.appendRow({qint64(6), Value(), u"12", dec(-most), QDate(9999, 12, 31), true, qint64(12), Value()});
    // This CLAVE text spells the same date as row 1's FECHA, so text and date comparisons meet on
    // equal-looking values.
    set.appendRow({qint64(7), u"2024-01-10", u"İı", dec(1), QDate(2024, 1, 10), false, qint64(-1), Value()});
    return set;
}

Fixture makeFixture()
{
    Fixture f{sampleRows(), {}, SqliteDatabase::open(QStringLiteral(":memory:"), QString())};
    QStringList definitions, marks;
    for (const Column& c : f.rows.columns()) {
        // The SQL type is picked by the enum value of the column's type, so this list follows the
        // order of ColumnType.
        static const char* const types[] = {"INTEGER", "SMALLINT", "BIGINT", "TEXT", "TEXT", "BLOB"};
        definitions << c.name + u' ' + QLatin1String(types[int(c.type)]);
        marks << QStringLiteral("?");
        f.allowed.insert(c.name, {QStringLiteral("P.") + c.name, c.type});
    }
    f.db->executeRaw(QStringLiteral("CREATE TABLE %1 (%2)").arg(Table, definitions.join(u", ")));
    for (int r = 0; r < f.rows.recordCount(); ++r) {
        QList<Value> values;
        for (int c = 0; c < f.rows.columnCount(); ++c)
            values << f.rows.valueAt(r, c);
        // Values go in as parameters, one ? per column, so the quotes and backslashes in the texts
        // need no escaping.
        f.db->execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Table, marks.join(u", ")), values);
    }
    return f;
}

Fixture& fixture()
{
    // Built on the first call and then reused, so every fuzz run queries the same rows and the
    // same database.
    static Fixture f = makeFixture();
    return f;
}

// The result is a space-separated string of IDs, e.g. rows 2 and 5 give "2 5 ", the same form
// check builds for the matcher.
std::string idsOf(const RecordSet& set)
{
    std::string out;
    for (int r = 0; r < set.recordCount(); ++r)
        out += std::to_string(set.valueAt(r, 0).toInt64()) + ' ';
    return out;
}

[[noreturn]] void finding(const QString& text, const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "\n*** condition «%s»: %s\n%s\n", text.toUtf8().constData(), what,
                 detail.toUtf8().constData());
    // A trap rather than a return, so libFuzzer stops and keeps the input as a finding.
    __builtin_trap();
}

QString errorText(const ServiceError& e)
{
    // Some errors carry only a message number, which is used when the text is empty.
    return e.text().isEmpty() ? QStringLiteral("message %1").arg(e.messageNumber()) : e.text();
}

} // namespace

namespace ConditionOracle {

const QList<Column>& columns()
{
    return fixture().rows.columns();
}

void check(const QString& text, bool mustAccept)
{
    Fixture& f = fixture();
    std::optional<Condition> condition;
    try {
        condition.emplace(text);
    } catch (const ServiceError& e) {
        if (mustAccept) finding(text, "refused by the parser", errorText(e));
        return;
    }
    // A matcher refusal adds 1 and an SQL writer refusal adds 2. A total of 1 or 2 means only one
    // side refused, 3 means both did, and 0 means neither.
    int refusals = 0;
    QString why;
    ConditionMatcher matcher;
    SqlFragment sql;
    try {
        matcher = condition->compile(f.rows.columns());
    } catch (const ServiceError& e) {
        ++refusals;
        why = errorText(e);
    }
    try {
        sql = condition->toSql(f.allowed, Backend::SQLite);
        // The PostgreSQL output is dropped; only a refusal for that backend counts.
        condition->toSql(f.allowed, Backend::PostgreSQL);
    } catch (const ServiceError& e) {
        refusals += 2;
        why = errorText(e);
    }
    if (refusals == 1 || refusals == 2) finding(text, "the matcher and the SQL writer disagree", why);
    if (refusals) {
        if (mustAccept) finding(text, "refused by the plan", why);
        return;
    }
    if (sql.sql.count(u'?') != sql.params.size())
        finding(text, "placeholders and parameters differ", sql.sql);

    std::string inMemory;
    for (int r = 0; r < f.rows.recordCount(); ++r) {
        std::vector<Value> row;
        for (int c = 0; c < f.rows.columnCount(); ++c)
            row.push_back(f.rows.valueAt(r, c));
        if (matcher.matches(row.data())) inMemory += std::to_string(r + 1) + ' ';
    }
    RecordSet filtered = f.rows;
    filtered.setFilter(text);
    if (idsOf(filtered) != inMemory) finding(text, "setFilter and the matcher disagree");

    // An empty SQL fragment adds no WHERE clause, so all seven rows are selected. ORDER BY keeps
    // the IDs in the same order the matcher loop produced them.
    const QString query =
        QStringLiteral("SELECT P.ID FROM %1 P%2 ORDER BY P.ID")
            .arg(Table, sql.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql.sql);
    RecordSet selected;
    try {
        selected = f.db->query(query, sql.params, {{QStringLiteral("ID"), ColumnType::Integer, 0}});
    } catch (const ServiceError& e) {
        finding(text, "SQLite refused the SQL", query + u'\n' + errorText(e) + u'\n' + e.detail());
    }
    if (idsOf(selected) != inMemory)
        finding(text, "SQLite and the matcher select different rows",
                query + QStringLiteral("\nmemory: ") + QString::fromStdString(inMemory) +
                    QStringLiteral("\nSQLite: ") + QString::fromStdString(idsOf(selected)));
}

} // namespace ConditionOracle
