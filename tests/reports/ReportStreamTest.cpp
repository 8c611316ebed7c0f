// Reports laid out page by page: a page laid out alone (what the preview draws) reads exactly as that page
// of the whole report, the page count agrees with what is printed, and the preview turns its pages.
#include "ReportPreviewDialog.h"
#include "ReportPrintFixture.h"
#include "clsReporte.h"

#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The tool list, `rows` tools with descriptions long enough to wrap now and then.
RecordSet tools(int rows)
{
    // Each row's key is "HT-" plus the row number padded to four digits, so row 7 gives "HT-0007".
    // Rows where r % 7 == 3 (3, 10, 17, …) get the long description that wraps. The others get
    // "Llave española N mm" with N = 6 + r % 20, so row 25 reads "11 mm". Every location overflows
    // its 50-wide column, and SERIE is true on every tenth row (0, 10, 20, …).
    RecordSet set({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 20},
                   {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                   {QStringLiteral("UNIDAD"), ColumnType::Text, 50},
                   {QStringLiteral("CLASIFICACION"), ColumnType::Text, 50},
                   {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50},
                   {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
    for (int r = 0; r < rows; ++r)
        set.appendRow({Value(QStringLiteral("HT-%1").arg(r, 4, 10, QLatin1Char('0'))),
                       Value(r % 7 == 3 ? QStringLiteral("Juego de dados hexagonales de impacto con matraca, "
                                                         "extensiones y estuche metálico, pieza %1")
                                              .arg(r)
                                        : QStringLiteral("Llave española %1 mm").arg(6 + r % 20)),
                       Value(QStringLiteral("Pieza")), Value(QStringLiteral("Herramienta manual")),
                       Value(QStringLiteral("Anaquel %1 con un nombre que no cabe en su columna").arg(r % 9)),
                       Value(r % 10 == 0)});
    return set;
}

class ReportStreamTest : public ReportPrintFixture
{
protected:
    // Each call builds a fresh report with the same file, table, parameter and formula. This lets
    // the whole-report run and the page-by-page run be compared without sharing any layout state.
    std::unique_ptr<clsReporte> report(int rows)
    {
        auto r = std::make_unique<clsReporte>(ui, catalog);
        r->AsignaArchivo(QStringLiteral("QZHCherr.rpt"));
        r->AgregaTabla(tools(rows), QStringLiteral("dao"));
        r->AsignaParametro(QStringLiteral("NombreCompañia"), Value(QStringLiteral("Herramientas del Norte")));
        // The footer formula reads TotalPageCount, so a page drawn alone can only match the whole
        // report if it is given the total. That is why pintaPagina takes it.
        r->AsignaFormula(QStringLiteral("Paginas_N_de_N"),
                         QStringLiteral("'Página ' + totext(PageNumber, 0) + ' de ' + "
                                        "totext(TotalPageCount, 0)"));
        // With preview off, Ejecuta writes straight to the destination set below and opens no
        // dialog.
        r->AsignaVistaPrevia(false);
        return r;
    }
};

TEST_F(ReportStreamTest, APageLaidOutAloneReadsAsThatPageOfTheWholeReport)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Zero and one row cover the empty and single-page layouts; 260 rows give several pages.
    for (const int rows : {0, 1, 40, 260}) {
        SCOPED_TRACE(rows);
        auto whole = report(rows);
        const QString path = pdfPath(QStringLiteral("whole-%1").arg(rows));
        whole->AsignaDestino(clsReporte::DestinoPdf);
        whole->AsignaArchivoSalida(path);
        ASSERT_TRUE(whole->Ejecuta());
        // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty piece
        // after the last one. This leaves one string per printed page.
        const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(whole->paginas(), pages.size());

        // A second, untouched report, so that the single-page layout cannot reuse anything the
        // whole run computed.
        auto alone = report(rows);
        // Checks the first, middle and last page. With 7 pages the middle is (7 + 1) / 2 = 4; with
        // one page all three are page 1.
        for (const int page : {1, int(pages.size() + 1) / 2, int(pages.size())}) {
            const QString single = pdfPath(QStringLiteral("page-%1-%2").arg(rows).arg(page));
            {
                QPdfWriter writer(single);
                writer.setResolution(600);
                // The page count is taken on the same writer, and so the same page size and
                // resolution, as the painting.
                EXPECT_EQ(alone->cuentaPaginas(writer), pages.size());
                QPainter painter(&writer);
                alone->pintaPagina(page, int(pages.size()), writer, painter);
            }
            // The single page's own trailing form feed is removed so it compares with the split
            // slice.
            EXPECT_EQ(pdfText(single).remove(u'\f').toStdString(), pages[page - 1].toStdString())
                << "page " << page;
        }
    }
}

TEST_F(ReportStreamTest, ThePreviewShowsOnePageAtATimeAndTurnsToAnyOther)
{
    auto r = report(260);
    r->AsignaVistaPrevia(true);
    // The print choice is answered with Preview, so Ejecuta opens the preview dialog. The lambda
    // below stands in for the user while that dialog runs.
    ui.answerPrint({PrintTarget::Preview, {}});
    ui.answerExecAs<ReportPreviewDialog>([&](ReportPreviewDialog& preview) {
        ReportPageView* view = preview.preview();
        EXPECT_GT(preview.pageCount(), 3);
        EXPECT_EQ(view->page(), 1);
        const QImage first = view->picture();
        EXPECT_FALSE(first.isNull());
        view->setPage(preview.pageCount());
        EXPECT_EQ(view->page(), preview.pageCount());
        // The last page must render differently from the first, otherwise turning pages would show
        // nothing new.
        EXPECT_NE(view->picture(), first);
        view->setPage(preview.pageCount() + 5); // beyond the end: stays on the last page
        EXPECT_EQ(view->page(), preview.pageCount());
        view->setPage(1);
        // Back on page 1 the picture is identical to the first one, so rendering a page is
        // repeatable.
        EXPECT_EQ(view->picture(), first);
        const QSize normal = view->picture().size();
        view->setZoom(view->zoom() * 2);
        // Doubling the zoom doubles the rendered width exactly.
        EXPECT_EQ(view->picture().size().width(), normal.width() * 2);
        // Accepting the preview lets Ejecuta finish and report success.
        return QDialog::Accepted;
    });
    EXPECT_TRUE(r->Ejecuta());
}

} // namespace
