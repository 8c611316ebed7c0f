/*
 * Exercises RecordSet on the five-row tool list from toolSet: column lookup, cursor movement with
 * separate BOF and EOF flags, sorting and filtering of the view, bookmarks, find, editing, deep
 * copies and the release of large mapped blocks. Each test builds its own set, so no cursor or
 * view state passes between tests. Only the largeblock::mappedNow counter is read across a scope.
 * The helpers below turn the current row's ID and any ServiceError's text into plain values. ids()
 * from the fixture reads the view in position order through valueAt.
 */
#include "RecordSet.h"
#include "LargeBlockAllocator.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "ToolFixture.h"

#include <gtest/gtest.h>

namespace {

// Reads ID_HERRAMIENTA of the current row; value() throws ServiceError when there is no current
// row, so callers must stand on a row.
qint64 currentId(const RecordSet& set)
{
    return set.value(u"ID_HERRAMIENTA").toInt64();
}

// Returns the ServiceError's text, or "no error" when nothing is thrown, so a contains() check for
// an expected message fails instead of passing; any other exception type propagates.
std::string errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ServiceError& e) {
        return e.text().toStdString();
    }
    return "no error";
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

TEST(RecordSetColumns, FieldNamesIgnoreCase)
{
    const RecordSet set = toolSet();
    // fieldIndex is zero-based in declaration order, so DESCRIPCION, the third column, is 2.
    // Matching is whole-name and ignores case: the prefix DESCRIPCIO and the empty name give -1,
    // not a partial match.
    EXPECT_EQ(set.columnCount(), 7);
    EXPECT_EQ(set.fieldIndex(u"descripcion"), 2);
    EXPECT_EQ(set.fieldIndex(u"Id_Imagen"), 6);
    EXPECT_EQ(set.fieldIndex(u"DESCRIPCIO"), -1);
    EXPECT_EQ(set.fieldIndex(u""), -1);
    EXPECT_EQ(set.value(u"clave_herramienta").toString(), QStringLiteral("T-001"));
    // Asking value() for an unknown name throws, and the message quotes the name.
    EXPECT_TRUE(contains(errorText([&] { set.value(u"NO_SUCH"); }), "«NO_SUCH» no existe"));
}

TEST(RecordSetNavigation, EmptySetIsAtBothEnds)
{
    // A set built from columns alone has no rows; moves on it do not throw and leave both BOF and
    // EOF set.
    RecordSet set(toolSet().columns());
    EXPECT_TRUE(set.isBof());
    EXPECT_TRUE(set.isEof());
    EXPECT_EQ(set.recordCount(), 0);
    set.moveFirst();
    set.moveNext();
    set.moveLast();
    EXPECT_TRUE(set.isBof() && set.isEof());
    EXPECT_EQ(set.absolutePosition(), -1);
    EXPECT_TRUE(contains(errorText([&] { set.value(0); }), "No hay un registro actual"));
    EXPECT_THROW(set.bookmark(), ServiceError);
    EXPECT_THROW(set.deleteRecord(), ServiceError);
}

TEST(RecordSetNavigation, WalksForwardAndBackPastTheEnds)
{
    RecordSet set = toolSet();
    EXPECT_EQ(set.recordCount(), 5);
    std::vector<qint64> forward;
    // The loop ends because moveNext from the last row sets EOF rather than staying on row 5.
    for (set.moveFirst(); !set.isEof(); set.moveNext())
        forward.push_back(currentId(set));
    EXPECT_EQ(forward, (std::vector<qint64>{1, 2, 3, 4, 5}));
    set.moveNext(); // stays at EOF
    EXPECT_TRUE(set.isEof());
    // EOF and BOF are separate flags: walking off the end sets only EOF.
    EXPECT_FALSE(set.isBof());

    std::vector<qint64> backward;
    for (set.moveLast(); !set.isBof(); set.movePrevious())
        backward.push_back(currentId(set));
    EXPECT_EQ(backward, (std::vector<qint64>{5, 4, 3, 2, 1}));
    set.movePrevious();
    EXPECT_TRUE(set.isBof());
    // moveNext from BOF lands on the first row, id 1.
    set.moveNext();
    EXPECT_EQ(currentId(set), 1);
}

