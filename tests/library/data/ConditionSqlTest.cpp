/*
 * Checks the exact SQL text and bound parameters that Condition::toSql produces, one parameterized
 * case per row of sqlCases. Both are compared as strings, so any change in spacing, parentheses or
 * parameter kind shows. allowed() maps condition names, some table-qualified, to aliased column
 * expressions, and the column type decides how literals are converted and compared. Further tests
 * check that unknown names and literals of the wrong kind raise ServiceError, and that
 * SqlFragment::reads reports which aliases a translated condition touches.
 */
#include "Condition.h"
#include "ServiceError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Function-local static shared by every case. CatUnidades.DESCRIPCION and bare DESCRIPCION map to
// different aliases. A qualified name with no entry of its own, such as
// CatHerramientas.DESCRIPCION, resolves through the bare name.
const SqlFieldMap& allowed()
{
    static const SqlFieldMap map{
        {QStringLiteral("ID_HERRAMIENTA"), {QStringLiteral("H.ID_HERRAMIENTA"), ColumnType::Integer}},
        {QStringLiteral("DESCRIPCION"), {QStringLiteral("H.DESCRIPCION"), ColumnType::Text}},
        {QStringLiteral("CatUnidades.DESCRIPCION"), {QStringLiteral("U.DESCRIPCION"), ColumnType::Text}},
        {QStringLiteral("COSTO"), {QStringLiteral("H.COSTO"), ColumnType::Decimal}},
        {QStringLiteral("FECHA"), {QStringLiteral("M.FECHA"), ColumnType::Date}},
        {QStringLiteral("SERIE"), {QStringLiteral("H.SERIE"), ColumnType::Boolean}},
    };
    return map;
}

// Parameters as "kind:value", so a test sees both what is bound and how.
std::string describe(const QList<Value>& params)
{
    QStringList parts;
    for (const Value& v : params) {
        switch (v.kind()) {
        case Value::Kind::Integer:
            // Integers and dates print through toString, with a prefix telling the kind.
            parts << QStringLiteral("int:") + v.toString();
            break;
        case Value::Kind::Decimal:
            // A decimal shows its raw value, so COSTO > 100 must bind 100 × 10000 = 1000000.
            parts << QStringLiteral("raw:") + QString::number(v.get<Decimal4>()->raw());
            break;
        case Value::Kind::Date:
            parts << QStringLiteral("date:") + v.toString();
            break;
        case Value::Kind::Text:
            parts << QStringLiteral("text:") + v.toString();
            break;
        default:
            // Any other kind, boolean included, shows as other:, so an unexpected binding is
            // visible.
            parts << QStringLiteral("other:") + v.toString();
            break;
        }
    }
    // With no parameters the result is an empty string, matching the u"" expected in most rows.
    return parts.join(u' ').toStdString();
}

// One translation: the condition, the back end it is translated for, the expected SQL and the
// expected parameters in describe's form.
struct SqlCase
{
    const char* name;
    const char16_t* condition;
    Backend backend;
    const char16_t* sql;
    const char16_t* params;
};

class ConditionSql : public testing::TestWithParam<SqlCase>
{
};

TEST_P(ConditionSql, TranslatesWithBoundParameters)
{
    const SqlCase& c = GetParam();
    // Each case uses its own back end. For example, COSTO <= 2.00005 binds raw 20000, because no
    // four-place value lies between 2.0000 and 2.00005. COSTO > ID_HERRAMIENTA scales the integer
    // column by 10000 instead of binding anything.
    const SqlFragment f = Condition(QString::fromUtf16(c.condition)).toSql(allowed(), c.backend);
    EXPECT_EQ(f.sql.toStdString(), QString::fromUtf16(c.sql).toStdString());
    EXPECT_EQ(describe(f.params), QString::fromUtf16(c.params).toStdString());
}

// Short names keep each case row on one line.
constexpr Backend Lite = Backend::SQLite;
constexpr Backend Pg = Backend::PostgreSQL;

