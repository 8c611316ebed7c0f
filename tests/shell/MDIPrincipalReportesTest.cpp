// Printing from the main window: the Reportes menu follows the open module and prints the chosen
// catalogue report; the tool list prints its rows as shown (filter and sort). Output goes to a PDF
// through the Ui port's print choice and is read back with pdftotext.
#include "MDIPrincipal.h"

#include "../reports/ReportPrintFixture.h"
#include "CatalogsScreens.h"
#include "Database.h"
#include "ListScreenFixture.h"
#include "SchemaMigrator.h"
#include "ScreenRegistry.h"
#include "clsSrvHerramientas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// The real catalogue screens, a stand-in list for the other list modules.
struct Screens : ScreenRegistry
{
    Screens()
    {
        registerCatalogsScreens(*this);
        for (int module : {2, 3, 8, 9, 13, 15, 16})
            if (!hasListScreen(module))
                addListScreen(module, [module](const ScreenContext& context) {
                    return new TestListScreen(context, TestListScreen::toolSpec(module),
                                              [](const QString&) { return TestListScreen::tools({}); });
                });
    }
};

class MDIPrincipalReportesTest : public ::testing::Test
{
protected:
    // The reports folder is created before any test writes a .rpt file into it. The window takes
    // lambdas rather than pointers for both databases, so a database opened later in a test
    // (imagenes) is seen when the window asks for it.
    void SetUp() override
    {
        SchemaMigrator::upgrade(*f.db, QStringLiteral("main"));
        f.state.company.Nombre = QStringLiteral("Talleres Rivera");
        QDir().mkpath(f.state.folders.reports);
        window = std::make_unique<MDIPrincipal>(
            MDIPrincipal::Entorno{f.state, *f.settings, *f.messages, f.ui, *f.permisos, screens,
                                  [this] { return f.db.get(); }, [this] { return imagenes.get(); }});
        window->InitializeMDIForm();
        window->IniciaMDIForm();
    }