TEST(RecordSetNavigation, AbsolutePosition)
{
    RecordSet set = toolSet();
    // Any position from the row count upward (5 and 99) parks at EOF, and -1 parks at BOF; in both
    // cases absolutePosition reports -1.
    struct Case
    {
        int position;
        int reported;
        bool bof;
        bool eof;
    } cases[] = {{0, 0, false, false},
                 {4, 4, false, false},
                 {5, -1, false, true},
                 {99, -1, false, true},
                 {-1, -1, true, false}};
    for (const Case& c : cases) {
        set.setAbsolutePosition(c.position);
        EXPECT_EQ(set.absolutePosition(), c.reported) << c.position;
        EXPECT_EQ(set.isBof(), c.bof) << c.position;
        EXPECT_EQ(set.isEof(), c.eof) << c.position;
    }
    set.setAbsolutePosition(2);
    // Positions are zero-based: 2 is the third row, id 3.
    EXPECT_EQ(currentId(set), 3);
}

TEST(RecordSetNavigation, BulkLoadDoesNotMoveTheCurrentRow)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(1);
    // appendRow takes one value per column, seven here, and leaves the current row (position 1, id
    // 2) where it was.
    set.appendRow({qint64(6), u"T-006", u"Llave", Value(), Value(), false, Value()});
    EXPECT_EQ(currentId(set), 2);
    set.moveLast();
    set.moveNext();
    set.appendRow({qint64(7), u"T-007", u"Pinza", Value(), Value(), false, Value()});
    EXPECT_TRUE(set.isEof()); // EOF stays EOF
    EXPECT_EQ(set.recordCount(), 7);
    // A two-value row for seven columns throws, and no row is added: the count stays 7.
    EXPECT_THROW(set.appendRow({qint64(8), u"T-008"}), ServiceError);
    EXPECT_EQ(set.recordCount(), 7);
}

// name becomes the generated test's suffix, sort is the text given to setSort, and ids is the
// expected ids() output.
struct SortCase
{
    const char* name;
    const char16_t* sort;
    const char* ids;
};

class RecordSetSort : public testing::TestWithParam<SortCase>
{
};

// Worked example for "DESCRIPCION": the folded texts are M(3), M(5), N(2), Á(4), Ñ(1), and by code
// point M < N < Á (U+00C1) < Ñ (U+00D1); ties keep the order of addition, giving "3 5 2 4 1". For
// "COSTO" the NULL of id 4 comes first, then 0, 99.9999, 100, 150.5: "4 5 3 2 1".
TEST_P(RecordSetSort, OrdersTheView)
{
    RecordSet set = toolSet();
    set.setSort(QString::fromUtf16(GetParam().sort));
    EXPECT_EQ(ids(set), GetParam().ids);
}

// Folded descriptions: ÑANDÚ DE ACERO, NANDU, MARTILLO, ÁNGULO, MARTILLO.
const SortCase sortCases[] = {
    {"textFoldedByCodePoint", u"DESCRIPCION", "3 5 2 4 1"},
    {"twoKeysDescending", u"DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC", "1 4 2 5 3"},
    {"tiesKeepOrderOfAddition", u"descripcion desc", "1 4 2 3 5"},
    {"mixedDirections", u"DESCRIPCION ASC, ID_HERRAMIENTA DESC", "5 3 2 4 1"},
    {"nullFirstAscending", u"COSTO", "4 5 3 2 1"},
    {"nullLastDescending", u"COSTO DESC", "1 2 3 5 4"},
    {"booleanTrueFirst", u"SERIE, ID_HERRAMIENTA DESC", "4 3 1 5 2"},
    {"dateThenKey", u"FECHA DESC, CLAVE_HERRAMIENTA", "2 1 5 4 3"},
    {"integer", u"ID_IMAGEN DESC", "2 5 3 1 4"},
    {"keyFoldsCase", u"CLAVE_HERRAMIENTA", "4 1 2 3 5"},
    {"emptyRestoresOrderOfAddition", u"", "1 2 3 4 5"},
    {"spacesAround", u"  FECHA  ,  ID_HERRAMIENTA   DESC ", "3 4 5 1 2"},
};

