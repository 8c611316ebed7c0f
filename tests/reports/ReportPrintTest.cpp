// Printing every fixed report kind: the right file, its named values and formulas, the company header,
// the page numbering and the ISO key, read back from the PDF the user chose.
#include "ReportPrintFixture.h"

#include "ReportPreviewDialog.h"
#include "ServiceError.h"
#include "clsDatosReporte.h"
#include "clsReporte.h"
#include "clsSrvConfiguracion.h"
#include "modReportes.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Encodes an 8×8 red image as PNG into memory through a QBuffer over the returned array. The rows
// use it as IMAGEN with FORMATO png and ANCHO and ALTO 8, so the stored size matches the image.
QByteArray smallPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One data set whose columns cover every fixed report; each report shows the ones its file names.
RecordSet everyField()
{
    const auto t = ColumnType::Text;
    const auto i = ColumnType::Integer;
    const auto d = ColumnType::Decimal;
    const QList<Column> columns = {{"CLAVE_HERRAMIENTA", t, 0},
                                   {"DESCRIPCION", t, 0},
                                   {"UNIDAD", t, 0},
                                   {"CLASIFICACION", i, 0},
                                   {"LOCALIZACION", t, 0},
                                   {"NOMBRE", t, 0},
                                   {"PUESTO", t, 0},
                                   {"DEPARTAMENTO", t, 0},
                                   {"TELEFONO_DIRECTO", t, 0},
                                   {"EXTENCION", t, 0},
                                   {"CORREO_ELECTRONICO", t, 0},
                                   {"ID_UNIDADES", i, 0},
                                   {"ID_CLASIFICACIONES", i, 0},
                                   {"IMAGEN", ColumnType::Bytes, 0},
                                   {"FORMATO", t, 0},
                                   {"ANCHO", i, 0},
                                   {"ALTO", i, 0},
                                   {"ID_PAQUETE", i, 0},
                                   {"PAQUETE", t, 0},
                                   {"CANTIDAD", d, 0},
                                   {"ID_MASTERMOVIMIENTO", i, 0},
                                   {"FECHA", ColumnType::Date, 0},
                                   {"REFERENCIA", t, 0},
                                   {"MONTO", d, 0},
                                   {"UBICACION", t, 0},
                                   {"BALANCE", d, 0},
                                   {"EXISTENCIAS_ALMACEN", d, 0},
                                   {"EXISTENCIAS_RESGUARDO", d, 0},
                                   {"EXISTENCIAS_TOTALES", d, 0},
                                   {"PRECIO", d, 0},
                                   {"DOCUMENTO", i, 0},
                                   {"EMPLEADO", t, 0},
                                   {"FECHA_LIMITE", ColumnType::Date, 0},
                                   {"ESTATUS", i, 0},
                                   {"TIPO", i, 0},
                                   {"CANTIDAD_RESGUARDO", d, 0},
                                   {"CANTIDAD_DEVOLUCION", d, 0},
                                   {"CANTIDAD_DEVUELTA", d, 0},
                                   {"SERIE", t, 0},
                                   {"PARTIDA", t, 0},
                                   {"COSTO", d, 0},
                                   {"SUBTOTAL", d, 0},
                                   {"CANTIDAD_ENTRADA", d, 0},
                                   {"CANTIDAD_SALIDA", d, 0}};
    // n builds a Decimal4 from whole units, so n(1500) is 1500.00.
    const auto n = [](int units) { return Value(Decimal4::fromInt(units)); };
    const QByteArray png = smallPng();
    // Values follow the column order above. The totals the kinds expect come from these two rows:
    // MONTO 1500 + 2500 matches kind 7's $4,000.00, and SUBTOTAL 600 + 500 equals kind 13's
    // $1,100.00. ESTATUS 1 and 3 make Estado print Vigente and Devuelto.
    return makeSet(columns, {{"T-001",
                              "Llave Stillson",
                              "Pieza",
                              qint64(1),
                              "Anaquel A",
                              "Ana Ruiz",
                              "Mecánica",
                              "Mantenimiento",
                              "555-0101",
                              "12",
                              "ana@taller.mx",
                              qint64(1),
                              qint64(1),
                              png,
                              "png",
                              qint64(8),
                              qint64(8),
                              qint64(1),
                              "Caja mecánica",
                              n(2),
                              qint64(101),
                              QDate(2024, 3, 5),
                              "OC-77",
                              n(1500),
                              "Ana Ruiz",
                              n(2),
                              n(5),
                              n(2),
                              n(7),
                              n(300),
                              qint64(15),
                              "Ana Ruiz",
                              QDate(2024, 4, 1),
                              qint64(1),
                              qint64(1),
                              n(2),
                              n(0),
                              n(0),
                              "SN-4471",
                              "1",
                              n(300),
                              n(600),
                              n(5),
                              n(0)},
                             {"T-002",
                              "Taladro percutor",
                              "Pieza",
                              qint64(2),
                              "Anaquel B",
                              "Luis Mora",
                              "Eléctrico",
                              "Obras",
                              "555-0102",
                              "14",
                              "luis@taller.mx",
                              qint64(2),
                              qint64(2),
                              png,
                              "png",
                              qint64(8),
                              qint64(8),
                              qint64(1),
                              "Caja mecánica",
                              n(1),
                              qint64(102),
                              QDate(2024, 3, 6),
                              "OC-78",
                              n(2500),
                              "Luis Mora",
                              n(1),
                              n(3),
                              n(1),
                              n(4),
                              n(500),
                              qint64(16),
                              "Luis Mora",
                              QDate(2024, 4, 2),
                              qint64(3),
                              qint64(2),
                              n(0),
                              n(1),
                              n(1),
                              "SN-9902",
                              "2",
                              n(500),
                              n(500),
                              n(0),
                              n(2)}});
}

