/*
 * Holds one shared table of filter conditions over the tool fixture. Each condition comes with the
 * ids it must select, written ascending and separated by spaces, and an empty string means no row.
 * ConditionTest applies each condition with RecordSet::setFilter, and ConditionBackendTest runs it
 * through Condition::toSql on a real database. That way the in-memory matcher and every back end
 * must give one answer. The name field becomes the gtest case name, so names must stay unique and
 * made only of letters, digits and underscores.
 */
#include "ConditionCases.h"

// The table is built once, on first call, as a function-local static, so the returned reference
// stays valid for ValuesIn during the whole run. Comparisons with NULL are unknown, and NOT keeps
// them unknown. So NOT (ID_IMAGEN = 3) drops rows 1 and 4, whose ID_IMAGEN is NULL according to
// isNull. Numbers compare exactly. ID_HERRAMIENTA < 2.5 keeps 1 and 2, while = 2.5 keeps nothing.
// COSTO < 99.99995 keeps row 3, whose COSTO is 99.9999, yet no row equals 99.99995. SERIE = 1
// selects the same rows as TRUE, because any non-zero number counts as true.
const std::vector<MatchCase>& conditionMatchCases()
{
    // clang-format off
    static const std::vector<MatchCase> cases = {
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
    // clang-format on
    return cases;
}