// The name lambda makes each case's name field the test name, so the names must be unique and
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, RecordSetSort, testing::ValuesIn(sortCases),
                         [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

TEST(RecordSetSortErrors, LeaveTheSortAsItWas)
{
    RecordSet set = toolSet();
    // A prior sort is set so each refused text can be checked against something other than the
    // default order.
    set.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    struct Case
    {
        const char16_t* sort;
        const char* message;
    } cases[] = {
        {u"FOO", "el campo «FOO» no existe"},
        {u"DESCRIPCION UP", "se esperaba ASC o DESC"},
        {u"DESCRIPCION,", "falta un campo"},
        {u"DESCRIPCION DESC X", "sobra X"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(contains(errorText([&] { set.setSort(QString::fromUtf16(c.sort)); }), c.message))
            << QString::fromUtf16(c.sort).toStdString();
        // A refused sort changes neither the stored text nor the row order.
        EXPECT_EQ(set.sort(), QStringLiteral("ID_HERRAMIENTA DESC"));
        EXPECT_EQ(ids(set), "5 4 3 2 1");
    }
}

TEST(RecordSetView, SortAndFilterKeepTheCurrentRowWhenShown)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(2); // id 3
    set.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    EXPECT_EQ(currentId(set), 3);
    // Five rows reversed leave the middle row at position 2, so both the id and the position hold.
    EXPECT_EQ(set.absolutePosition(), 2);
    set.setFilter(QStringLiteral("SERIE = TRUE"));
    EXPECT_EQ(ids(set), "3 1");
    EXPECT_EQ(currentId(set), 3);
    // Id 4, whose SERIE is NULL, matches neither SERIE = TRUE nor SERIE = FALSE.
    set.setFilter(QStringLiteral("SERIE = FALSE")); // id 3 hidden: the first row
    EXPECT_EQ(ids(set), "5 2");
    EXPECT_EQ(currentId(set), 5);
    EXPECT_EQ(set.recordCount(), 2);
    set.setFilter(QString());
    EXPECT_EQ(ids(set), "5 4 3 2 1"); // the sort stays
    EXPECT_TRUE(set.filter().isEmpty());
}

TEST(RecordSetView, BadFilterLeavesTheFilterAsItWas)
{
    RecordSet set = toolSet();
    // Keeps 150.5, 100 and 99.9999 (ids 1, 2, 3); the NULL COSTO of id 4 does not match.
    set.setFilter(QStringLiteral("COSTO > 99"));
    // Both an incomplete expression and an unknown field throw before the filter changes.
    EXPECT_THROW(set.setFilter(QStringLiteral("COSTO >")), ServiceError);
    EXPECT_THROW(set.setFilter(QStringLiteral("NADA = 1")), ServiceError);
    EXPECT_EQ(set.filter(), QStringLiteral("COSTO > 99"));
    EXPECT_EQ(ids(set), "1 2 3");
}

TEST(RecordSetBookmarks, SurviveSortAndFilterWhileTheRowExists)
{
    RecordSet set = toolSet();
    // Position 3 is id 4, the O'BRIEN row.
    set.setAbsolutePosition(3);
    const RecordSet::Bookmark obrien = set.bookmark();
    set.moveFirst();
    const RecordSet::Bookmark first = set.bookmark();
    EXPECT_FALSE(obrien == first);

    // The DESCRIPCION DESC order is 1 4 2 3 5, so id 4 moves to position 1.
    set.setSort(QStringLiteral("DESCRIPCION DESC"));
    set.moveLast();
    ASSERT_TRUE(set.moveToBookmark(obrien));
    EXPECT_EQ(currentId(set), 4);
    EXPECT_EQ(set.absolutePosition(), 1);

    set.setFilter(QStringLiteral("SERIE = TRUE")); // hides id 4
    set.moveFirst();
    // A bookmark to a filtered-out row returns false and does not move the cursor.
    EXPECT_FALSE(set.moveToBookmark(obrien));
    EXPECT_EQ(set.absolutePosition(), 0); // stayed
    set.setFilter(QString());
    EXPECT_TRUE(set.moveToBookmark(obrien));

    set.deleteRecord();
    EXPECT_FALSE(set.moveToBookmark(obrien));
    // A default-constructed bookmark matches no row.
    EXPECT_FALSE(set.moveToBookmark(RecordSet::Bookmark()));
    EXPECT_TRUE(set.moveToBookmark(first));
    EXPECT_EQ(currentId(set), 1);
}

TEST(RecordSetFind, SearchesFromTheCurrentRow)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(1);
    // From id 2 the first match of the case-ignoring LIKE is Martillo, id 3; the search includes
    // the current row unless the third argument skips it.
    EXPECT_TRUE(set.find(QStringLiteral("DESCRIPCION LIKE 'mart%'")));
    EXPECT_EQ(currentId(set), 3);
    EXPECT_TRUE(set.find(QStringLiteral("DESCRIPCION LIKE 'mart%'"))); // the current row matches
    EXPECT_EQ(currentId(set), 3);
    EXPECT_TRUE(
        set.find(QStringLiteral("DESCRIPCION LIKE 'mart%'"), RecordSet::FindDirection::Forward, true));
    EXPECT_EQ(currentId(set), 5);
    // After id 5 no row matches, so a failed forward find leaves the cursor at EOF.
    EXPECT_FALSE(
        set.find(QStringLiteral("DESCRIPCION LIKE 'mart%'"), RecordSet::FindDirection::Forward, true));
    EXPECT_TRUE(set.isEof());

    // Backward from EOF the search passes id 5 (false) and id 4 (NULL) to reach id 3; a failed
    // backward find ends at BOF.
    EXPECT_TRUE(set.find(QStringLiteral("SERIE = TRUE"), RecordSet::FindDirection::Backward));
    EXPECT_EQ(currentId(set), 3);
    EXPECT_TRUE(set.find(QStringLiteral("SERIE = TRUE"), RecordSet::FindDirection::Backward, true));
    EXPECT_EQ(currentId(set), 1);
    EXPECT_FALSE(set.find(QStringLiteral("SERIE = TRUE"), RecordSet::FindDirection::Backward, true));
    EXPECT_TRUE(set.isBof());

    // From BOF a forward find starts at the first row; it follows the sorted and filtered view.
    set.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    set.setFilter(QStringLiteral("ID_HERRAMIENTA <> 5"));
    set.setAbsolutePosition(-1);
    // The view is 4 3 2 1; from BOF it checks 4 (NULL) and 3 (true) before matching 2.
    EXPECT_TRUE(set.find(QStringLiteral("SERIE = FALSE")));
    EXPECT_EQ(currentId(set), 2);
}

