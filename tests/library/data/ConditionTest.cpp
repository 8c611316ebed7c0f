/*
 * Runs the shared condition table through RecordSet::setFilter on the tool fixture, and checks how
 * bad conditions are refused. Each error case must raise a ServiceError whose text contains a
 * given fragment, usually with a character position counted from 1. Limit tests cover nesting
 * depth, megabyte inputs, NUL characters and error texts kept short. quoteLiteral is checked to
 * turn any value into a literal that matches that value only. selected filters a fresh fixture and
 * lists the ids, while errorOf compiles against the fixture's columns and returns the error text,
 * or empty on success.
 */
#include "Condition.h"
#include "ConditionCases.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "ToolFixture.h"

#include <gtest/gtest.h>

namespace {

// The ids of the fixture rows a condition selects.
std::string selected(const QString& condition)
{
    // A fresh copy on each call, so filters never stack.
    RecordSet set = toolSet();
    set.setFilter(condition);
    return ids(set);
}

class ConditionMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(ConditionMatch, SelectsTheExpectedRows)
{
    // The in-memory side of the table that ConditionBackendTest runs on the databases.
    EXPECT_EQ(selected(QString::fromUtf16(GetParam().condition)), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionMatch, testing::ValuesIn(conditionMatchCases()),
                         [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

struct ErrorCase
{
    const char* name;
    const char16_t* condition;
    const char16_t* message; // a part of the message
};

class ConditionError : public testing::TestWithParam<ErrorCase>
{
};

// Any exception other than ServiceError escapes the catch and fails the test.
TEST_P(ConditionError, IsRefusedWithItsPosition)
{
    const QString condition = QString::fromUtf16(GetParam().condition);
    try {
        toolSet().setFilter(condition);
        FAIL() << "accepted: " << condition.toStdString();
    } catch (const ServiceError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf16(GetParam().message))) << e.text().toStdString();
    }
}

// Positions count characters from 1. ID_HERRAMIENTA = is 16 characters long, so the missing
// operand is reported at 17, and the semicolon after = 1 is the 19th character. Two dashes do not
// start a comment: the first dash, at 20, is where AND or OR was expected. A fraction just past
// the largest integer is out of range even though its integer part fits.
const ErrorCase errorCases[] = {
    {"unknownField", u"FOO = 1", u"posición 1: el campo «FOO» no existe"},
    {"unknownTableField", u"X.FOO = 1", u"posición 1: el campo «X.FOO» no existe"},
    {"endsEarly", u"ID_HERRAMIENTA =", u"posición 17: la condición termina antes de tiempo"},
    {"endsAfterAnd", u"ID_HERRAMIENTA = 1 AND", u"posición 23: la condición termina antes de tiempo"},
    {"unterminatedText", u"DESCRIPCION = 'abc", u"posición 15: falta el apóstrofo"},
    {"unclosedParenthesis", u"(ID_HERRAMIENTA = 1", u"posición 1: falta el «)»"},
    {"extraParenthesis", u"ID_HERRAMIENTA = 1)", u"posición 19: sobra un «)»"},
    {"semicolon", u"ID_HERRAMIENTA = 1; DROP TABLE CatHerramientas", u"posición 19: carácter «;» inesperado"},
    {"sqlComment", u"ID_HERRAMIENTA = 1 -- x", u"posición 20: se esperaba AND u OR"},
    {"doubleEquals", u"ID_HERRAMIENTA == 1", u"posición 17: se esperaba un campo o un valor"},
    {"bangEquals", u"ID_HERRAMIENTA != 1", u"posición 16: carácter «!» inesperado"},
    {"missingOperator", u"ID_HERRAMIENTA 1", u"posición 16: se esperaba un operador"},
    {"keywordAsOperand", u"AND = 1", u"posición 1: se esperaba un campo o un valor y se encontró AND"},
    {"isWithoutNull", u"ID_IMAGEN IS 5", u"posición 14: se esperaba NULL después de IS"},
    {"minusField", u"ID_HERRAMIENTA = -ID_IMAGEN", u"posición 19: se esperaba un número después de «-»"},
    {"badNumber", u"ID_HERRAMIENTA = 12abc", u"posición 18: número mal escrito"},
    {"dotWithoutName", u"CatHerramientas. = 1", u"falta el nombre del campo después de «CatHerramientas.»"},
    {"textIntoInteger", u"ID_HERRAMIENTA = 'abc'",
     u"posición 18: no se puede comparar el campo «ID_HERRAMIENTA» (integer) con el texto «abc»"},
    {"numberIntoDate", u"FECHA = 5", u"no se puede comparar el campo «FECHA» (date)"},
    {"boolIntoText", u"DESCRIPCION = TRUE", u"no se puede comparar el campo «DESCRIPCION» (text) con TRUE"},
    {"textIntoBoolean", u"SERIE = 'quizá'", u"no se puede comparar el campo «SERIE» (boolean)"},
    {"dateAgainstText", u"FECHA = DESCRIPCION",
     u"no se puede comparar el campo «FECHA» (date) con el campo «DESCRIPCION»"},
    {"impossibleDate", u"FECHA = #2024-02-30#", u"posición 9: la fecha «2024-02-30» no es válida"},
    {"shortDate", u"FECHA = #2024-1-5#", u"la fecha «2024-1-5» no es válida"},
    {"unterminatedDate", u"FECHA = #2024-01-01", u"falta el # que cierra la fecha"},
    {"integerOutOfRange", u"ID_HERRAMIENTA = 99999999999999999999",
     u"posición 18: el número está fuera de rango"},
    {"decimalOutOfRange", u"COSTO = 999999999999999.5", u"el número está fuera de rango"},
    {"belowTheSmallestInteger", u"ID_HERRAMIENTA > -9223372036854775809", u"el número está fuera de rango"},
    {"fractionPastTheLargestInteger", u"ID_HERRAMIENTA > 9223372036854775807.5",
     u"el número está fuera de rango"},
    {"fractionPastTheSmallestDecimal", u"COSTO < -922337203685477.58085", u"el número está fuera de rango"},
    {"likeOnNumber", u"ID_HERRAMIENTA LIKE '1%'", u"LIKE solo se aplica a campos de texto"},
    {"likeFieldPattern", u"DESCRIPCION LIKE CLAVE_HERRAMIENTA", u"el patrón de LIKE debe ser un texto"},
    {"likeLiteralLeft", u"'abc' LIKE DESCRIPCION", u"LIKE necesita un campo a su izquierda"},
    {"literalsOfTwoKinds", u"#2024-01-01# = 'x'",
     u"no se puede comparar la fecha 2024-01-01 con el texto «x»"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConditionError, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Compiles against the fixture's columns without a RecordSet and returns an empty string when
// compilation succeeds.
std::string errorOf(const QString& condition)
{
    try {
        Condition c(condition);
        c.compile(toolSet().columns());
    } catch (const ServiceError& e) {
        return e.text().toStdString();
    }
    return {};
}

TEST(ConditionLimits, NestingDeeperThanTwoHundredIsRefused)
{
    const QString inner = QStringLiteral("ID_HERRAMIENTA = 1");
    // Exactly 200 levels of parentheses still compile.
    EXPECT_EQ(errorOf(QString(200, u'(') + inner + QString(200, u')')), "");
    EXPECT_NE(errorOf(QString(201, u'(') + inner + QString(201, u')')).find("más de 200 niveles"),
              std::string::npos);
    // Each NOT counts as a nesting level, just like a parenthesis.
    EXPECT_NE(errorOf(QStringLiteral("NOT ").repeated(201) + inner).find("más de 200 niveles"),
              std::string::npos);
    // A megabyte of parentheses stops at the limit instead of exhausting the stack.
    EXPECT_NE(errorOf(QString(1 << 20, u'(')).find("posición 201"), std::string::npos);
}

TEST(ConditionLimits, MegabyteInputsParseOrFailCleanly)
{
    // A long flat OR chain is not nesting.
    const QString chain =
        QStringLiteral("ID_HERRAMIENTA = 1 OR ").repeated(50000) + QStringLiteral("ID_HERRAMIENTA = 2");
    // 50001 comparisons joined by OR must parse and match, because a flat chain adds no depth.
    EXPECT_EQ(selected(chain), "1 2");

    const QString longText(1 << 20, u'x');
    // No fixture description equals a megabyte of x, so nothing is selected.
    EXPECT_EQ(selected(QStringLiteral("DESCRIPCION = ") + quoteLiteral(longText)), "");

    // An unterminated megabyte text: the message quotes nothing of it.
    const std::string message = errorOf(QStringLiteral("DESCRIPCION = '") + longText);
    EXPECT_NE(message.find("falta el apóstrofo"), std::string::npos);
    // The error text stays under 200 bytes, however long the input is.
    EXPECT_LT(message.size(), 200u);
    // Neither does an unknown field with a megabyte name.
    EXPECT_LT(errorOf(longText + QStringLiteral(" = 1")).size(), 200u);
}

TEST(ConditionLimits, ANulCharacterIsRefusedWhereverItStands)
{
    // PostgreSQL refuses a NUL in a text and SQLite's LIKE stops at one: memory would answer otherwise.
    const QChar nul(0);
    // CLAVE_HERRAMIENTA LIKE ' is 24 characters, so the NUL is the 25th.
    EXPECT_NE(errorOf(QStringLiteral("CLAVE_HERRAMIENTA LIKE '") + nul + QStringLiteral("%'"))
                  .find("posición 25: el texto contiene un carácter nulo"),
              std::string::npos);
    // The doubled quote after a keeps the text open, so the NUL at 19 falls inside the text.
    EXPECT_NE(errorOf(QStringLiteral("DESCRIPCION = 'a''") + nul + u'\'').find("posición 19"),
              std::string::npos);
    // Outside any text, a NUL is reported as an unexpected character.
    EXPECT_NE(errorOf(QStringLiteral("ID_HERRAMIENTA = 1") + nul).find("inesperado"), std::string::npos);
}

TEST(QuoteLiteral, KeepsAValueAValue)
{
    struct Case
    {
        const char16_t* value;
        const char16_t* literal;
    } cases[] = {
        {u"O'BRIEN", u"'O''BRIEN'"}, {u"", u"''"}, {u"''", u"''''''"}, {u"a' OR 1=1 --", u"'a'' OR 1=1 --'"}};
    // Each quote is doubled and the whole is wrapped in quotes, so an empty value gives ''.
    for (const Case& c : cases)
        EXPECT_EQ(quoteLiteral(QString::fromUtf16(c.value)), QString::fromUtf16(c.literal));

    // Round trip: the quoted value finds exactly the row holding it.
    for (const char16_t* key : {u"O'BRIEN", u"t-002"}) {
        // A string of size 1 means one single-digit id. Lower-case t-002 still finds its row
        // because text comparison folds case.
        EXPECT_EQ(
            selected(QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(QString::fromUtf16(key))).size(),
            1u);
    }
    // The injected text stays one literal, which equals no key.
    EXPECT_EQ(selected(QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(u"x' OR '1' = '1")), "");
}

TEST(ConditionMatcher, EmptyConditionMatchesEveryRow)
{
    const Condition empty;
    EXPECT_TRUE(empty.isEmpty());
    // With no columns and a null row, the empty condition matches without reading anything.
    EXPECT_TRUE(empty.compile({}).matches(nullptr));
    // An empty condition translates to empty sql, so a caller adds no WHERE.
    EXPECT_TRUE(empty.toSql({}).sql.isEmpty());
}

} // namespace
