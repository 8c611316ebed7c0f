// report-samples DIR: prints every report kind to DIR/NN-name.pdf from a small crib generated with the
// library's own services (bench/generator), the way the screens will call the report subsystem: the same
// services give the record sets, the same named values and formulas go with them. Used by
// scripts/report-samples.sh, which then turns the PDF files into PNG pages.
#include "AppState.h"
#include "GeneradorCrib.h"
#include "MessageCatalog.h"
#include "SampleUi.h"
#include "SchemaMigrator.h"
#include "clsSrvCatalogos.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvEmpleados.h"
#include "clsSrvExistencias.h"
#include "clsSrvHerramientas.h"
#include "clsSrvHistoria.h"
#include "clsSrvImagenes.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"
#include "modReportes.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The built-in catalog (it holds the document and return status texts the reports print).
MessageCatalog catalogWithStatuses()
{
    // main builds both status formulas from this same catalog and hands it to the report services,
    // so the status texts a report prints and the formulas it receives come from one catalog.
    return MessageCatalog::builtIn();
}

// Paints a rounded rectangle of `colour` with `letters` centred in white on a white image, then
// returns the image encoded as PNG; for 240 × 120 the rectangle spans 232 × 112 from (4, 4) with
// 12-pixel corners and the letters are 60 pixels high.
QByteArray picture(const QColor& colour, const QString& letters, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    // The 4-pixel inset on each side leaves a white margin around the coloured shape.
    p.drawRoundedRect(QRectF(4, 4, width - 8, height - 8), 12, 12);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(height / 2);
    p.setFont(font);
    // The text is centred on the whole image, not on the rectangle; both share one centre because
    // the inset is the same on every side.
    p.drawText(image.rect(), Qt::AlignCenter, letters);
    // The painter is ended before the image is encoded, so every drawing step is finished before
    // the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes go into `bytes` through the buffer; callers store them as the logo or write
    // them to a file.
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds what every report print needs: the report services, the UI that answers the print dialog,
// the output folder and a count of reports that threw.
struct Sampler
{
    ReportServices services;
    SampleUi& ui;
    QString dir;
    int failures = 0;

    // `params` is empty unless the report needs named values, which are passed in the order the
    // report kind expects.
    void print(const QString& name, int kind, const RecordSet& data, const QList<Value>& params = {})
    {
        const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        // This must come before the print call, because SampleUi answers the print choice with the
        // last path it was given.
        ui.setPdf(path);
        try {
            modReportes::ImprimeReporte(services, kind, &data, false, 0, {}, {}, {}, params);
            // This line prints only when the report returned without throwing, so it lists just
            // the reports that were written.
            std::printf("%-28s kind %2d  %4d rows\n", qPrintable(name), kind, data.recordCount());
        } catch (const std::exception& e) {
            // The error is counted and not rethrown, so the remaining reports still print and
            // main's exit status becomes 1.
            ++failures;
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        }
    }
};

// Reads column `name` of row `row`, or an empty Value when the column is missing or the row is
// past the end. Lookups on an empty record set, such as row 0 of a tool that was not found,
// therefore give an empty value.
Value field(const RecordSet& set, int row, const char* name)
{
    const int column = set.fieldIndex(QString::fromLatin1(name));
    return column < 0 || row >= set.recordCount() ? Value() : set.valueAt(row, column);
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the tool runs without a display; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every QLocale made afterwards defaults to Spanish (Mexico), so texts formatted through the
    // locale follow it in every report.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); // as the program does
    // A missing argument exits with 2, apart from the 1 that reports failed printing.
    if (argc < 2) {
        std::fprintf(stderr, "usage: report-samples DIR\n");
        return 2;
    }
    // The folder is made absolute, so the file paths built from it do not depend on the working
    // directory.
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(dir);
    // The databases and the scratch picture live in this temporary directory, which is removed
    // when `work` goes out of scope at the end of main.
    QTemporaryDir work;

    ConnectionInfo info;
    info.dataSource = QDir(work.path()).filePath(QStringLiteral("demo.db"));
    auto db = Database::open(info);
    // Each database gets its schema ("main" or "images") before any service uses it.
    SchemaMigrator::upgrade(*db, QStringLiteral("main"));
    ConnectionInfo imagesInfo;
    imagesInfo.dataSource = QDir(work.path()).filePath(QStringLiteral("demo.img"));
    auto images = Database::open(imagesInfo);
    SchemaMigrator::upgrade(*images, QStringLiteral("images"));

    OpcionesGenerador options;
    options.herramientas = 60;
    options.empleados = 12;
    options.lineasMovimiento = 260;
    options.lineasResguardo = 90;
    options.dias = 90;
    options.inicio = QDate(2024, 1, 8);
    // The generator fills the main database with the crib described by `options`; the summary
    // counts are printed as a check.
    const ResumenGenerador resumen = GeneradorCrib::genera(*db, options);
    std::printf("demo crib: %lld tools, %lld employees, %lld custody documents, %lld returns\n",
                resumen.herramientas, resumen.empleados, resumen.documentosResguardo, resumen.devoluciones);

    clsSrvConfiguracion config(*db);
    config.GuardaLogo(picture(QColor(0x1f, 0x5f, 0x9f), QStringLiteral("HN"), 240, 120),
                      QStringLiteral("png"));
    // Kinds 11, 18 and 19 each get an ISO key; kind 11, for example, stores ClaveISO_11 as
    // "FO-ALM-11 Rev. 2".
    for (int kind : {11, 18, 19})
        config.Escribe(SeccionConfig::General, QStringLiteral("ClaveISO_%1").arg(kind),
                       QStringLiteral("FO-ALM-%1 Rev. 2").arg(kind, 2, 10, QLatin1Char('0')));

    clsSrvImagenes imagenes(*images);
    const QString picturePath = QDir(work.path()).filePath(QStringLiteral("llave.png"));
    // Three pictures pass through the same file path: each one is written, closed, then read by
    // AgregaImagen before the next overwrites it. The letters are the first two characters in
    // upper case, so "Llave Stillson" gives "LL". A `uso` of 1 gets a 320-pixel width, the others
    // 160.
    for (const auto& [name, colour, uso] : {std::tuple{"Llave Stillson", QColor(Qt::darkRed), 2},
                                            std::tuple{"Taladro percutor", QColor(Qt::darkGreen), 2},
                                            std::tuple{"Banner del almacén", QColor(Qt::darkBlue), 1}}) {
        QFile file(picturePath);
        file.open(QIODevice::WriteOnly);
        file.write(picture(colour, QString::fromUtf8(name).left(2).toUpper(), uso == 1 ? 320 : 160, 120));
        // Closing flushes the bytes to disk before AgregaImagen reads the path.
        file.close();
        imagenes.AgregaImagen(picturePath, QString::fromUtf8(name), uso);
    }

    AppState state;
    state.folders = AppFolders::under(work.path());
    state.version = QStringLiteral("1.0");
    state.company.Nombre = QStringLiteral("Herramientas y Montajes del Norte, S.A. de C.V.");
    state.company.Departamento = QStringLiteral("Almacén general de herramientas");
    const MessageCatalog catalog = catalogWithStatuses();
    SampleUi ui;
    // The same SampleUi goes into the services and into the Sampler, so setPdf reaches the object
    // the report asks for its output.
    Sampler s{ReportServices{state, *db, catalog, ui, images.get()}, ui, dir};

    clsSrvHerramientas herramientas(*db);
    clsSrvCatalogos catalogos(*db);
    clsSrvEmpleados empleados(*db);
    clsSrvMovimientos movimientos(*db);
    clsSrvExistencias existencias(*db);
    clsSrvResguardos resguardos(*db);
    clsSrvHistoria historia(*db);
    // Both formulas are built once and passed as named values to several reports below.
    const QString estatus = modReportes::FormulaEstatusDocumento(catalog);
    const QString estados = modReportes::FormulaEstadoDevolucion(catalog);

    const RecordSet tools = herramientas.ObtenHerramientas(QString());
    // Two packages of tools, as the auxiliary catalogues screen makes them.
    for (const auto& [name, first, count] :
         {std::tuple{"Caja de mecánica básica", 0, 4}, std::tuple{"Kit de electricista", 10, 3}}) {
        RecordSet registro({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}});
        registro.appendRow({Value(QString::fromUtf8(name))});
        // AgregaCatalogo returns the new package's id, which each tool link below uses.
        const qint64 paquete = catalogos.AgregaCatalogo(3, registro);
        // The first package links tools 0 to 3 and the second tools 10 to 12, cut short if there
        // are fewer tools; quantities are 1 + t % 3, so tools 10, 11 and 12 get 2, 3 and 1.
        for (int t = first; t < first + count && t < tools.recordCount(); ++t)
            catalogos.GuardaHerramientaPaquete(paquete, field(tools, t, "ID_HERRAMIENTA").toInt64(),
                                               Decimal4::fromInt(1 + t % 3));
    }
    const RecordSet staff = empleados.ObtenEmpleados(QString());
    s.print(QStringLiteral("01-herramientas"), 1, tools);
    s.print(QStringLiteral("02-empleados"), 2, staff);
    s.print(QStringLiteral("03-unidades"), 3, catalogos.ObtenCatalogo(1));
    s.print(QStringLiteral("04-clasificaciones"), 4, catalogos.ObtenCatalogo(2));
    s.print(QStringLiteral("05-imagenes"), 5, imagenes.ObtenImagenesReporte());
    s.print(QStringLiteral("06-paquetes"), 6, catalogos.ObtenPaquetesReporte());
    const RecordSet entradas = movimientos.ObtenMovimientos(QString(), 1);
    s.print(QStringLiteral("07-entradas"), 7, entradas);
    s.print(QStringLiteral("08-salidas"), 8, movimientos.ObtenMovimientos(QString(), 2));
    // `general` is kept because a tool with units in custody is chosen from it below.
    const RecordSet general = existencias.ObtenExistencias(QString()).existencias;
    s.print(QStringLiteral("09-existencias"), 9, general);
    s.print(QStringLiteral("10-existencias-empleado"), 10,
            existencias.ObtenExistenciasEmpleado(QString()).existencias);
    const RecordSet custodia = resguardos.ObtenListaResguardos(1, QString());
    const RecordSet devoluciones = resguardos.ObtenListaResguardos(2, QString());
    s.print(QStringLiteral("11-resguardos"), 11, custodia, {Value(estatus)});

    // Only the first employee with at least four history lines is printed; if none has four, no
    // employee history file is written.
    for (int e = 0; e < staff.recordCount(); ++e) {
        const RecordSet lines = historia.ObtenHistoriaEmpleado(field(staff, e, "ID_EMPLEADO").toInt64());
        if (lines.recordCount() < 4) continue;
        // The leading 1 and the 2 given to the tool history below tell report 12 which history it
        // shows; the status formula goes last.
        s.print(QStringLiteral("12-historial-empleado"), 12, lines,
                {qint64(1), field(staff, e, "NOMBRE"), field(staff, e, "DEPARTAMENTO"),
                 field(staff, e, "TELEFONO_DIRECTO"), field(staff, e, "EXTENCION"),
                 field(staff, e, "CORREO_ELECTRONICO"), Value(estatus)});
        break;
    }
    // Looks for the first tool whose stock in custody is above zero; the loop stops as soon as one
    // is found.
    int withCustody = -1;
    for (int t = 0; t < general.recordCount() && withCustody < 0; ++t)
        if (field(general, t, "EXISTENCIAS_RESGUARDO").toDecimal() > Decimal4()) withCustody = t;
    // Reports 12, 15 and 16 for a tool are printed only when such a tool exists.
    if (withCustody >= 0) {
        const qint64 id = field(general, withCustody, "ID_HERRAMIENTA").toInt64();
        s.print(QStringLiteral("12-historial-herramienta"), 12, historia.ObtenHistoriaHerramienta(id),
                {qint64(2), field(general, withCustody, "CLAVE_HERRAMIENTA"),
                 field(general, withCustody, "DESCRIPCION"), field(general, withCustody, "UNIDAD"),
                 Value(estatus)});
        s.print(QStringLiteral("15-resguardos-herramienta"), 15, resguardos.ObtenResguardosHerramienta(id),
                {field(general, withCustody, "CLAVE_HERRAMIENTA"), field(general, withCustody, "DESCRIPCION"),
                 field(general, withCustody, "UNIDAD")});
        const RecordSet tool = herramientas.ObtenHerramienta(id);
        s.print(QStringLiteral("16-kardex"), 16, movimientos.ObtenKardexHerramienta(id),
                {field(general, withCustody, "CLAVE_HERRAMIENTA"), field(general, withCustody, "DESCRIPCION"),
                 field(general, withCustody, "UNIDAD"), field(tool, 0, "CLASIFICACION"),
                 Value(field(general, withCustody, "EXISTENCIAS_TOTALES").toDecimal().toPlainString())});
    }
    if (entradas.recordCount() > 1) {
        const int row = 1; // the first is the whole initial inventory
        const qint64 id = field(entradas, row, "ID_MASTERMOVIMIENTO").toInt64();
        // The date is formatted as dd/MM/yyyy and the movement id as text before they are passed.
        s.print(QStringLiteral("13-movimiento"), 13, movimientos.ObtenDetalleMovimiento(id, 1),
                {field(entradas, row, "DESCRIPCION"), field(entradas, row, "REFERENCIA"),
                 Value(field(entradas, row, "FECHA").toDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 Value(QString::number(id))});
    }
    // The newest custody document, the last row of the list, is the one printed in detail and as a
    // receipt.
    if (custodia.recordCount() > 0) {
        const int row = custodia.recordCount() - 1;
        const qint64 doc = field(custodia, row, "DOCUMENTO").toInt64();
        s.print(QStringLiteral("14-documento-resguardo"), 14, resguardos.ObtenDetalleDocumento(doc, 1),
                {Value(QString::number(doc)), Value(QStringLiteral("Vigente")),
                 Value(field(custodia, row, "FECHA").toDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 field(custodia, row, "EMPLEADO"), field(custodia, row, "REFERENCIA"),
                 field(custodia, row, "CORREO_ELECTRONICO"), Value(estados)});
        // The fields are positional; the 1 here and the 2 in the return receipt below pick the
        // receipt kind.
        modReportes::DatosRecibo recibo{
            doc,
            1,
            field(custodia, row, "FECHA").toDate(),
            field(custodia, row, "EMPLEADO").toString(),
            field(custodia, row, "REFERENCIA").toString(),
            QStringLiteral("Se entregan para el mantenimiento de la línea 3; devolver al terminar el turno."),
            field(custodia, row, "CORREO_ELECTRONICO").toString(),
            QStringLiteral("Jorge Salas")};
        // Receipts go straight to ImprimeRecibo rather than through Sampler::print, so the PDF
        // path is set here and the failure count does not include them.
        ui.setPdf(QDir(dir).filePath(QStringLiteral("18-recibo-resguardo.pdf")));
        modReportes::ImprimeRecibo(s.services, recibo);
        std::printf("%-28s kind 18\n", "18-recibo-resguardo");
    }
    // Four empty values come before the status formula, which report 17 takes as its fifth named
    // value.
    s.print(QStringLiteral("17-devoluciones"), 17, devoluciones, {{}, {}, {}, {}, Value(estatus)});
    if (devoluciones.recordCount() > 0) {
        const int row = devoluciones.recordCount() - 1;
        modReportes::DatosRecibo recibo{field(devoluciones, row, "DOCUMENTO").toInt64(),
                                        2,
                                        field(devoluciones, row, "FECHA").toDate(),
                                        field(devoluciones, row, "EMPLEADO").toString(),
                                        QString(),
                                        QString(),
                                        field(devoluciones, row, "CORREO_ELECTRONICO").toString(),
                                        QStringLiteral("Jorge Salas")};
        ui.setPdf(QDir(dir).filePath(QStringLiteral("19-recibo-devolucion.pdf")));
        modReportes::ImprimeRecibo(s.services, recibo);
        std::printf("%-28s kind 19\n", "19-recibo-devolucion");
    }
    if (ui.messages() > 0) std::fprintf(stderr, "%d messages were shown (see above)\n", ui.messages());
    // The exit status is 0 only when no report threw and no message box was shown, so any message
    // SampleUi counted fails the run.
    return s.failures == 0 && ui.messages() == 0 ? 0 : 1;
}