TEST(RecordSetFind, BadConditionDoesNotMove)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(2);
    // CLAVE is not a column, so the condition throws and the cursor stays on id 3.
    EXPECT_THROW(set.find(QStringLiteral("CLAVE = 'x'")), ServiceError);
    EXPECT_EQ(currentId(set), 3);
}

TEST(RecordSetEdit, UpdateWritesAndCancelDrops)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(1);
    // The first setValue on a row starts Editing; value() and valueAt() both show the pending
    // value until update or cancel.
    set.setValue(u"descripcion", QStringLiteral("Nandú nuevo"));
    EXPECT_EQ(set.editMode(), RecordSet::EditMode::Editing);
    EXPECT_EQ(set.value(u"DESCRIPCION").toString(), QStringLiteral("Nandú nuevo"));
    EXPECT_EQ(set.valueAt(1, 2).toString(), QStringLiteral("Nandú nuevo")); // grids see the pending row
    set.cancel();
    EXPECT_EQ(set.value(u"DESCRIPCION").toString(), QStringLiteral("nandu"));

    // Each value is converted to its column's type: the text becomes a Decimal and the dump shows
    // -1 as true. ID_IMAGEN changes from 7 to NULL.
    set.setValue(u"COSTO", QStringLiteral("12.5")); // coerced to the column type
    set.setValue(u"SERIE", qint64(-1));
    set.setValue(u"FECHA", QStringLiteral("2025-03-04"));
    set.setValue(u"ID_IMAGEN", Value());
    set.update();
    EXPECT_EQ(set.editMode(), RecordSet::EditMode::None);
    EXPECT_EQ(dump(set, {QStringLiteral("COSTO"), QStringLiteral("SERIE"), QStringLiteral("FECHA"),
                         QStringLiteral("ID_IMAGEN")}),
              "150.5 true 2024-01-10 NULL | 12.5 true 2025-03-04 NULL | 99.9999 true NULL 3 | "
              "NULL NULL 2023-12-31 NULL | 0 false 2024-01-10 5");
    EXPECT_EQ(set.value(u"COSTO").kind(), Value::Kind::Decimal);
    EXPECT_EQ(set.value(u"FECHA").toDate(), QDate(2025, 3, 4));
}