// Rows with every field of everyField(): the values given, NULL elsewhere.
RecordSet rowsOf(const QList<QHash<QString, Value>>& rows)
{
    // Columns come from everyField, so names and types match. QHash::value gives a default Value
    // for a name the row lacks, and keys that match no column are ignored.
    const QList<Column> columns = everyField().columns();
    RecordSet set(columns);
    for (const auto& row : rows) {
        std::vector<Value> values;
        for (const Column& c : columns)
            values.push_back(row.value(c.name));
        set.appendRow(std::move(values));
    }
    return set;
}

// A status formula handed to several kinds as a parameter. With row 1's ESTATUS 1 and row 2's
// ESTATUS 3, both words appear in one report.
const QString Estado =
    QStringLiteral("IF {dao.ESTATUS} = 1 then 'Vigente' else IF {dao.ESTATUS} = 3 then 'Devuelto'");

// params are the report's values passed in order, and expected holds the texts that must appear in
// the PDF.
struct KindCase
{
    int kind;
    QList<Value> params;
    QStringList expected; // besides the company, the department and "Página 1 de 1"
};

class ReportPrintTest : public ReportPrintFixture
{
protected:
    // Scripts a PDF answer at a path named after the kind unless name is given, prints, and
    // returns the PDF's text. EXPECT_TRUE lets the caller's text checks still run when printing
    // fails.
    QString print(int kind, const RecordSet& data, const QList<Value>& params = {}, const QString& name = {})
    {
        const QString path = pdfPath(name.isEmpty() ? QStringLiteral("kind%1").arg(kind) : name);
        answerPdf(path);
        EXPECT_TRUE(modReportes::ImprimeReporte(services(), kind, &data, false, 0, {}, {}, {}, params));
        return pdfText(path);
    }
};