const SqlCase sqlCases[] = {
    {"integer", u"ID_HERRAMIENTA = 5", Lite, u"H.ID_HERRAMIENTA = ?", u"int:5"},
    {"literalOnTheLeft", u"5 < id_herramienta", Lite, u"H.ID_HERRAMIENTA > ?", u"int:5"},
    {"integerBelowFraction", u"ID_HERRAMIENTA < 2.5", Lite, u"H.ID_HERRAMIENTA <= ?", u"int:2"},
    {"integerAboveNegativeFraction", u"ID_HERRAMIENTA > -2.5", Lite, u"H.ID_HERRAMIENTA >= ?", u"int:-2"},
    {"integerNeverEqualsFraction", u"ID_HERRAMIENTA = 2.5", Lite, u"(H.ID_HERRAMIENTA <> H.ID_HERRAMIENTA)",
     u""},
    {"integerAlwaysDiffersFromFraction", u"ID_HERRAMIENTA <> 2.5", Lite,
     u"(H.ID_HERRAMIENTA = H.ID_HERRAMIENTA)", u""},
    {"decimalIsScaled", u"COSTO > 100", Lite, u"H.COSTO > ?", u"raw:1000000"},
    {"decimalFraction", u"COSTO = -0.0001", Lite, u"H.COSTO = ?", u"raw:-1"},
    {"decimalFifthPlace", u"COSTO <= 2.00005", Lite, u"H.COSTO <= ?", u"raw:20000"},
    {"decimalFromText", u"COSTO >= '7.5'", Lite, u"H.COSTO >= ?", u"raw:75000"},
    {"boolTrue", u"SERIE = TRUE", Lite, u"H.SERIE <> 0", u""},
    {"boolOne", u"SERIE = 1", Lite, u"H.SERIE <> 0", u""},
    {"boolZero", u"SERIE = 0", Lite, u"H.SERIE = 0", u""},
    {"boolNotTrue", u"SERIE <> TRUE", Lite, u"H.SERIE = 0", u""},
    {"boolNotMinusOne", u"SERIE <> -1", Lite, u"H.SERIE = 0", u""},
    {"date", u"FECHA >= #2024-01-31#", Lite, u"M.FECHA >= ?", u"date:2024-01-31"},
    {"text", u"DESCRIPCION = 'ñandú'", Lite, u"tc_fold(H.DESCRIPCION) = tc_fold(?)", u"text:ñandú"},
    {"textOrderSqlite", u"DESCRIPCION < 'b'", Lite, u"tc_fold(H.DESCRIPCION) < tc_fold(?)", u"text:b"},
    {"textOrderPostgres", u"DESCRIPCION < 'b'", Pg, u"tc_fold(H.DESCRIPCION) < tc_fold(?) COLLATE \"C\"",
     u"text:b"},
    {"textEqualityPostgres", u"DESCRIPCION = 'b'", Pg, u"tc_fold(H.DESCRIPCION) = tc_fold(?)", u"text:b"},
    {"textAgainstNumber", u"DESCRIPCION = 12", Lite, u"tc_fold(H.DESCRIPCION) = tc_fold(?)", u"text:12"},
    {"like", u"DESCRIPCION LIKE 'a*b%c_'", Lite, u"tc_fold(H.DESCRIPCION) LIKE tc_fold(?) ESCAPE '\\'",
     u"text:a%b%c_"},
    {"likeBackslashStaysLiteral", u"DESCRIPCION LIKE 'a\\%'", Pg,
     u"tc_fold(H.DESCRIPCION) LIKE tc_fold(?) ESCAPE '\\'", u"text:a\\\\%"},
    {"isNull", u"DESCRIPCION IS NULL", Lite, u"H.DESCRIPCION IS NULL", u""},
    {"isNotNull", u"FECHA IS NOT NULL", Lite, u"M.FECHA IS NOT NULL", u""},
    {"equalsNull", u"FECHA = NULL", Lite, u"1 = NULL", u""},
    {"constant", u"1 = 1 AND 'a' = 'b'", Lite, u"(1 = 1 AND 1 = 0)", u""},
    {"structure", u"NOT (ID_HERRAMIENTA = 1 OR ID_HERRAMIENTA = 2) AND SERIE = TRUE", Lite,
     u"(NOT ((H.ID_HERRAMIENTA = ? OR H.ID_HERRAMIENTA = ?)) AND H.SERIE <> 0)", u"int:1 int:2"},
    {"qualifiedAsWritten", u"CatUnidades.DESCRIPCION = 'x'", Lite, u"tc_fold(U.DESCRIPCION) = tc_fold(?)",
     u"text:x"},
    {"qualifiedFallsBackToBareName", u"CatHerramientas.DESCRIPCION = 'x'", Lite,
     u"tc_fold(H.DESCRIPCION) = tc_fold(?)", u"text:x"},
    {"fieldsIntegerAndDecimal", u"COSTO > ID_HERRAMIENTA", Lite, u"H.COSTO > (H.ID_HERRAMIENTA * 10000)",
     u""},
    {"fieldsText", u"DESCRIPCION >= CatUnidades.DESCRIPCION", Pg,
     u"tc_fold(H.DESCRIPCION) >= tc_fold(U.DESCRIPCION) COLLATE \"C\"", u""},
    // Hostile texts stay parameters.
    {"injectionInText", u"DESCRIPCION = 'x''; DROP TABLE CatHerramientas; --'", Lite,
     u"tc_fold(H.DESCRIPCION) = tc_fold(?)", u"text:x'; DROP TABLE CatHerramientas; --"},
    {"injectionInLike", u"DESCRIPCION LIKE ''' OR 1=1 --'", Lite,
     u"tc_fold(H.DESCRIPCION) LIKE tc_fold(?) ESCAPE '\\'", u"text:' OR 1=1 --"},
    {"empty", u"", Lite, u"", u""},
};