TEST(RecordSetEdit, MovingWritesThePendingRow)
{
    RecordSet set = toolSet();
    set.setValue(u"CLAVE_HERRAMIENTA", QStringLiteral("T-100"));
    // Moving with an edit pending writes it, as update would, instead of dropping it.
    set.moveNext();
    set.movePrevious();
    EXPECT_EQ(set.value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("T-100"));
}

TEST(RecordSetEdit, AddNewAppendsAtTheEndOfTheView)
{
    RecordSet set = toolSet();
    set.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    // A pending new row starts all NULL and is not counted until update.
    set.addNew();
    EXPECT_EQ(set.editMode(), RecordSet::EditMode::Adding);
    EXPECT_TRUE(set.value(u"DESCRIPCION").isNull());
    set.setValue(u"ID_HERRAMIENTA", 9);
    set.setValue(u"DESCRIPCION", QStringLiteral("Nueva"));
    EXPECT_EQ(set.recordCount(), 5);
    set.update();
    EXPECT_EQ(set.recordCount(), 6);
    EXPECT_EQ(currentId(set), 9);
    // An added row goes to the end of the view, position 5, whatever the sort; only a new setSort
    // places it.
    EXPECT_EQ(set.absolutePosition(), 5);
    EXPECT_EQ(ids(set), "5 4 3 2 1 9");
    set.setSort(set.sort()); // sorting again places it
    EXPECT_EQ(ids(set), "9 5 4 3 2 1");

    set.addNew();
    set.setValue(u"ID_HERRAMIENTA", 10);
    // Cancelling an add drops the row and returns to the row current before, id 9.
    set.cancel();
    EXPECT_EQ(set.recordCount(), 6);
    EXPECT_EQ(currentId(set), 9);
}

TEST(RecordSetEdit, DeleteMovesToTheNextRow)
{
    RecordSet set = toolSet();
    set.setAbsolutePosition(1);
    set.deleteRecord();
    EXPECT_EQ(ids(set), "1 3 4 5");
    // Deleting moves to the row that followed, id 3; deleting the last row leaves EOF.
    EXPECT_EQ(currentId(set), 3);
    set.moveLast();
    set.deleteRecord();
    EXPECT_TRUE(set.isEof());
    EXPECT_EQ(ids(set), "1 3 4");
    // A deleted row does not come back with a new filter or sort.
    set.setFilter(QStringLiteral("ID_HERRAMIENTA > 0"));
    set.setSort(QStringLiteral("ID_HERRAMIENTA"));
    EXPECT_EQ(ids(set), "1 3 4");
}

