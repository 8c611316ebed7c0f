// Report files: our format parses to what it says, a mistake names its line, every file that ships
// parses with formulas that all compile; and the cell formats.
#include "ReportLayout.h"
#include "ReportCellFormat.h"
#include "ReportFiles.h"
#include "ServiceError.h"
#include "clsDatosReporte.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Header = QStringLiteral("toolcrib-report 1\n");

// One text that uses every section and most column parts, checked field by field; the second
// argument to parse is the name an error message would cite, as the next test shows.
TEST(ReportLayout, ParsesEverySection)
{
    // The title keeps its " | " whole, while field, column, text and signature values are split on
    // bars. The first column gives formula, caption, width 20, alignment, format, then the options
    // sum and wrap; the second gives just formula, caption and width 5.
    const ReportLayout layout = ReportLayout::parse(
        Header +
            QStringLiteral(
                "# comment\n[page]\nsize = a4\norientation = landscape\nmargins = 10 11 12 13\n"
                "font-size = 9\n[header]\ntitle = Título | con barra\nfield = Folio | {?Folio}\n"
                "[table dao]\ngroup = {dao.G}\ngroup-heading = 'G: ' + {dao.G}\ntotal-label = Suma\n"
                "count = yes\nempty = Nada\ncolumn = IF {dao.A} = 1 then 'a|b' else 'c' | Col | 20 | right "
                "| currency | sum | wrap\ncolumn = {dao.B} | B | 5\n"
                "[remarks]\ntext = Notas | {?Comentario}\n[signatures]\nsignature = Recibe | {?Empleado}\n"
                "[footer]\nright = {@Paginas_N_de_N}\n"),
        QStringLiteral("prueba.rpt"));
    // a4 and landscape map to Qt's page enums, and the four margins land in QMarginsF in the order
    // written: left 10, top 11, right 12, bottom 13.
    EXPECT_EQ(layout.pageSize, QPageSize::A4);
    EXPECT_EQ(layout.orientation, QPageLayout::Landscape);
    EXPECT_EQ(layout.margins, QMarginsF(10, 11, 12, 13));
    EXPECT_EQ(layout.title, QStringLiteral("Título | con barra"));
    ASSERT_EQ(layout.tables.size(), 1);
    const ReportTable& t = layout.tables[0];
    EXPECT_EQ(t.name, QStringLiteral("dao"));
    // count = yes reads as true.
    EXPECT_TRUE(t.count);
    ASSERT_EQ(t.columns.size(), 2);
    // The bar inside the quoted text stays in the formula.
    EXPECT_TRUE(t.columns[0].value.isValid());
    EXPECT_EQ(t.columns[0].caption, QStringLiteral("Col"));
    EXPECT_EQ(t.columns[0].align, Qt::AlignRight);
    EXPECT_EQ(t.columns[0].format, ReportFormat::Currency);
    // running was not among the listed options, so it stays false.
    EXPECT_TRUE(t.columns[0].sum && t.columns[0].wrap && !t.columns[0].running);
    // The second column named no alignment, so it takes the left default.
    EXPECT_EQ(t.columns[1].align, Qt::AlignLeft);
    // Remarks and signatures each had one line, and the footer's right slot got the page-count
    // formula.
    EXPECT_EQ(layout.remarks.size(), 1);
    EXPECT_EQ(layout.signatures.size(), 1);
    EXPECT_FALSE(layout.footerRight.isEmpty());
}

// Each bad text must throw ServiceError 2502 whose three arguments are the file name, the 1-based
// line of the mistake, and a message containing a telling fragment.
TEST(ReportLayout, MistakesNameTheirLine)
{
    struct Case
    {
        const char* name;
        QString text;
        int line;
        const char* says;
    } cases[] = {
        {"empty file", QString(), 1, "vacío"},
        {"no version line", QStringLiteral("[page]\n"), 1, "toolcrib-report"},
        {"future version", QStringLiteral("toolcrib-report 2\n"), 1, "versión"},
        {"unknown section", Header + QStringLiteral("\n[pagina]\n"), 3, "sección"},
        {"entry before any section", Header + QStringLiteral("title = x\n"), 2, "sección"},
        {"unknown key", Header + QStringLiteral("[page]\ncolor = red\n"), 3, "color"},
        {"bad size", Header + QStringLiteral("[page]\nsize = carta\n"), 3, "carta"},
        {"three margins", Header + QStringLiteral("[page]\nmargins = 1 2 3\n"), 3, "márgenes"},
        {"font too big", Header + QStringLiteral("[page]\nfont-size = 40\n"), 3, "40"},
        {"font size not a number", Header + QStringLiteral("[page]\nfont-size = nan\n"), 3, "«nan»"},
        {"margin not a number", Header + QStringLiteral("[page]\nmargins = 1 NaN 1 1\n"), 3, "«NaN»"},
        {"width not a number", Header + QStringLiteral("[table dao]\ncolumn = {dao.A} | A | nan\n"), 3,
         "«nan»"},
        {"table without name", Header + QStringLiteral("[table]\n"), 2, "NOMBRE"},
        {"column too short", Header + QStringLiteral("[table dao]\ncolumn = {dao.A} | A\n"), 3, "ancho"},
        {"bad format", Header + QStringLiteral("[table dao]\ncolumn = {dao.A} | A | 3 | left | money\n"), 3,
         "money"},
        {"bad option",
         Header + QStringLiteral("[table dao]\ncolumn = {dao.A} | A | 3 | left | text | bold\n"), 3, "bold"},
        {"field without bar", Header + QStringLiteral("[header]\nfield = Folio\n"), 3, "fórmula"},
        {"line without equals", Header + QStringLiteral("[header]\ntitle\n"), 3, "clave = valor"},
    };
    // A text that parses records a failure, and the loop goes on to the next case.
    for (const Case& c : cases) {
        try {
            ReportLayout::parse(c.text, QStringLiteral("malo.rpt"));
            ADD_FAILURE() << c.name << ": parsed";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), 2502) << c.name;
            // ASSERT_EQ returns from the whole test, so a wrong argument count stops the remaining
            // cases before the index reads below.
            ASSERT_EQ(e.arguments().size(), 3) << c.name;
            EXPECT_EQ(e.arguments()[0], QStringLiteral("malo.rpt"));
            EXPECT_EQ(e.arguments()[1].toInt(), c.line) << c.name;
            // The fragments hold accented letters and guillemets, hence the UTF-8 decoding; the
            // full message is printed when it does not match.
            EXPECT_TRUE(e.arguments()[2].contains(QString::fromUtf8(c.says)))
                << c.name << ": " << e.arguments()[2].toStdString();
        }
    }
}

