// The catalogue subsystem's registrations: module 1 is the tool list, and the tool chooser opened for
// another subsystem's screen answers the id chosen, -1 when cancelled, and leaves the caller's rows as they
// were.
#include "CatalogsScreens.h"
#include "ListScreenFixture.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "frmCatHerramienta.h"
#include "frmQryHerr.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Two rows, ids 7 then 3, with the cursor left on the last one (id 3). The test then checks that
// the chooser doesn't move the caller's cursor.
RecordSet tools()
{
    RecordSet rows({{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                    {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                    {QStringLiteral("DESCRIPCION"), ColumnType::Text, 50}});
    rows.appendRow({Value(qint64(7)), Value("B-7"), Value("Taladro")});
    rows.appendRow({Value(qint64(3)), Value("A-3"), Value("Arco")});
    rows.moveLast();
    return rows;
}

// Module 1 must create a frmCatHerramienta. The dynamic_cast gives null for any other kind of list
// screen.
TEST(CatalogsScreens, TheToolListIsModuleOne)
{
    ListScreenFixture f;
    registerCatalogsScreens(f.screens);
    std::unique_ptr<ListScreen> screen(f.screens.createListScreen(1, f.context()));
    EXPECT_NE(dynamic_cast<frmCatHerramienta*>(screen.get()), nullptr);
}

TEST(CatalogsScreens, TheToolChooserAnswersTheChosenIdOrMinusOne)
{
    ListScreenFixture f;
    registerCatalogsScreens(f.screens);
    RecordSet rows = tools();

    // The scripted dialog picks "Taladro" by its text, which is the row with id 7, and accepts.
    // open() returns true in both cases, so the outcome is read from idHerramienta.
    f.ui.answerExecAs<frmQryHerr>([](frmQryHerr& d) {
        d.cboHerramienta->setCurrentIndex(d.cboHerramienta->findText(QStringLiteral("Taladro")));
        d.cmdAceptar->click();
        return QDialog::Accepted;
    });
    ToolChooserRequest chosen{f.context(), rows};
    EXPECT_TRUE(f.screens.open(chosen));
    EXPECT_EQ(chosen.idHerramienta, 7);
    EXPECT_EQ(rows.value(u"ID_HERRAMIENTA").toInt64(), 3) << "the caller's row stays";

    // The second scripted answer rejects the dialog, which must give -1.
    f.ui.answerExecAs<frmQryHerr>([](frmQryHerr& d) {
        d.reject();
        return QDialog::Rejected;
    });
    ToolChooserRequest cancelled{f.context(), rows};
    EXPECT_TRUE(f.screens.open(cancelled));
    EXPECT_EQ(cancelled.idHerramienta, -1);
    f.ui.verify();
}

} // namespace