TEST(RecordSetEdit, ValuesThatDoNotConvertNameTheField)
{
    RecordSet set = toolSet();
    struct Case
    {
        const char16_t* field;
        Value value;
        const char* message;
    } cases[] = {
        {u"ID_HERRAMIENTA", Value(u"abc"), "«abc» no es válido para el campo «ID_HERRAMIENTA» (integer)"},
        {u"COSTO", Value(u"12,5"), "campo «COSTO» (decimal)"},
        {u"FECHA", Value(qint64(5)), "campo «FECHA» (date)"},
        {u"SERIE", Value(u"quizá"), "campo «SERIE» (boolean)"},
        {u"ID_HERRAMIENTA", Value(*Decimal4::parse(u"2.5")), "campo «ID_HERRAMIENTA»"},
        {u"NADA", Value(1), "«NADA» no existe"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(contains(errorText([&] { set.setValue(QStringView(c.field), c.value); }), c.message))
            << QString::fromUtf16(c.field).toStdString();
    }
    // Failed conversions never start an edit.
    EXPECT_EQ(set.editMode(), RecordSet::EditMode::None); // nothing was started
    set.moveLast();
    set.moveNext();
    EXPECT_TRUE(contains(errorText([&] { set.setValue(u"COSTO", 1); }), "No hay un registro actual"));
}

TEST(RecordSetCopy, IsDeepAndIndependent)
{
    RecordSet original = toolSet();
    original.setSort(QStringLiteral("ID_HERRAMIENTA DESC"));
    original.setAbsolutePosition(1);
    RecordSet copy = original;
    // Position 1 of the descending view is id 4, and the copy keeps that position and the sort.
    EXPECT_EQ(currentId(copy), 4);
    EXPECT_EQ(copy.sort(), original.sort());

    copy.setValue(u"DESCRIPCION", QStringLiteral("cambiada"));
    copy.update();
    copy.deleteRecord();
    copy.setFilter(QStringLiteral("SERIE = TRUE"));
    copy.addNew();
    copy.setValue(u"ID_HERRAMIENTA", 8);
    copy.update();

    EXPECT_EQ(dump(original, {QStringLiteral("ID_HERRAMIENTA"), QStringLiteral("DESCRIPCION")}),
              "5 martillo | 4 ÁNGULO | 3 Martillo | 2 nandu | 1 Ñandú de acero");
    EXPECT_EQ(currentId(original), 4);
    EXPECT_TRUE(original.filter().isEmpty());
    // In the copy, deleting id 4 moves to id 3, the filter keeps 3 and 1, and the added 8 goes
    // last; the original keeps its text, row and filter.
    EXPECT_EQ(ids(copy), "3 1 8");
}

// A big list's values live in blocks the allocator maps itself (megabytes, not malloc's): growing past the
// first block, copying, editing and dropping such a set must keep every row and give every block back.
TEST(RecordSetLargeBlocks, KeepTheRowsAndGiveTheMemoryBack)
{
    const std::size_t mappedBefore = largeblock::mappedNow;
    // Each tested call waits in its own block scope so the sets are destroyed before the final
    // check on mappedNow.
    constexpr int Rows = 60000; // 60 000 × 4 values of 32 bytes: several mapped blocks while growing
    {
        RecordSet big({Column{QStringLiteral("ID"), ColumnType::Integer, 0},
                       Column{QStringLiteral("NOMBRE"), ColumnType::Text, 40},
                       Column{QStringLiteral("FECHA"), ColumnType::Date, 0},
                       Column{QStringLiteral("MONTO"), ColumnType::Decimal, 0}});
        for (int i = 0; i < Rows; ++i) // no reserve: the vector moves its rows block to block
            big.appendRow({qint64(i), QStringLiteral("herramienta %1").arg(i),
                           QDate(2026, 1, 1).addDays(i % 365), Decimal4::fromInt(i)});
        // Growth is checked only when the allocator maps blocks at all.
        if (largeblock::Maps) {
            EXPECT_GT(largeblock::mappedNow, mappedBefore);
        }

        RecordSet copy = big;
        // Only ids 59998 and 59999 pass, and the edit goes to the copy's current row.
        copy.setFilter(QStringLiteral("ID >= 59998"));
        EXPECT_EQ(copy.recordCount(), 2);
        copy.setValue(u"NOMBRE", QStringLiteral("cambiada"));
        copy.update();

        big.moveLast();
        EXPECT_EQ(big.value(u"ID").toInt64(), Rows - 1);
        EXPECT_EQ(big.value(u"NOMBRE").toString(), QStringLiteral("herramienta 59999"));
        big.setAbsolutePosition(12345);
        EXPECT_EQ(big.value(u"MONTO").toDecimal(), Decimal4::fromInt(12345));
        // 12345 % 365 is 300, so the expected date is 300 days after 2026-01-01.
        EXPECT_EQ(big.value(u"FECHA").toDate(), QDate(2026, 1, 1).addDays(12345 % 365));
        big.setAbsolutePosition(Rows - 2);
        EXPECT_EQ(big.value(u"NOMBRE").toString(), QStringLiteral("herramienta 59998")); // the copy is apart
    }
    EXPECT_EQ(largeblock::mappedNow, mappedBefore);
}

} // namespace