    void herramienta(const char* clave, const char* descripcion, const char* localizacion)
    {
        // The unit ID is looked up by description so the new tool points at the existing "Pieza"
        // unit.
        const qint64 pieza =
            f.db->scalar(QStringLiteral("SELECT ID_UNIDADES FROM CatUnidades WHERE DESCRIPCION = 'Pieza'"),
                         {}, ColumnType::Integer)
                .toInt64();
        // A one-row in-memory record set in the shape AgregaHerramienta takes. addNew, then the
        // values, then update completes the row before it is handed over.
        RecordSet r({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                     {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                     {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                     {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
                     {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                     {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50}});
        r.addNew();
        r.setValue(u"CLAVE_HERRAMIENTA", QString::fromUtf8(clave));
        r.setValue(u"DESCRIPCION", QString::fromUtf8(descripcion));
        r.setValue(u"ID_UNIDAD", pieza);
        r.setValue(u"ID_IMAGEN", qint64(-1));
        r.setValue(u"SERIE", false);
        r.setValue(u"LOCALIZACION", QString::fromUtf8(localizacion));
        r.update();
        clsSrvHerramientas(*f.db).AgregaHerramienta(r);
    }

    // A catalogue report of `module` over the tools, with its own report file.
    void catalogueReport(int tipo, int module, const QString& descripcion)
    {
        // The three placeholders take tipo, descripcion and module in that order. Every call
        // points at the same file, Ubicaciones.rpt, over table Herramientas, sorted by
        // LOCALIZACION, which the first test relies on for row order.
        f.db->execute(
            QStringLiteral(
                "INSERT INTO CatReportes (TIPOREPORTE, ORDEN, NOMBREREPORTE, DESCRIPCION, TABLAREPORTE, "
                "SENTENCIA_SQL, SENTENCIA_SQL_SORT, SUBREPORTE, MODULO) VALUES (?, 1, 'Ubicaciones.rpt', "
                "?, 'Herramientas', 'SELECT CLAVE_HERRAMIENTA, LOCALIZACION FROM CatHerramientas', "
                "'LOCALIZACION', 'Herramientas', ?)"),
            {qint64(tipo), descripcion, qint64(module)});
        // ASSERT_TRUE inside a void helper returns only from the helper; the test itself carries
        // on.
        QFile file(QDir(f.state.folders.reports).filePath(QStringLiteral("Ubicaciones.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The definition gives a title, a table fed by the query named Herramientas, and two
        // columns, each written as field, heading and width.
        file.write("toolcrib-report 1\n[header]\ntitle = Herramientas por ubicación\n"
                   "[table Herramientas]\nquery = Herramientas\n"
                   "column = {Herramientas.LOCALIZACION} | Ubicación | 20\n"
                   "column = {Herramientas.CLAVE_HERRAMIENTA} | Clave | 20\n");
    }

    // Returns the texts of the Reportes menu actions in menu order.
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* a : window->reportsMenu()->actions())
            texts << a->text();
        return texts;
    }

    // Queues a PDF answer for the next print choice. It must be called before the command that
    // prints.
    QString pdf(const QString& name)
    {
        const QString path = f.folders.path(name + QStringLiteral(".pdf"));
        f.ui.answerPrint({PrintTarget::PdfFile, path});
        return path;
    }

    // The window is declared last, so it is destroyed first and never outlives the fixture,
    // registry or image database it refers to.
    ListScreenFixture f;
    std::unique_ptr<Database> imagenes; // the session's image database, when a test opens one
    Screens screens;
    std::unique_ptr<MDIPrincipal> window;
};

TEST_F(MDIPrincipalReportesTest, ReportsMenuFollowsTheOpenModuleAndPrintsTheChosenReport)
{
    if (!ReportPrintFixture::havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    herramienta("T-001", "Martillo", "Anaquel A");
    herramienta("T-002", "Pinzas", "Gaveta 3");
    // Types 30 and 32 belong to module 1 and type 31 to module 2, so each module's menu should
    // list only its own reports.
    catalogueReport(30, 1, QStringLiteral("Herramientas por ubicación"));
    catalogueReport(31, 2, QStringLiteral("Empleados por departamento"));
    catalogueReport(32, 1, QStringLiteral("Herramientas sin ubicación"));

    // With no screen open the Reportes menu is disabled.
    EXPECT_FALSE(window->reportsMenu()->isEnabled()) << "no screen open";
    ASSERT_TRUE(window->openModule(1));
    EXPECT_EQ(menuTexts(), (QStringList{"Herramientas por ubicación", "Herramientas sin ubicación"}));
    EXPECT_TRUE(window->reportsMenu()->isEnabled());
    ASSERT_TRUE(window->openModule(2));
    EXPECT_EQ(menuTexts(), QStringList{"Empleados por departamento"});
    // Module 8 has no catalogue report, so its menu is empty and disabled.
    ASSERT_TRUE(window->openModule(8));
    EXPECT_TRUE(menuTexts().isEmpty());
    EXPECT_FALSE(window->reportsMenu()->isEnabled());
    ASSERT_TRUE(window->openModule(1));
    // Closing the screen clears the menu as well.
    window->closeActiveScreen();
    EXPECT_TRUE(menuTexts().isEmpty()) << "the menu goes with the screen";

    ASSERT_TRUE(window->openModule(1));
    const QString path = pdf(QStringLiteral("ubicaciones"));
    // The first action is "Herramientas por ubicación", the type 30 report.
    window->reportsMenu()->actions()[0]->trigger();
    const QString text = ReportPrintFixture::pdfText(path, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Herramientas por ubicación"))) << text.toStdString();
    // The report is sorted by LOCALIZACION, so "Anaquel A" must print before "Gaveta 3".
    EXPECT_LT(text.indexOf(QStringLiteral("Anaquel A")), text.indexOf(QStringLiteral("Gaveta 3")))
        << text.toStdString();
    // No message shown means the print reported no error.
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// The print command of the tool list prints report 1 over the rows the list shows, in their order.
TEST_F(MDIPrincipalReportesTest, ToolListPrintsItsRowsAsShown)
{
    if (!ReportPrintFixture::havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    herramienta("T-001", "Martillo de bola", "Anaquel A");
    herramienta("T-002", "Pinzas de presión", "Gaveta 3");
    herramienta("T-003", "Llave española 1/2", "Anaquel B");
    ASSERT_TRUE(window->openModule(1));
    ListScreen* list = window->activeScreen();
    // Descending by column 0, with the filter dropping T-002, so the list shows T-003 and then
    // T-001.
    list->ordenar(0, ListScreen::Descendente);
    list->aplicaFiltroNuevo({}, QStringLiteral("CLAVE_HERRAMIENTA <> 'T-002'"));

    const QString path = pdf(QStringLiteral("herramientas"));
    // The command only queues the print on the screen; runPendingCommand runs it here instead of
    // waiting for the screen's timer.
    window->EjecutaComando(QStringLiteral("ID_MnuImprimir"));
    list->runPendingCommand();
    const QString text = ReportPrintFixture::pdfText(path, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Catálogo de herramientas"))) << text.toStdString();
    // The filtered-out row must not reach the report.
    EXPECT_FALSE(text.contains(QStringLiteral("Pinzas"))) << text.toStdString();
    const qsizetype llave = text.indexOf(QStringLiteral("Llave española 1/2"));
    const qsizetype martillo = text.indexOf(QStringLiteral("Martillo de bola"));
    // Descending keys put T-003 (Llave) before T-001 (Martillo), matching the list's order.
    EXPECT_TRUE(llave >= 0 && martillo > llave) << "descending by key\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Anaquel B")));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// The printer chosen in the printer set-up is the one reports print on; the printer dialog of a print
// opens once, on that printer. (A PDF printer here, so that the output can be read back.)
TEST_F(MDIPrincipalReportesTest, ReportsPrintOnThePrinterChosenInTheSetUp)
{
    if (!ReportPrintFixture::havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    herramienta("T-001", "Martillo de bola", "Anaquel A");
    const QString path = f.folders.path(QStringLiteral("impresora.pdf"));
    // Answers the printer set-up dialog opened by ID_Mnucfg by switching its printer to a PDF file
    // at path.
    f.ui.answerExecAs<QPrintDialog>([&](QPrintDialog& d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    window->EjecutaComando(QStringLiteral("ID_Mnucfg"));

    ASSERT_TRUE(window->openModule(1));
    QPrinter* chosen = nullptr;
    // The print choice is the printer. The dialog's printer is recorded so it can be compared with
    // the window's own printer.
    f.ui.answerPrint({PrintTarget::Printer, {}}).answerExecAs<QPrintDialog>([&](QPrintDialog& d) {
        chosen = d.printer();
        return int(QDialog::Accepted);
    });
    window->EjecutaComando(QStringLiteral("ID_MnuImprimir"));
    window->activeScreen()->runPendingCommand();
    // verify checks that all the queued answers were used.
    f.ui.verify();
    // The print dialog opened on the window's printer, the one configured above, so the output
    // lands in path.
    EXPECT_EQ(chosen, &window->printer());
    EXPECT_TRUE(ReportPrintFixture::pdfText(path, true).contains(QStringLiteral("Martillo de bola")));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// A catalogue report's image table ("IMAGEN_TTX") is read from the session's image database, where the
// pictures are, not from the main one.
TEST_F(MDIPrincipalReportesTest, ACatalogueReportReadsItsImageTableFromTheImageDatabase)
{
    if (!ReportPrintFixture::havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Opens a separate image database and stores it in imagenes, which the window's image getter
    // from SetUp returns.
    ConnectionInfo info;
    info.dataSource = f.folders.path(QStringLiteral("pantalla.imagenes.db"));
    imagenes = Database::open(info);
    SchemaMigrator::upgrade(*imagenes, QStringLiteral("images"));
    // The picture bytes are not printed; only the description is checked.
    imagenes->execute(QStringLiteral("INSERT INTO CatImagenes (DESCRIPCION, CLASIFICACION, IMAGEN) "
                                     "VALUES ('Logotipo del taller', 1, X'89')"));
    // The catalogue row lives in the main database, while the CatImagenes row exists only in the
    // image database. The description can therefore only print if the table is read from there.
    f.db->execute(QStringLiteral(
        "INSERT INTO CatReportes (TIPOREPORTE, ORDEN, NOMBREREPORTE, DESCRIPCION, TABLAREPORTE, "
        "SENTENCIA_SQL, "
        "SENTENCIA_SQL_SORT, SUBREPORTE, MODULO) VALUES (40, 1, 'Imagenes.rpt', 'Imágenes guardadas', "
        "'IMAGEN_TTX', 'SELECT DESCRIPCION FROM CatImagenes', 'DESCRIPCION', 'IMAGEN_TTX', 1)"));
    QFile file(QDir(f.state.folders.reports).filePath(QStringLiteral("Imagenes.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "toolcrib-report 1\n[header]\ntitle = Imágenes guardadas\n[table IMAGEN_TTX]\nquery = IMAGEN_TTX\n"
        "column = {IMAGEN_TTX.DESCRIPCION} | Imagen | 40\n");
    // Closing flushes the definition before the report reads it.
    file.close();

    ASSERT_TRUE(window->openModule(1));
    const QString path = pdf(QStringLiteral("imagenes"));
    // Module 1 has exactly this one catalogue report in this test.
    ASSERT_EQ(window->reportsMenu()->actions().size(), 1);
    window->reportsMenu()->actions()[0]->trigger();
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(ReportPrintFixture::pdfText(path, true).contains(QStringLiteral("Logotipo del taller")));
}

} // namespace
