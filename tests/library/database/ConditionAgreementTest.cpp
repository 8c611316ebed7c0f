// One condition, three evaluators: the record set in memory, SQLite and PostgreSQL must select the same
// rows. Every row of the table below is a case; a disagreement names the condition and both answers.
#include "BackendTest.h"
#include "Condition.h"
#include "RecordSet.h"
#include "SchemaMigrator.h"

namespace {

// Each column's type tells the record set's filter how to compare that field, and SetUp builds the
// allowed-field map from this same list. The text lengths 20 and 100 match the VARCHAR sizes in
// the CREATE TABLE.
const QList<Column> Columns = {
    {QStringLiteral("ID"), ColumnType::Integer, 0},         {QStringLiteral("CLAVE"), ColumnType::Text, 20},
    {QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}, {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
    {QStringLiteral("FECHA"), ColumnType::Date, 0},         {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
    {QStringLiteral("CANTIDAD"), ColumnType::Integer, 0}};

// A null description becomes SQL NULL. A nonzero serial is stored as true, so -1 means true. A
// cost string that Decimal4::parse rejects is stored as NULL.
struct Row
{
    int id;
    const char16_t* key;
    const char16_t* description;
    const char* cost;
    QDate date;
    int serial;
    int quantity;
};

// The rows hold variants that evaluators tend to treat differently: case and accent variants of
// one text (rows 1–3), a quote and SQL comment marks in data (4), LIKE wildcard characters and a
// backslash inside values (5, 6), a null description, zero and negative numbers, and a leap day.
const Row Rows[] = {
    {1, u"T-001", u"Ñandú de acero", "12.5", QDate(2026, 1, 15), -1, 3},
    {2, u"t-002", u"ñandú DE ACERO", "0", QDate(2026, 2, 1), 0, 0},
    {3, u"T-003", u"Nandu sin acento", "100.0001", QDate(2025, 12, 31), -1, 10},
    {4, u"O'BRIEN", u"Llave 50% más; -- larga", "-3", QDate(), 0, -2},
    {5, u"X_1", u"Árbol\\barra", "", QDate(2026, 1, 15), 0, 7},
    {6, u"x%1", nullptr, "99.9999", QDate(2024, 2, 29), -1, 0},
    {7, u"ZZZ", u"árbol", "100", QDate(2026, 12, 13), 0, 100},
};

// Each text is read both by RecordSet::setFilter and by Condition::toSql. Together they cover
// doubled quotes, backslash escapes in LIKE, both % and * as wildcards, booleans written as TRUE,
// -1, 1 and 0, AND binding tighter than OR, a table-qualified name, a column compared with a
// column, and #…# date literals.
const char* const Conditions[] = {
    "CLAVE = 't-001'",
    "CLAVE <> 'T-001'",
    "DESCRIPCION = 'ÑANDÚ DE ACERO'",
    "DESCRIPCION = 'nandu sin acento'",
    "DESCRIPCION LIKE 'ñand%'",
    "DESCRIPCION LIKE '*acero'",
    "DESCRIPCION LIKE '%50\\%%'",
    "DESCRIPCION LIKE '%\\barra'",
    "CLAVE LIKE 'x_1'",
    "CLAVE LIKE 'T-00_'",
    "DESCRIPCION LIKE '%'",
    "DESCRIPCION IS NULL",
    "DESCRIPCION IS NOT NULL AND NOT DESCRIPCION LIKE '%acero%'",
    "CLAVE = 'O''BRIEN'",
    "CLAVE = 'x''); DROP TABLE Muestra; --'",
    "DESCRIPCION > 'M'",
    "DESCRIPCION <= 'árbol'",
    "DESCRIPCION < 'Ñ'",
    "COSTO > 12",
    "COSTO = 12.5",
    "COSTO >= 100",
    "COSTO < 0",
    "COSTO = 100.0001",
    "COSTO IS NULL",
    "COSTO <> 0",
    "FECHA = #2026-01-15#",
    "FECHA >= #2026-01-01# AND FECHA < #2026-12-31#",
    "FECHA IS NULL OR FECHA < #2025-01-01#",
    "SERIE = TRUE",
    "SERIE = -1",
    "SERIE = 1",
    "SERIE = 0",
    "SERIE = FALSE OR CANTIDAD > 5",
    "NOT (SERIE = TRUE)",
    "CANTIDAD = 0",
    "CANTIDAD > -3 AND CANTIDAD <= 7",
    "CANTIDAD = 3 OR CANTIDAD = 100 AND CLAVE = 'ZZZ'",
    "(CANTIDAD = 3 OR CANTIDAD = 100) AND CLAVE = 'zzz'",
    "Muestra.CLAVE = 'ZZZ'",
    "ID = CANTIDAD",
    "NOT DESCRIPCION = 'árbol'",
};

class ConditionAgreementTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        migrate(); // tc_fold on PostgreSQL
        db().executeRaw(
            QStringLiteral(
                "CREATE TABLE Muestra (ID BIGINT PRIMARY KEY, CLAVE VARCHAR(20), DESCRIPCION VARCHAR(100), "
                "COSTO BIGINT, FECHA %1, SERIE SMALLINT, CANTIDAD BIGINT)")
                .arg(SchemaMigrator::typeFor(u"{DATE}", backend())));
        for (const Row& r : Rows) {
            // Row 5's empty cost gives no parsed value, so its COSTO is NULL, which
            // FoldedTextAnswersAsExpected checks.
            const auto cost = Decimal4::parse(QString::fromLatin1(r.cost));
            db().execute(QStringLiteral("INSERT INTO Muestra VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {r.id, QString::fromUtf16(r.key),
                          r.description ? Value(QString::fromUtf16(r.description)) : Value(),
                          cost ? Value(*cost) : Value(), Value(r.date), r.serial != 0, r.quantity});
        }
        // Condition::toSql receives this map to turn each bare column name into its qualified
        // field and type.
        for (const Column& c : Columns)
            allowed.insert(c.name, SqlField{QStringLiteral("Muestra.") + c.name, c.type});
    }

    // Loads every row, filters in memory and collects the IDs from first to end of file. The IDs
    // are sorted and joined with commas so the result compares with idsInDatabase regardless of
    // row order; single-digit IDs sort the same as text.
    QString idsInMemory(const QString& condition)
    {
        RecordSet rs = db().query(
            QStringLiteral("SELECT ID, CLAVE, DESCRIPCION, COSTO, FECHA, SERIE, CANTIDAD FROM Muestra"), {},
            Columns);
        rs.setFilter(condition);
        QStringList ids;
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            ids << rs.value(u"ID").toString();
        ids.sort();
        return ids.join(u',');
    }

    QString idsInDatabase(const QString& condition)
    {
        // The fragment's SQL text and its parameter list are passed on together to forEach.
        const SqlFragment where = Condition(condition).toSql(allowed, backend());
        QStringList ids;
        db().forEach(QStringLiteral("SELECT ID FROM Muestra WHERE ") + where.sql, where.params,
                     {{QStringLiteral("ID"), ColumnType::Integer, 0}},
                     [&](const Value* v) { ids << v[0].toString(); });
        ids.sort();
        return ids.join(u',');
    }

    SqlFieldMap allowed;
};

TEST_P(ConditionAgreementTest, MemoryAndDatabaseSelectTheSameRows)
{
    // Counts the conditions whose in-memory answer is neither empty nor all seven rows. With 41
    // conditions, 41 * 3 / 4 is 30 in integer division, so at least 31 must split the rows.
    int nonTrivial = 0;
    for (const char* text : Conditions) {
        const QString condition = QString::fromUtf8(text);
        const QString memory = idsInMemory(condition);
        EXPECT_EQ(memory, idsInDatabase(condition)) << text;
        if (!memory.isEmpty() && memory != QStringLiteral("1,2,3,4,5,6,7")) ++nonTrivial;
    }
    // The table is only worth something if most conditions actually split the rows.
    EXPECT_GT(nonTrivial, int(std::size(Conditions)) * 3 / 4);
    // Checks that the table still exists after the condition whose quoted text holds DROP TABLE
    // Muestra.
    EXPECT_TRUE(db().tableExists(QStringLiteral("Muestra")));
}

TEST_P(ConditionAgreementTest, FoldedTextAnswersAsExpected)
{
    // A few fixed answers, so that all three evaluators cannot agree on a wrong one.
    EXPECT_EQ(idsInDatabase(QStringLiteral("DESCRIPCION = 'ÑANDÚ DE ACERO'")), QStringLiteral("1,2"));
    // Comparison ignores case but not accents: 'ÑANDÚ DE ACERO' matches rows 1 and 2, but 'nandu%'
    // matches only row 3.
    EXPECT_EQ(idsInDatabase(QStringLiteral("DESCRIPCION LIKE 'nandu%'")), QStringLiteral("3"));
    EXPECT_EQ(idsInDatabase(QStringLiteral("CLAVE = 'O''BRIEN'")), QStringLiteral("4"));
    // Here _ matches one character: 'x_1' matches X_1 through case folding and x%1 because _
    // stands for the %.
    EXPECT_EQ(idsInDatabase(QStringLiteral("CLAVE LIKE 'x_1'")), QStringLiteral("5,6"));
    // Rows stored with -1 are true, so SERIE = 1 selects exactly them.
    EXPECT_EQ(idsInDatabase(QStringLiteral("SERIE = 1")), QStringLiteral("1,3,6"));
    EXPECT_EQ(idsInDatabase(QStringLiteral("COSTO IS NULL")), QStringLiteral("5"));
}

TOOLCRIB_INSTANTIATE_BACKENDS(ConditionAgreementTest);

} // namespace