TEST_F(ReportPrintTest, EveryKindPrintsItsTitleCaptionsRowsAndValues)
{
    // Kind 12 appears twice because its first parameter, 1 or 2, picks the employee or the tool
    // history file. Dates from the rows print day first, so QDate(2024, 3, 5) shows as 05/03/2024
    // and row 2's limit date as 02/04/2024 in kind 15. Texts are matched with contains, so padding
    // spaces in parameters do not affect the check.
    const QList<KindCase> cases = {
        {1,
         {},
         {"Catálogo de herramientas", "Clave", "Clasificación", "T-001", "Taladro percutor", "Anaquel B",
          "Registros: 2"}},
        {2, {}, {"Catálogo de empleados", "Correo electrónico", "Ana Ruiz", "555-0102", "luis@taller.mx"}},
        {3, {}, {"Catálogo de unidades", "Unidad", "Taladro percutor"}},
        {4, {}, {"Catálogo de clasificaciones", "Clasificación", "Llave Stillson"}},
        {5, {}, {"Catálogo de imágenes", "Imagen ancha", "Herramienta o empleado", "PNG"}},
        {6, {}, {"Paquetes de herramientas", "Paquete: Caja mecánica", "T-002", "Cantidad"}},
        {7,
         {},
         {"Entradas al almacén", "Importe", "05/03/2024", "OC-78", "$1,500.00", "Total de entradas",
          "$4,000.00"}},
        {8, {}, {"Salidas del almacén", "Concepto", "101", "OC-77"}},
        {9,
         {},
         {"Existencias valuadas", "Resguardo", "Costo unitario", "$300.00", "Total valuado", "$4,000.00"}},
        {10,
         {},
         {"Existencias por empleado", "Empleado: Ana Ruiz", "Empleado: Luis Mora", "Total en resguardo"}},
        {11,
         {Value(Estado)},
         {"Resguardos de herramientas", "Fecha límite", "01/04/2024", "Vigente", "Devuelto"}},
        {12,
         {qint64(1), "Ana Ruiz", "Mantenimiento", "555-0101", "12", "ana@taller.mx", Value(Estado)},
         {"Historial del empleado", "Mantenimiento", "555-0101", "ana@taller.mx", "Resguardo", "Devolución",
          "SN-4471"}},
        {12,
         {qint64(2), "T-001", "Llave Stillson", "Pieza", Value(Estado)},
         {"Historial de la herramienta", "Llave Stillson", "Movimiento", "Luis Mora", "Vigente"}},
        {13,
         {"1.- Compra", "OC-77", "05/03/2024", " 101 "},
         {"Movimiento de almacén", "1.- Compra", "OC-77", "101", "Total del documento", "$1,100.00",
          "Elaboró"}},
        {14,
         {"15", " Vigente ", "05/03/2024", " Ana Ruiz ", "OT-9", " ana@taller.mx ", Value(Estado)},
         {"Documento de resguardo", "Pendiente", "OT-9", "SN-9902", "Almacenista"}},
        {15,
         {"T-001", " Llave Stillson ", "Pieza"},
         {"Resguardos de la herramienta", "Llave Stillson", "Fecha límite", "02/04/2024"}},
        {16,
         {" T-001 ", "Llave Stillson", "Pieza", "Manual", "3"},
         {"Kárdex de la herramienta", "Existencia actual", "Saldo", "Totales", "Manual"}},
        {17, {{}, {}, {}, {}, Value(Estado)}, {"Devoluciones de herramientas", "Vigente", "Luis Mora"}},
        {18,
         {"15", "05/03/2024", "Ana Ruiz", "OT-9", "ana@taller.mx", Value(Estado), " Luis Pérez ",
          "Entregar el viernes"},
         {"Recibo de resguardo de herramientas", "Folio", "OT-9", "Luis Pérez", "Entregar el viernes",
          "Recibe (empleado)", "Total de piezas"}},
        {19,
         {"16", "06/03/2024", "Ana Ruiz", "", "ana@taller.mx", Value(Estado), "Luis Pérez", ""},
         {"Recibo de devolución de herramientas", "Recibe (almacenista)", "Devuelto", "SN-9902"}},
    };
    // All kinds print from the same two rows.
    const RecordSet data = everyField();
    int n = 0;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1").arg(c.kind).toStdString());
        // Numbered names keep the two kind 12 cases from writing the same file.
        const QString text = print(c.kind, data, c.params, QStringLiteral("case%1").arg(++n));
        // The company name and department set in SetUp head every report, and the two rows fit on
        // one page.
        for (const QString& s :
             c.expected + QStringList{"Talleres Rivera", "Almacén de herramientas", "Página 1 de 1"})
            EXPECT_TRUE(text.contains(s)) << "missing \"" << s.toStdString() << "\" in:\n"
                                          << text.toStdString();
        // "#ERROR" is what a formula that fails prints, so its absence means every formula
        // evaluated.
        EXPECT_FALSE(text.contains(QStringLiteral("#ERROR"))) << text.toStdString();
    }
    // No address was given, so no mail URL was opened.
    EXPECT_TRUE(ui.openedUrls().isEmpty());
}