// Every report kind (and the clearance list of our own) has its file among those shipped, and each
// shipped file parses with valid formulas.
TEST(ReportFiles, EveryKindHasAShippedFileThatParses)
{
    // Kinds 1 to 19 name one file each except 12, whose second argument picks one of two files, so
    // the list holds 18 + 2 = 20 names.
    QStringList expected;
    for (int tipo = 1; tipo <= 19; ++tipo) {
        if (tipo == 12)
            expected << clsDatosReporte::archivoDeTipo(12, 1) << clsDatosReporte::archivoDeTipo(12, 2);
        else
            expected << clsDatosReporte::archivoDeTipo(tipo);
    }
    EXPECT_EQ(expected.size(), 20);
    // The clearance list adds a 21st name. The two lookups after it show that variant 3 of kind
    // 12, or kind 20, yields an empty name.
    expected << clsDatosReporte::archivoDeTipo(clsDatosReporte::ReporteVencidos);
    EXPECT_EQ(clsDatosReporte::archivoDeTipo(12, 3), QString());
    EXPECT_EQ(clsDatosReporte::archivoDeTipo(20), QString());
    const QStringList shipped = ReportFiles::builtInNames();
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(shipped.contains(name));
        // The given folder does not exist, so the file opened here must come from the shipped
        // copies, as the open assertion requires.
        QFile file(ReportFiles::locate(QStringLiteral("/no/such/folder/") + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // parse throws on any mistake, which fails the test with the file name in the trace.
        const ReportLayout layout = ReportLayout::parse(QString::fromUtf8(file.readAll()), name);
        EXPECT_FALSE(layout.title.isEmpty());
        EXPECT_EQ(layout.tables.size(), 1);
        // formulas() lists every formula in the layout; an invalid one prints its text and its
        // error.
        for (const ReportFormula* f : layout.formulas())
            EXPECT_TRUE(f->isValid()) << f->text().toStdString() << ": " << f->error().toStdString();
    }
}

// Decimal4 raw values carry four decimals, as the expectations show: 12345678900 is 1,234,567.89,
// and 25000 is 2.5, which the integer format rounds to 3.
TEST(ReportCellFormat, ValuesShowAsTheirFormatSays)
{
    // asDate asks for a text value to be shown as a date, as the ISO string case does.
    struct Case
    {
        Value value;
        ReportFormat format;
        bool asDate;
        const char* expected;
    } cases[] = {
        {Value(Decimal4::fromRaw(12345678900)), ReportFormat::Currency, false, "$1,234,567.89"},
        {Value(Decimal4::fromRaw(-50)), ReportFormat::Currency, false, "-$0.01"},
        {Value(qint64(0)), ReportFormat::Currency, false, "$0.00"},
        {Value(Decimal4::fromRaw(12500000)), ReportFormat::Quantity, false, "1,250"},
        {Value(Decimal4::fromRaw(25000)), ReportFormat::Quantity, false, "2.5"},
        {Value(QStringLiteral("")), ReportFormat::Quantity, false, ""},
        {Value(Decimal4::fromRaw(25000)), ReportFormat::Integer, false, "3"},
        {Value(QDate(2024, 1, 2)), ReportFormat::Date, false, "02/01/2024"},
        {Value(QStringLiteral("2024-01-02")), ReportFormat::Text, true, "02/01/2024"},
        {Value(QStringLiteral("pendiente")), ReportFormat::Date, false, "pendiente"},
        {Value(true), ReportFormat::Check, false, "Sí"},
        {Value(false), ReportFormat::Check, false, ""},
        {Value(), ReportFormat::Currency, false, ""},
        {Value(QStringLiteral("#ERROR")), ReportFormat::Currency, false, "#ERROR"},
    };
    // Raw -50 is -0.005 and shows as -$0.01. Dates print day/month/year. A null value, an empty
    // string and false print empty, while "#ERROR" and a non-date text pass through unchanged. The
    // expected text labels a failure.
    for (const Case& c : cases)
        EXPECT_EQ(ReportCellFormat::format(c.value, c.format, c.asDate), QString::fromUtf8(c.expected))
            << c.expected;
}

} // namespace
