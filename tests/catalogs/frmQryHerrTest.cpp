// The tool chooser: sorted by description while open, the caller's order and current row as they were
// after it closes, Cancel unless a tool was chosen, and an empty list closing with Cancel.
#include "frmQryHerr.h"
#include "ListScreenFixture.h"
#include "RecordSetDump.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Three tools sorted by key descending, with B-1 as the current row. This lets each test see
// whether the dialog hands the caller's order and row back unchanged.
class frmQryHerrTest : public ::testing::Test
{
protected:
    frmQryHerrTest()
    {
        const std::tuple<qint64, const char*, const char*> rows[] = {
            {1, "A-1", "Taladro"}, {2, "B-1", "Arco"}, {3, "C-1", "Martillo"}};
        for (const auto& [id, clave, descripcion] : rows)
            herramientas.appendRow({Value(id), Value(clave), Value(descripcion)});
        herramientas.setSort(QStringLiteral("CLAVE_HERRAMIENTA DESC"));
        // In the order C-1, B-1, A-1, position 1 is B-1, the row the tests expect to be current
        // again after the dialog.
        herramientas.setAbsolutePosition(1); // B-1
    }
    // The keys in the record set's current order, used to compare order before and after the
    // dialog.
    std::string estado() { return dump(herramientas, {QStringLiteral("CLAVE_HERRAMIENTA")}); }

    ListScreenFixture f;
    RecordSet herramientas{{{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                            {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                            {QStringLiteral("DESCRIPCION"), ColumnType::Text, 50}}};
};

TEST_F(frmQryHerrTest, ClosingWithoutChoosingLeavesTheCallersOrderAndRow)
{
    // Both ways of leaving without a choice, the Cancel button and reject(), must end in the same
    // state.
    for (bool cancelButton : {true, false}) {
        frmQryHerr d(f.context(), herramientas);
        ASSERT_EQ(d.cboHerramienta->count(), 3);
        // Sorted by description, the combo reads Arco, Martillo, Taladro, against the caller's
        // order by key descending.
        EXPECT_EQ(d.cboHerramienta->itemText(0), QStringLiteral("Arco")) << "by description while open";
        EXPECT_FALSE(d.lblEstado->text().isEmpty());
        if (cancelButton)
            d.cmdCancelar->click();
        else
            d.reject(); // Escape
        EXPECT_TRUE(d.Cancel);
        EXPECT_EQ(d.ID_HERRAMIENTA, -1);
        EXPECT_EQ(herramientas.sort(), QStringLiteral("CLAVE_HERRAMIENTA DESC"));
        EXPECT_EQ(estado(), "C-1 | B-1 | A-1");
        EXPECT_EQ(herramientas.value(u"CLAVE_HERRAMIENTA").toString(), QStringLiteral("B-1"));
    }
}

TEST_F(frmQryHerrTest, ChoosingGivesTheIdAndTheOrderComesBack)
{
    {
        frmQryHerr d(f.context(), herramientas);
        QSignalSpy closed(&d, &QDialog::finished);
        d.cmdAceptar->click();
        // Accept with no tool chosen only beeps once; the dialog neither closes nor clears Cancel.
        EXPECT_EQ(closed.count(), 0) << "nothing chosen yet: stays open";
        EXPECT_TRUE(d.Cancel);
        EXPECT_EQ(f.ui.beeps(), 1);
        d.cboHerramienta->setCurrentIndex(d.cboHerramienta->findText(QStringLiteral("Taladro")));
        d.cmdAceptar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.Cancel);
        // Taladro is the row given id 1 by the fixture.
        EXPECT_EQ(d.ID_HERRAMIENTA, 1);
    }
    // Checked after the inner block has destroyed the dialog: the caller's descending order is
    // back.
    EXPECT_EQ(estado(), "C-1 | B-1 | A-1");
}

TEST_F(frmQryHerrTest, AnEmptyListClosesWithCancel)
{
    // The same columns with no rows. Accept then closes the dialog as rejected, since there is
    // nothing to choose.
    RecordSet vacio(herramientas.columns());
    frmQryHerr d(f.context(), vacio);
    d.cmdAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.Cancel);
}

} // namespace
