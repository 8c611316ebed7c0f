// ReportRenderBench: how long a 2 000-row list (the tool catalogue, report 1) takes to render to a PDF
// file, layout and painting included. Prints the median of five runs as TIME report_list_2000_pdf and the
// pages written. The goal is under 2 s on the project's machine.
#include "MessageCatalog.h"
#include "RecordSet.h"
#include "SampleUi.h"
#include "clsReporte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = 2000;
    RecordSet tools({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                     {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                     {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
                     {QStringLiteral("CLASIFICACION"), ColumnType::Text, 100},
                     {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50},
                     {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
    tools.reserve(rows);
    for (int r = 0; r < rows; ++r)
        tools.appendRow(
            {Value(QStringLiteral("HT-%1").arg(r, 5, 10, QLatin1Char('0'))),
             Value(QStringLiteral("Llave combinada de %1 mm, acero al cromo vanadio").arg(6 + r % 27)),
             Value(QStringLiteral("Pieza")), Value(QStringLiteral("Herramienta manual")),
             Value(QStringLiteral("Anaquel %1-%2").arg(QChar(u'A' + r % 8)).arg(r % 40)),
             Value(r % 10 == 0)});

    const MessageCatalog catalog = MessageCatalog::builtIn();
    QTemporaryDir dir;
    SampleUi ui;
    std::vector<double> times;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        const QString path = dir.filePath(QStringLiteral("lista%1.pdf").arg(run));
        ui.setPdf(path);
        QElapsedTimer timer;
        timer.start();
        clsReporte report(ui, catalog);
        report.AsignaArchivo(QStringLiteral("QZHCherr.rpt"));
        report.AgregaTabla(tools, QStringLiteral("dao"));
        report.AsignaParametro(QStringLiteral("NombreCompañia"),
                               Value(QStringLiteral("Herramientas del Norte")));
        report.AsignaFormula(
            QStringLiteral("Paginas_N_de_N"),
            QStringLiteral("'Página ' + totext(PageNumber, 0) + ' de ' + totext(TotalPageCount, 0)"));
        report.Ejecuta();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        pages = report.paginas();
    }
    std::sort(times.begin(), times.end());
    std::printf("rows %d, pages %d, runs (ms):", rows, pages);
    for (double t : times)
        std::printf(" %.0f", t);
    std::printf("\nTIME report_list_2000_pdf %.1f\n", times[times.size() / 2]);
    return 0;
}
