// The production Dialogs: the tool chooser opened for another subsystem's screen answers the id chosen,
// -1 when cancelled, and leaves the caller's rows as they were.
#include "ShellDialogs.h"
#include "ListScreenFixture.h"
#include "frmQryHerr.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Two tool rows, ids 7 and 3, with the cursor left on the last row (id 3), so the test can see
// that the chooser leaves the caller's cursor where it was.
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

TEST(ShellDialogs, TheToolChooserAnswersTheChosenIdOrMinusOne)
{
    ListScreenFixture f;
    ShellDialogs dialogs(*f.messages);
    RecordSet rows = tools();

    // Picks the row by its description and accepts; the chooser answers that row's id, 7.
    f.ui.answerExecAs<frmQryHerr>([](frmQryHerr& d) {
        d.cboHerramienta->setCurrentIndex(d.cboHerramienta->findText(QStringLiteral("Taladro")));
        d.cmdAceptar->click();
        return QDialog::Accepted;
    });
    EXPECT_EQ(dialogs.frmQryHerr(f.context(), rows), 7);
    EXPECT_EQ(rows.value(u"ID_HERRAMIENTA").toInt64(), 3) << "the caller's row stays";

    // A rejected chooser answers -1.
    f.ui.answerExecAs<frmQryHerr>([](frmQryHerr& d) {
        d.reject();
        return QDialog::Rejected;
    });
    EXPECT_EQ(dialogs.frmQryHerr(f.context(), rows), -1);
    // verify checks that every scripted answer was used.
    f.ui.verify();
}

} // namespace
