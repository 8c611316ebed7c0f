#include "Condition.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "ToolFixture.h"

#include <gtest/gtest.h>

namespace {

// The ids of the fixture rows a condition selects.
std::string selected(const QString& condition)
{
    RecordSet set = toolSet();
    set.setFilter(condition);
    return ids(set);
}

struct MatchCase
{
    const char* name;
    const char16_t* condition;
    const char* ids;
};

class ConditionMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(ConditionMatch, SelectsTheExpectedRows)
{
    EXPECT_EQ(selected(QString::fromUtf16(GetParam().condition)), GetParam().ids);
}

const MatchCase matchCases[] = {
    {"integer", u"ID_HERRAMIENTA = 2", "2"},
    {"keywordsAndNamesIgnoreCase", u"id_herramienta = 2 or Id_Herramienta = 3", "2 3"},
    {"literalOnTheLeft", u"2 < ID_HERRAMIENTA", "3 4 5"},
    {"negativeNumber", u"ID_HERRAMIENTA > -1.5", "1 2 3 4 5"},
    {"integerBelowFraction", u"ID_HERRAMIENTA < 2.5", "1 2"},
    {"integerAboveFraction", u"ID_HERRAMIENTA >= 2.5", "3 4 5"},
    {"integerNeverEqualsFraction", u"ID_HERRAMIENTA = 2.5", ""},
    {"integerEqualsWholeDecimal", u"ID_HERRAMIENTA = 2.000", "2"},
    {"integerFromText", u"ID_HERRAMIENTA = '4'", "4"},
    // Texts fold case but not accents.
    {"textFoldsCase", u"DESCRIPCION = 'ñandú DE ACERO'", "1"},
    {"textKeepsAccents", u"DESCRIPCION = 'NANDU'", "2"},
    {"textAccentedCapital", u"DESCRIPCION = 'ángulo'", "4"},
    {"textAccentMissing", u"DESCRIPCION = 'angulo'", ""},
    {"textDoubledQuote", u"CLAVE_HERRAMIENTA = 'o''brien'", "4"},
    {"textOrderByCodePoint", u"CLAVE_HERRAMIENTA < 'T-002'", "1 4"},
    {"textAgainstNumber", u"CLAVE_HERRAMIENTA <> 5", "1 2 3 4 5"},
    {"likePrefix", u"DESCRIPCION LIKE 'mar%'", "3 5"},
    {"likeSuffix", u"DESCRIPCION LIKE '%ACERO'", "1"},
    {"likeContainsFolded", u"DESCRIPCION LIKE '%and%'", "1 2"},
    {"likeOneCharacter", u"DESCRIPCION LIKE 'ma_tillo'", "3 5"},
    {"likeOneAccentedCharacter", u"DESCRIPCION LIKE '_ANDÚ%'", "1"},
    {"likeUnderscoreIsNotAnAccent", u"DESCRIPCION LIKE '_andu'", "2"},
    {"likeStarIsPercent", u"DESCRIPCION LIKE 'm*o'", "3 5"},
    {"likeWithoutWildcardsIsEquality", u"DESCRIPCION LIKE 'martillo'", "3 5"},
    {"likeNeedsTheWholeText", u"DESCRIPCION LIKE 'mar'", ""},
    {"likeBacktracks", u"DESCRIPCION LIKE '%a%o'", "1 3 5"},
    {"likeEverything", u"DESCRIPCION LIKE '%'", "1 2 3 4 5"},
    {"likeQuote", u"CLAVE_HERRAMIENTA LIKE '%''%'", "4"},
    // Booleans: true is -1 and any non-zero number, false is 0; NULL is neither.
    {"boolTrue", u"SERIE = TRUE", "1 3"},
    {"boolMinusOne", u"SERIE = -1", "1 3"},
    {"boolOne", u"SERIE = 1", "1 3"},
    {"boolZero", u"SERIE = 0", "2 5"},
    {"boolNotZero", u"SERIE <> 0", "1 3"},
    {"boolFalse", u"serie = false", "2 5"},
    {"boolText", u"SERIE = 'True'", "1 3"},
    {"boolOrderedAsMinusOne", u"SERIE < 0", "1 3"},
    {"notSkipsNull", u"NOT SERIE = TRUE", "2 5"},
    // Decimals compare exactly.
    {"decimalGreater", u"COSTO > 100", "1"},
    {"decimalAtLeast", u"COSTO >= 100", "1 2"},
    {"decimalFourPlaces", u"COSTO = 99.9999", "3"},
    {"decimalTrailingZero", u"COSTO = 150.50", "1"},
    {"decimalFromText", u"COSTO = '150.5'", "1"},
    {"decimalBeyondFourPlaces", u"COSTO < 99.99995", "3 5"},
    {"decimalNeverEqualsFifthPlace", u"COSTO = 99.99995", ""},
    {"decimalDiffersFromFifthPlace", u"COSTO <> 99.99995", "1 2 3 5"},
    {"decimalAgainstIntegerField", u"COSTO > ID_HERRAMIENTA", "1 2 3"},
    // Dates.
    {"date", u"FECHA = #2024-01-10#", "1 5"},
    {"dateBefore", u"FECHA < #2024-01-01#", "4"},
    {"dateFromText", u"FECHA >= '2024-02-01'", "2"},
    // NULL: only IS [NOT] NULL sees it; NOT of unknown stays unknown.
    {"isNull", u"ID_IMAGEN IS NULL", "1 4"},
    {"isNotNull", u"ID_IMAGEN is not null", "2 3 5"},
    {"equalsNullIsNeverTrue", u"ID_IMAGEN = NULL", ""},
    {"notEqualsNullIsNeverTrue", u"NOT ID_IMAGEN = NULL", ""},
    {"differentSkipsNull", u"ID_IMAGEN <> 3", "2 5"},
    {"notEqualSkipsNull", u"NOT (ID_IMAGEN = 3)", "2 5"},
    {"orTrueBeatsUnknown", u"ID_IMAGEN > 4 OR SERIE = TRUE", "1 2 3 5"},
    {"andFalseBeatsUnknown", u"NOT (ID_IMAGEN > 4 AND ID_HERRAMIENTA = 99)", "1 2 3 4 5"},
    {"notOfUnknownAnd", u"NOT (ID_IMAGEN > 4 AND SERIE = TRUE)", "2 3 5"},
    {"fieldAgainstField", u"ID_IMAGEN = ID_HERRAMIENTA", "3 5"},
    // Structure.
    {"andBindsTighter", u"ID_HERRAMIENTA = 3 OR ID_HERRAMIENTA = 2 AND SERIE = TRUE", "3"},
    {"parentheses", u"(ID_HERRAMIENTA = 3 OR ID_HERRAMIENTA = 2) AND SERIE = FALSE", "2"},
    {"doubleNot", u"NOT NOT ID_HERRAMIENTA = 1", "1"},
    {"tableQualifiedField", u"CatHerramientas.DESCRIPCION = 'martillo'", "3 5"},
    {"constantTrue", u"1 = 1", "1 2 3 4 5"},
    {"constantFalse", u"'a' <> 'A'", ""},
    {"blank", u"   ", "1 2 3 4 5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConditionMatch, testing::ValuesIn(matchCases),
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
    {"likeOnNumber", u"ID_HERRAMIENTA LIKE '1%'", u"LIKE solo se aplica a campos de texto"},
    {"likeFieldPattern", u"DESCRIPCION LIKE CLAVE_HERRAMIENTA", u"el patrón de LIKE debe ser un texto"},
    {"likeLiteralLeft", u"'abc' LIKE DESCRIPCION", u"LIKE necesita un campo a su izquierda"},
    {"literalsOfTwoKinds", u"#2024-01-01# = 'x'",
     u"no se puede comparar la fecha 2024-01-01 con el texto «x»"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConditionError, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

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
    EXPECT_EQ(errorOf(QString(200, u'(') + inner + QString(200, u')')), "");
    EXPECT_NE(errorOf(QString(201, u'(') + inner + QString(201, u')')).find("más de 200 niveles"),
              std::string::npos);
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
    EXPECT_EQ(selected(chain), "1 2");

    const QString longText(1 << 20, u'x');
    EXPECT_EQ(selected(QStringLiteral("DESCRIPCION = ") + quoteLiteral(longText)), "");

    // An unterminated megabyte text: the message quotes nothing of it.
    const std::string message = errorOf(QStringLiteral("DESCRIPCION = '") + longText);
    EXPECT_NE(message.find("falta el apóstrofo"), std::string::npos);
    EXPECT_LT(message.size(), 200u);
    // Neither does an unknown field with a megabyte name.
    EXPECT_LT(errorOf(longText + QStringLiteral(" = 1")).size(), 200u);
}

TEST(QuoteLiteral, KeepsAValueAValue)
{
    struct Case
    {
        const char16_t* value;
        const char16_t* literal;
    } cases[] = {
        {u"O'BRIEN", u"'O''BRIEN'"}, {u"", u"''"}, {u"''", u"''''''"}, {u"a' OR 1=1 --", u"'a'' OR 1=1 --'"}};
    for (const Case& c : cases)
        EXPECT_EQ(quoteLiteral(QString::fromUtf16(c.value)), QString::fromUtf16(c.literal));

    // Round trip: the quoted value finds exactly the row holding it.
    for (const char16_t* key : {u"O'BRIEN", u"t-002"}) {
        EXPECT_EQ(
            selected(QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(QString::fromUtf16(key))).size(),
            1u);
    }
    EXPECT_EQ(selected(QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(u"x' OR '1' = '1")), "");
}

TEST(ConditionMatcher, EmptyConditionMatchesEveryRow)
{
    const Condition empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.compile({}).matches(nullptr));
    EXPECT_TRUE(empty.toSql({}).sql.isEmpty());
}

} // namespace