// The kardex's balance runs over the rows in the order printed; the "0" quantities print empty.
TEST_F(ReportPrintTest, KardexRunsItsBalance)
{
    // Row 7001 enters 10 for a balance of 10, 7002 takes out 4 leaving 6, and 7003 enters 3
    // reaching 9. The zero in each row prints empty, so each printed line holds the id, one
    // quantity and the balance.
    const auto n = [](int units) { return Value(Decimal4::fromInt(units)); };
    const RecordSet kardex = rowsOf(
        {{{"ID_MASTERMOVIMIENTO", qint64(7001)}, {"CANTIDAD_ENTRADA", n(10)}, {"CANTIDAD_SALIDA", n(0)}},
         {{"ID_MASTERMOVIMIENTO", qint64(7002)}, {"CANTIDAD_ENTRADA", n(0)}, {"CANTIDAD_SALIDA", n(4)}},
         {{"ID_MASTERMOVIMIENTO", qint64(7003)}, {"CANTIDAD_ENTRADA", n(3)}, {"CANTIDAD_SALIDA", n(0)}}});
    answerPdf(pdfPath(QStringLiteral("kardex")));
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 16, &kardex, false, 0, {}, {}, {},
                                            {"T-1", "Llave", "Pieza", "Manual", "9"}));
    QString body;
    // keepLayout keeps each printed row on one text line. simplified collapses its spacing, and
    // the bars make a row match whole, so "|7002 4 6|" cannot match part of a longer line.
    for (const QString& line : pdfText(pdfPath(QStringLiteral("kardex")), true).split(u'\n'))
        body += line.simplified() + u'|';
    EXPECT_TRUE(body.contains(QStringLiteral("|7001 10 10|")) &&
                body.contains(QStringLiteral("|7002 4 6|")) && body.contains(QStringLiteral("|7003 3 9|")))
        << body.toStdString();
}

TEST_F(ReportPrintTest, ALongListRunsOverPagesWithItsCaptionsOnEach)
{
    // 150 rows, with keys padded to four digits so K-0001 and K-0150 are exact texts; the other
    // columns stay null.
    QList<QHash<QString, Value>> rows;
    for (int r = 1; r <= 150; ++r)
        rows.append({{"CLAVE_HERRAMIENTA", QStringLiteral("K-%1").arg(r, 4, 10, QLatin1Char('0'))},
                     {"DESCRIPCION", QStringLiteral("Herramienta %1").arg(r)}});
    const RecordSet tools = rowsOf(rows);
    const QString text = print(1, tools);
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one, so the count equals the number of pages.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    const int n = int(pages.size());
    for (int p = 0; p < n; ++p) {
        // Each page shows its own number out of the total, such as "Página 2 de 3", and repeats
        // the caption and the title.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(n))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Localización"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Catálogo de herramientas"))) << p;
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("K-0001")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("K-0150")));
    // The row count prints once, after the last row.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Registros: 150")));
}

