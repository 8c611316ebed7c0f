// ReportRenderBench [ROWS…]: the tool catalogue (report 1) of ROWS tools (2 000, 20 000 and 80 000 by
// default) to a PDF file, layout and painting included, and the preview's first page on screen. For each
// size it prints the median of five runs, TIME report_list_<rows>_pdf and TIME
// report_list_<rows>_preview_first_page, and the memory the PDF run took at its peak above what the
// process held before it (resident; the kernel's peak is reset before each run), with the pages written.
// Goals: 2 000 rows under 2 s; 20 000 rows within 0.8 s and 60 MB; the preview's first page within
// 200 ms at any size; memory flat in the number of pages.
#include "BenchTiming.h"
#include "MessageCatalog.h"
#include "RecordSet.h"
#include "ReportPageView.h"
#include "SampleUi.h"
#include "clsReporte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

RecordSet tools(int rows)
{
    RecordSet set({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                   {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
                   {QStringLiteral("CLASIFICACION"), ColumnType::Text, 100},
                   {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50},
                   {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
    set.reserve(rows);
    for (int r = 0; r < rows; ++r)
        set.appendRow(
            {Value(QStringLiteral("HT-%1").arg(r, 5, 10, QLatin1Char('0'))),
             Value(QStringLiteral("Llave combinada de %1 mm, acero al cromo vanadio").arg(6 + r % 27)),
             Value(QStringLiteral("Pieza")), Value(QStringLiteral("Herramienta manual")),
             Value(QStringLiteral("Anaquel %1-%2").arg(QChar(u'A' + r % 8)).arg(r % 40)),
             Value(r % 10 == 0)});
    return set;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Sets the peak resident size back to the present one.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

std::unique_ptr<clsReporte> report(Ui& ui, const MessageCatalog& catalog, const RecordSet& rows)
{
    auto r = std::make_unique<clsReporte>(ui, catalog);
    r->AsignaArchivo(QStringLiteral("QZHCherr.rpt"));
    r->AgregaTabla(rows, QStringLiteral("dao"));
    r->AsignaParametro(QStringLiteral("NombreCompañia"), Value(QStringLiteral("Herramientas del Norte")));
    r->AsignaFormula(
        QStringLiteral("Paginas_N_de_N"),
        QStringLiteral("'Página ' + totext(PageNumber, 0) + ' de ' + totext(TotalPageCount, 0)"));
    return r;
}

using BenchTiming::median;

void measure(int rows, const MessageCatalog& catalog, const QTemporaryDir& dir)
{
    SampleUi ui;
    std::vector<double> pdf, preview;
    double peakMb = 0;
    int pages = 0;
    // The rows are the caller's, as a screen's record set is: the report gets its own copy once.
    const RecordSet data = tools(rows);
    for (int run = 0; run < 5; ++run) {
        const QString path = dir.filePath(QStringLiteral("lista%1.pdf").arg(run));
        ui.setPdf(path);
        const double before = statusMb("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        auto r = report(ui, catalog, data);
        r->AsignaVistaPrevia(false);
        r->AsignaDestino(clsReporte::DestinoPdf);
        r->AsignaArchivoSalida(path);
        r->Ejecuta();
        pdf.push_back(double(timer.nsecsElapsed()) / 1e6);
        peakMb = std::max(peakMb, statusMb("VmHWM:") - before);
        pages = r->paginas();
        QFile::remove(path);

        // The preview: its pages counted and the first one drawn, as the preview window opens.
        timer.restart();
        auto shown = report(ui, catalog, data);
        shown->cargaDiseno();
        QPrinter printer(QPrinter::HighResolution);
        ReportPageView view(printer, [&](int number, QPainter& painter) {
            shown->pintaPagina(number, pages, printer, painter);
        });
        view.setPageCount(shown->cuentaPaginas(printer));
        preview.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("rows %d, pages %d, PDF peak %.1f MB above the start, process peak %.0f MB\n", rows, pages,
                peakMb, statusMb("VmHWM:"));
    std::printf("TIME report_list_%d_pdf %.1f\n", rows, median(pdf));
    std::printf("TIME report_list_%d_preview_first_page %.1f\n", rows, median(preview));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, QByteArray(argv[i]).toInt()));
    if (sizes.empty()) sizes = {2000, 20000, 80000};
    const MessageCatalog catalog = MessageCatalog::builtIn();
    QTemporaryDir dir;
    for (int rows : sizes)
        measure(rows, catalog, dir);
    return 0;
}
