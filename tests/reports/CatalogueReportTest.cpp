// Reports of the report catalogue: the file named by the definition, its tables filled through the
// selection event, with or without a pick list; and the Reportes menu of a module.
#include "ReportPrintFixture.h"

#include "ReportSelectionDialog.h"
#include "ServiceError.h"
#include "modReportes.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

class CatalogueReportTest : public ReportPrintFixture
{
protected:
    // Besides the base setup, creates the Medidas table holding units 1 to 3 and writes the report
    // file named by the catalogue rows into the reports folder.
    void SetUp() override
    {
        ReportPrintFixture::SetUp();
        // When the base setup skipped the test there is nothing to build on, so the rest is not
        // run.
        if (IsSkipped()) return;
        db->executeRaw(QStringLiteral("CREATE TABLE Medidas (ID_UNIDADES INTEGER, DESCRIPCION VARCHAR(50))"));
        qint64 id = 0;
        for (const char* unit : {"Caja", "Juego", "Metro"})
            db->execute(QStringLiteral("INSERT INTO Medidas (ID_UNIDADES, DESCRIPCION) VALUES (?, ?)"),
                        {++id, QString::fromUtf8(unit)});
        QFile file(QDir(state.folders.reports).filePath(QStringLiteral("UnidadesUso.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file prints one table, Unidades, with two columns, a record count ("count = yes")
        // and a page-number footer. The tests below look for those texts in the PDF.
        file.write("toolcrib-report 1\n[header]\ntitle = Unidades de medida en uso\n"
                   "[table Unidades]\nquery = Medidas\ntitle = Unidades\n"
                   "column = {Unidades.ID_UNIDADES} | Número | 10 | right | integer\n"
                   "column = {Unidades.DESCRIPCION} | Nombre de la unidad | 40\ncount = yes\n"
                   "[footer]\nright = {@Paginas_N_de_N}\n");
    }

    // Adds a catalogue row of kind tipo for UnidadesUso.rpt. A null SEL_TABLA means no pick list,
    // while "Medidas" makes ImprimeReporte show the selection dialog first.
    void define(int tipo, bool withSelection)
    {
        db->execute(
            QStringLiteral(
                "INSERT INTO CatReportes (TIPOREPORTE, ORDEN, NOMBREREPORTE, DESCRIPCION, SEL_TABLA, "
                "SEL_COLUMNA_VALOR, SEL_COLUMNA_DESCRIP1, SEL_COLUMNA_WITH1, TABLAREPORTE, SENTENCIA_SQL, "
                "SENTENCIA_SQL_SORT, SUBREPORTE) VALUES (?, 1, 'UnidadesUso.rpt', 'Unidades en uso', ?, "
                "'ID_UNIDADES', 'DESCRIPCION', 150, 'Medidas', "
                "'SELECT ID_UNIDADES, DESCRIPCION FROM Medidas', 'DESCRIPCION', 'Unidades')"),
            {qint64(tipo), withSelection ? Value(QStringLiteral("Medidas")) : Value()});
    }
};

TEST_F(CatalogueReportTest, WithoutSelectionTablePrintsEverythingWithoutPickList)
{
    define(30, false);
    const QString path = pdfPath(QStringLiteral("all"));
    answerPdf(path); // the only interaction: no pick list is exec'd
    // Without a pick list all three units print, together with the count "Registros: 3" and the
    // footer "Página 1 de 1".
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 30));
    const QString text = pdfText(path);
    for (const char* s : {"Unidades de medida en uso", "Nombre de la unidad", "Caja", "Juego", "Metro",
                          "Registros: 3", "Página 1 de 1", "Talleres Rivera"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(CatalogueReportTest, PickListRestrictsTheReportToTheChosenRows)
{
    define(31, true);
    ui.answerExecAs<ReportSelectionDialog>([](ReportSelectionDialog& pick) {
        // The dialog lists all three units and keeps OK disabled until at least one row is
        // checked.
        EXPECT_EQ(pick.table()->rowCount(), 3);
        EXPECT_EQ(pick.table()->item(0, 0)->text(), QStringLiteral("Caja"));
        EXPECT_FALSE(pick.okButton()->isEnabled());
        // Checking rows 0 and 2 leaves Juego unchecked, so Juego must be missing from the printed
        // report.
        pick.setChecked(0, true);
        pick.setChecked(2, true);
        EXPECT_TRUE(pick.okButton()->isEnabled());
        return QDialog::Accepted;
    });
    const QString path = pdfPath(QStringLiteral("picked"));
    answerPdf(path);
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 31));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Caja")) && text.contains(QStringLiteral("Metro")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Juego"))) << text.toStdString();
}

TEST_F(CatalogueReportTest, CancellingThePickListPrintsNothing)
{
    define(32, true);
    ui.answerExecAs<ReportSelectionDialog>([](ReportSelectionDialog&) { return QDialog::Rejected; });
    // A rejected pick list makes ImprimeReporte return false.
    EXPECT_FALSE(modReportes::ImprimeReporte(services(), 32));
}

TEST_F(CatalogueReportTest, KindWithoutDefinitionHasNoFile)
{
    try {
        // No catalogue row exists for kind 77, so the call throws ServiceError with message 2500
        // instead of returning.
        modReportes::ImprimeReporte(services(), 77);
        FAIL() << "printed";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2500);
    }
}

TEST_F(CatalogueReportTest, SelectionConditionQuotesItsValues)
{
    // Values are joined with OR as equalities inside parentheses. Text is single-quoted with inner
    // quotes doubled, integers go bare, and dates go between # in year-month-day order. An empty
    // list gives an empty string.
    EXPECT_EQ(ReportSelectionDialog::conditionFor(QStringLiteral("NOMBRE"),
                                                  {Value(QStringLiteral("O'Brien")), Value(qint64(4))}),
              QStringLiteral("(NOMBRE = 'O''Brien' OR NOMBRE = 4)"));
    EXPECT_EQ(ReportSelectionDialog::conditionFor(QStringLiteral("FECHA"), {Value(QDate(2024, 2, 29))}),
              QStringLiteral("(FECHA = #2024-02-29#)"));
    EXPECT_EQ(ReportSelectionDialog::conditionFor(QStringLiteral("X"), {}), QString());
}

// The menu of a module lists the catalogue reports that name it, and only those.
TEST_F(CatalogueReportTest, ReportsMenuListsTheCatalogueReportsAndPrintsTheChosenKind)
{
    define(30, false);
    define(31, true);
    define(32, false);
    // Kinds 30 and 31 belong to module 1, and kind 32 to module 8.
    db->execute(QStringLiteral("UPDATE CatReportes SET MODULO = 1 WHERE TIPOREPORTE IN (30, 31)"));
    db->execute(QStringLiteral("UPDATE CatReportes SET MODULO = 8 WHERE TIPOREPORTE = 32"));
    QMenu menu;
    QList<int> printed;
    // The return value is the number of actions added, and the callback receives the kind of the
    // action that was triggered.
    EXPECT_EQ(modReportes::LlenaMenuReportes(menu, *db, 1, [&](int tipo) { printed.append(tipo); }), 2);
    ASSERT_EQ(menu.actions().size(), 2);
    // Both rows share the same description, so only triggering the action shows that the second
    // one stands for kind 31.
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Unidades en uso"));
    menu.actions()[1]->trigger();
    EXPECT_EQ(printed, QList<int>{31});

    // Refilling the same menu for a module with no reports removes the earlier actions and
    // disables the menu.
    EXPECT_EQ(modReportes::LlenaMenuReportes(menu, *db, 2, [&](int tipo) { printed.append(tipo); }), 0);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
}

} // namespace