TEST_F(ReportPrintTest, HistoryWithAFirstParameterOtherThanOneOrTwoHasNoFile)
{
    const RecordSet data = everyField();
    // Kind 12 has files for first parameters 1 and 2 only; 0 and 3 must throw ServiceError 2500
    // rather than print.
    for (qint64 first : {qint64(0), qint64(3)}) {
        try {
            modReportes::ImprimeReporte(services(), 12, &data, false, 0, {}, {}, {}, {first});
            ADD_FAILURE() << "printed with first parameter " << first;
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), 2500);
        }
    }
    // Busy depth back at 0 means whatever busy state printing raised was lowered even though the
    // call threw.
    EXPECT_EQ(ui.busyDepth(), 0);
}

// The user changes the ISO key in the preview of kind 11: it is stored under ClaveISO_11 and shows on
// the next print of kind 11, not on another kind.
TEST_F(ReportPrintTest, IsoKeyChangedInThePreviewIsKeptForItsKindOnly)
{
    // The stored key must appear in the preview's field before the user edits it.
    clsSrvConfiguracion(*db).Escribe(SeccionConfig::General, QStringLiteral("ClaveISO_11"),
                                     QStringLiteral("FO-ALM-01"));
    const RecordSet data = everyField();
    ui.answerPrint({PrintTarget::Preview, {}});
    int pagesShown = 0;
    ui.answerExecAs<ReportPreviewDialog>([&](ReportPreviewDialog& preview) {
        EXPECT_EQ(preview.isoKeyEdit()->text(), QStringLiteral("FO-ALM-01"));
        preview.isoKeyEdit()->setText(QStringLiteral("FO-ALM-07 Rev. 2"));
        // applyIsoKey stores the edited text; pageCount is read here while the dialog is still
        // alive.
        preview.applyIsoKey();
        pagesShown = preview.pageCount();
        return QDialog::Accepted;
    });
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 11, &data, false, 0, {}, {}, {}, {Value(Estado)}));
    EXPECT_EQ(pagesShown, 1);
    clsSrvConfiguracion config(*db);
    // A fresh configuration object, refreshed from the database, shows what the preview wrote.
    config.Refresca();
    EXPECT_EQ(config.Lee(SeccionConfig::General, QStringLiteral("ClaveISO_11")),
              QStringLiteral("FO-ALM-07 Rev. 2"));

    EXPECT_TRUE(print(11, data, {Value(Estado)}, QStringLiteral("again"))
                    .contains(QStringLiteral("FO-ALM-07 Rev. 2")));
    // Kind 17 shows neither the old key nor the new one, since the key belongs to kind 11 alone.
    EXPECT_FALSE(print(17, data, {{}, {}, {}, {}, Value(Estado)}).contains(QStringLiteral("FO-ALM")));
}

TEST_F(ReportPrintTest, AFormulaThatDoesNotParsePrintsTheMarkAndIsReported)
{
    const QString path = pdfPath(QStringLiteral("broken"));
    answerPdf(path);
    // The detail box is expected before printing, so the scripted UI accepts the box that names
    // the kind 11 file.
    ui.expectDetailBox(QStringLiteral("QZHResgu.rpt"));
    const RecordSet data = everyField();
    // The formula stops at else with nothing after it, so it cannot parse; printing still returns
    // true.
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 11, &data, false, 0, {}, {}, {},
                                            {QStringLiteral("IF {dao.ESTATUS} = 1 then 'Vigente' else")}));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("#ERROR")));
    // The rows still print around the mark.
    EXPECT_TRUE(text.contains(QStringLiteral("T-001")) || text.contains(QStringLiteral("Ana Ruiz")));
    ASSERT_EQ(ui.shown().last().kind, ScriptedUi::Kind::DetailBox);
    // The detail box is the last thing shown, and its details give the position of the parse
    // error.
    EXPECT_TRUE(ui.shown().last().details.join(u' ').contains(QStringLiteral("posición")));
}

