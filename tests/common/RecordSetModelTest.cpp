// The grid model over a record set: what each cell shows, and a clean model across reloads.
#include "RecordSetModel.h"

#include "GuiTestApp.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <gtest/gtest.h>

namespace {

// Three rows that cover set values and NULLs, with ID_IMAGEN at 7, -1 and NULL, the three cases
// the picture mark tells apart.
RecordSet sample()
{
    RecordSet set({{QStringLiteral("ID"), ColumnType::Integer, 0},
                   {QStringLiteral("CLAVE"), ColumnType::Text, 20},
                   {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
                   {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                   {QStringLiteral("FECHA"), ColumnType::Date, 0},
                   {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0}});
    set.appendRow(
        {Value(qint64(1)), "T-1", Decimal4::fromRaw(125000), true, QDate(2024, 3, 9), Value(qint64(7))});
    set.appendRow({Value(qint64(2)), "T-2", Value(), false, Value(), Value(qint64(-1))});
    set.appendRow({Value(qint64(3)), "T-3", Decimal4::fromInt(3), Value(), QDate(2023, 12, 31), Value()});
    return set;
}

using Spec = RecordSetModel::ColumnSpec;

class RecordSetModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { guiTestApp(); }
};

TEST_F(RecordSetModelTest, CellsShowAsTheGridShowsThem)
{
    const RecordSet set = sample();
    RecordSetModel model;
    // The lower-case "costo" still finds COSTO, so names match regardless of case. The 2 fixes two
    // decimals, giving "3.00" for the whole number 3. NO_EXISTE still gets a column, and it shows
    // empty text rather than failing.
    model.setColumns({Spec{QStringLiteral("CLAVE"), QStringLiteral("Clave")},
                      Spec{QStringLiteral("costo"), QStringLiteral("Costo"), Spec::Display::Value, 2},
                      Spec{QStringLiteral("SERIE"), QStringLiteral("Serie"), Spec::Display::Check},
                      Spec{QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                      Spec{QStringLiteral("ID_IMAGEN"), QStringLiteral("Imagen"), Spec::Display::ImageMark},
                      Spec{QStringLiteral("NO_EXISTE"), QStringLiteral("Falta")}});
    model.setDateFormat(QStringLiteral("dd/MM/yyyy"));
    model.setRecordSet(&set);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Costo"));

    struct Case
    {
        int row, column;
        QString text;
    };
    // The check column (0,2) shows no text, only its check state, and a NULL cost or a NULL date
    // shows as empty text.
    const Case cases[] = {
        {0, 0, "T-1"}, {0, 1, "12.50"},      {1, 1, ""}, {2, 1, "3.00"},
        {0, 2, ""},    {0, 3, "09/03/2024"}, {1, 3, ""}, {0, 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString(), c.text) << c.row << "," << c.column;

    // Booleans are check marks, never "-1"; a NULL boolean is unchecked.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The picture mark only where the key names an image: not for -1, not for NULL.
    EXPECT_TRUE(model.data(model.index(0, 4), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(1, 4), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 4), Qt::DecorationRole).isValid());
    // Numbers to the right, texts to the left; the raw value under UserRole.
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_EQ(model.data(model.index(0, 3), Qt::UserRole).toDate(), QDate(2024, 3, 9));
}

// Without specs, each column of the set appears under its own name and its type decides the
// display. SERIE is still a check, and a cost of 3 shows as "3", with no fixed decimals.
TEST_F(RecordSetModelTest, WithoutSpecsEveryColumnShowsUnderItsName)
{
    const RecordSet set = sample();
    RecordSetModel model;
    model.setRecordSet(&set);
    ASSERT_EQ(model.columnCount(), set.columnCount());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("SERIE"));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.displayText(2, 2), QStringLiteral("3"));
}

TEST_F(RecordSetModelTest, StaysConsistentAcrossFilterSortAndReload)
{
    RecordSet set = sample();
    RecordSetModel model;
    // With Fatal mode, the tester aborts the test at the first break of the item-model rules
    // during the changes below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColumns({Spec{QStringLiteral("CLAVE"), QStringLiteral("Clave")},
                      Spec{QStringLiteral("SERIE"), QStringLiteral("Serie"), Spec::Display::Check}});
    model.setRecordSet(&set);

    // Each change to the set is bracketed by aboutToChange and changed, and the tester checks the
    // model stays consistent across each pair.
    model.aboutToChange();
    set.setSort(QStringLiteral("CLAVE DESC"));
    model.changed();
    EXPECT_EQ(model.displayText(0, 0), QStringLiteral("T-3"));

    model.aboutToChange();
    // The filter keeps the rows with ids 2 and 3, still in descending key order.
    set.setFilter(QStringLiteral("ID >= 2"));
    model.changed();
    EXPECT_EQ(model.rowCount(), 2);

    model.aboutToChange();
    // The set is replaced in place, so the model's pointer stays valid. Afterwards it reports no
    // rows and gives empty text for a cell that is out of range.
    set = RecordSet(); // a reload that brought nothing
    model.changed();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.displayText(0, 0), QString());

    // Detaching the set leaves a model with zero rows.
    model.setRecordSet(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