// The name field names each instance, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Cases, ConditionSql, testing::ValuesIn(sqlCases),
                         [](const testing::TestParamInfo<SqlCase>& info) { return info.param.name; });

// The third condition shows that a name behind an OR is checked too, so no part of the condition
// goes untranslated.
TEST(ConditionSqlErrors, FieldsOutsideTheMapAreRefused)
{
    for (const char16_t* condition :
         {u"PASSWORD = 'x'", u"CatUnidades.SECRETO = 1", u"DESCRIPCION = 'a' OR Secreto IS NULL"}) {
        try {
            // No back end argument is given here, so the default one is used.
            Condition(QString::fromUtf16(condition)).toSql(allowed());
            // Reached only if toSql returned instead of throwing.
            ADD_FAILURE() << "accepted " << QString::fromUtf16(condition).toStdString();
        } catch (const ServiceError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("no existe"))) << e.text().toStdString();
        }
    }
}

// Each literal must convert to the field's type. LIKE only accepts text fields, so SERIE LIKE is
// refused.
TEST(ConditionSqlErrors, LiteralsAreCheckedAgainstTheFieldType)
{
    EXPECT_THROW(Condition(u"ID_HERRAMIENTA = 'abc'").toSql(allowed()), ServiceError);
    EXPECT_THROW(Condition(u"FECHA = 'yesterday'").toSql(allowed()), ServiceError);
    EXPECT_THROW(Condition(u"SERIE LIKE 'x'").toSql(allowed()), ServiceError);
}

// A statement joins a table only for a condition that reads it: reads() must see every field the
// condition names (even one a constant folds away) and tell an alias from a longer name ending in it.
TEST(ConditionSqlFields, ReadsTellsWhichTablesTheConditionNeeds)
{
    // The expressions include parentheses, a CASE text and the aliases e and te, where te ends
    // with e.
    static const SqlFieldMap map{
        {QStringLiteral("EMPLEADO"), {QStringLiteral("e.NOMBRE"), ColumnType::Text}},
        {QStringLiteral("ESTATUS"), {QStringLiteral("m.ESTATUS"), ColumnType::Integer}},
        {QStringLiteral("BALANCE"), {QStringLiteral("(d.CANTIDAD - d.DEVUELTA)"), ColumnType::Integer}},
        {QStringLiteral("CLAVE"), {QStringLiteral("te.CLAVE"), ColumnType::Text}},
        {QStringLiteral("NOTAS"),
         {QStringLiteral("CASE WHEN m.OBSERVACION <> '' THEN -1 ELSE 0 END"), ColumnType::Boolean}},
    };
    struct Case
    {
        const char16_t* condition;
        const char* aliases; // the aliases among e, m, d, t, te that reads() answers true for
    };
    // CLAVE reads te.CLAVE, and the expected answer lists te but neither e nor t. So reads matches
    // the whole alias, not a prefix or suffix of it. An empty condition reads nothing.
    const Case cases[] = {
        {u"", ""},
        {u"ESTATUS = 2", "m"},
        {u"EMPLEADO LIKE 'a*' AND ESTATUS = 2", "e m"},
        {u"BALANCE > 1", "d"},
        {u"CLAVE = 'x'", "te"},
        {u"NOTAS = TRUE", "m"},
        {u"ESTATUS = 2 OR (1 = 1 OR EMPLEADO = 'x')", "e m"},
    };
    for (const Case& c : cases) {
        const SqlFragment f = Condition(QString::fromUtf16(c.condition)).toSql(map);
        QStringList read;
        // Aliases are tried in a fixed order, so the joined list compares with the aliases string.
        for (const char* alias : {"e", "m", "d", "t", "te"})
            if (f.reads(QString::fromLatin1(alias))) read << QString::fromLatin1(alias);
        EXPECT_EQ(read.join(u' ').toStdString(), c.aliases) << QString::fromUtf16(c.condition).toStdString();
    }
}

} // namespace