// A file in the user's reports folder wins over the copy that ships; a missing one falls back to it.
TEST_F(ReportPrintTest, TheReportsFolderOverridesTheShippedFile)
{
    const RecordSet data = everyField();
    // The first print uses the shipped file, under its default PDF name kind3.
    EXPECT_TRUE(print(3, data).contains(QStringLiteral("Catálogo de unidades")));
    QFile custom(QDir(state.folders.reports).filePath(QStringLiteral("QZHCUnid.rpt")));
    ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
    // A minimal valid file: the version line, a title and a one-column table, with no [page]
    // section.
    custom.write("toolcrib-report 1\n[header]\ntitle = Unidades del taller norte\n[table dao]\n"
                 "column = {dao.DESCRIPCION} | Nombre | 10\n");
    custom.close();
    // A different PDF name keeps the first output from being overwritten.
    const QString text = print(3, data, {}, QStringLiteral("custom"));
    EXPECT_TRUE(text.contains(QStringLiteral("Unidades del taller norte")));
    EXPECT_FALSE(text.contains(QStringLiteral("Catálogo de unidades")));
}

TEST_F(ReportPrintTest, CancellingTheOutputChoicePrintsNothing)
{
    // Cancel makes ImprimeReporte return false, and the busy depth returns to 0.
    ui.answerPrint({PrintTarget::Cancel, {}});
    const RecordSet data = everyField();
    EXPECT_FALSE(modReportes::ImprimeReporte(services(), 1, &data));
    EXPECT_EQ(ui.busyDepth(), 0);
}

// The printer goes through the print dialog, exec'd by the Ui port; here the dialog's printer is pointed
// at a file, which is what a user choosing "print to file" does.
TEST_F(ReportPrintTest, PrinterChoiceGoesThroughThePrintDialog)
{
    const QString path = pdfPath(QStringLiteral("printer"));
    ui.answerPrint({PrintTarget::Printer, {}});
    // answerExecAs answers the QPrintDialog that the printing code execs; pointing its printer at
    // a PDF file lets the test read the printed pages back.
    ui.answerExecAs<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(path);
        return QDialog::Accepted;
    });
    const RecordSet data = everyField();
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 4, &data));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Catálogo de clasificaciones")));

    ui.answerPrint({PrintTarget::Printer, {}});
    // A rejected print dialog makes the call return false.
    ui.answerExecAs<QPrintDialog>([](QPrintDialog&) { return QDialog::Rejected; });
    EXPECT_FALSE(modReportes::ImprimeReporte(services(), 4, &data));
}

// The preview's own buttons: "Guardar como PDF" asks for the file through the Ui port and writes it,
// "Imprimir" goes through the print dialog; backing out of either writes nothing.
TEST_F(ReportPrintTest, PreviewButtonsSaveAPdfAndPrintThroughTheUiPort)
{
    const RecordSet data = everyField();
    const QString saved = pdfPath(QStringLiteral("from-preview"));
    const QString printed = pdfPath(QStringLiteral("printed-from-preview"));
    ui.answerPrint({PrintTarget::Preview, {}});
    ui.answerExecAs<ReportPreviewDialog>([&](ReportPreviewDialog& preview) {
        // The answer lacks ".pdf", yet the file is later read at saved, so savePdf adds the
        // extension.
        ui.answerSaveFile(saved.chopped(4)); // the extension is added
        preview.pdfButton()->click();
        // An empty answer means the user backed out: savePdf returns false and writes nothing.
        ui.answerSaveFile({});
        EXPECT_FALSE(preview.savePdf());

        ui.answerExecAs<QPrintDialog>([&](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(printed);
            return QDialog::Accepted;
        });
        preview.printButton()->click();
        // Rejecting the print dialog makes printPages return false.
        ui.answerExecAs<QPrintDialog>([](QPrintDialog&) { return QDialog::Rejected; });
        EXPECT_FALSE(preview.printPages());
        return QDialog::Accepted;
    });
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 3, &data));
    // Both outputs hold the full single-page report.
    for (const QString& path : {saved, printed}) {
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("Catálogo de unidades"))) << path.toStdString() << "\n"
                                                                           << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1"))) << path.toStdString();
    }
    // Only the two outputs exist in the test folder, so neither backed-out action wrote a file.
    EXPECT_EQ(QFileInfo(saved).absoluteDir().entryList({QStringLiteral("*.pdf")}).size(), 2);
}

// Printing without preview to destination 3 writes the PDF without asking anything.
TEST_F(ReportPrintTest, DirectPrintToAFileAsksNothing)
{
    const RecordSet data = everyField();
    clsDatosReporte datos(services());
    const QString path = pdfPath(QStringLiteral("direct"));
    // The setPrepara callback gets the clsReporte before printing and sets its output file.
    datos.setPrepara([&](clsReporte& r) { r.AsignaArchivoSalida(path); });
    EXPECT_TRUE(datos.sbImprimeRep(2, &data, true, clsReporte::DestinoPdf));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Catálogo de empleados")));
    // Nothing was shown through the UI port: no choice, dialog or message.
    EXPECT_TRUE(ui.shown().isEmpty());
}

// With an address, the report goes to a PDF and a message to that address is started.
TEST_F(ReportPrintTest, EmailStartsAMessageWithTheReport)
{
    const RecordSet data = everyField();
    EXPECT_TRUE(modReportes::ImprimeReporte(services(), 3, &data, false, 0, QStringLiteral("jefe@taller.mx"),
                                            QStringLiteral("Unidades"),
                                            QStringLiteral("Adjunto el catálogo")));
    ASSERT_EQ(ui.openedUrls().size(), 1);
    // FullyDecoded turns escaped characters back, so the address and file name can be matched as
    // plain text.
    const QString url = ui.openedUrls()[0].toString(QUrl::FullyDecoded);
    EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:jefe@taller.mx"))) << url.toStdString();
    // The URL names the report's PDF by the base name of kind 3's file.
    EXPECT_TRUE(url.contains(QStringLiteral("QZHCUnid"))) << url.toStdString();
}

// A mailed report is written to the user's own mail folder (0700), readable by the user alone, and stays
// there a week for the message that names it; older ones go when the next report is mailed.
TEST_F(ReportPrintTest, MailedReportsStayPrivateForAWeek)
{
    const QString folder = clsReporte::carpetaCorreo(state.folders);
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTime();
    // Two earlier PDFs are dated 9 and 2 days back by modification time; the test expects the one
    // older than a week to be removed and the recent one to stay.
    for (const auto& [name, age] : {std::pair{"viejo.pdf", 9}, std::pair{"reciente.pdf", 2}}) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(now.addDays(-age), QFileDevice::FileModificationTime));
    }
    const RecordSet data = everyField();
    ASSERT_TRUE(modReportes::ImprimeReporte(services(), 3, &data, false, 0, QStringLiteral("jefe@taller.mx"),
                                            QStringLiteral("Unidades"), QString()));
    // Sorted by name, the new report, whose name starts with Q, comes before reciente.pdf.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("reciente.pdf")));
    const QString mailed =
        QDir(folder).filePath(files.first().startsWith(u'Q') ? files.first() : files.last());
    EXPECT_EQ(ui.openedUrls().size(), 1);
    // Group and other read and write bits must be clear on the file. The folder must also lack
    // group and other execute bits, so no one else can list or enter it.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(mailed).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(folder).permissions() & (others | QFileDevice::ExeGroup | QFileDevice::ExeOther), 0);
}

} // namespace
