/*
 * Builds a preview dialog around a ReportPageView and connects its buttons and keys to page
 * turning, zoom, ISO-key changes, printing and PDF export. The view draws each page through
 * Pages.paint, using the stored printer as its layout device, and Pages.count sets how many pages
 * exist. refreshPages asks for the count again when the ISO key changes. Printing and saving ask
 * the Ui port for a target and call the Paint or SavePdf callback only when the user confirms.
 */
#include "ReportPreviewDialog.h"

#include "MessageCatalog.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int Module = MessageCatalog::ApplicationModule;
// Messages of this dialog are looked up in this section; the PDF file prompt uses section 20
// instead.
constexpr int Section = 25;
} // namespace

ReportPreviewDialog::ReportPreviewDialog(Ui& ui, const MessageCatalog& catalog, const QString& title,
                                         const QString& isoKey, QPrinter& printer, Paint paint, Pages pages,
                                         SavePdf savePdf, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_catalog(catalog), m_printer(printer), m_paint(std::move(paint)),
      m_pages(std::move(pages)), m_savePdf(std::move(savePdf)), m_appliedIso(isoKey),
      m_preview(new ReportPageView(
          printer,
          [this](int number, QPainter& painter) {
              // The view calls this only from refresh(), which first runs from refreshPages at the
              // end of the constructor, after m_preview is set. The current page count is passed
              // on for text that depends on the page count.
              m_pages.paint(number, m_preview->pageCount(), m_printer, painter);
          },
          this)),
      m_pageLabel(new QLabel(this)), m_iso(new QLineEdit(isoKey, this)),
      m_applyIso(new QPushButton(catalog.text(Module, Section, 2522), this)),
      m_print(new QPushButton(catalog.text(Module, Section, 2523), this)),
      m_pdf(new QPushButton(catalog.text(Module, Section, 2524), this))
{
    setWindowTitle(catalog.text(Module, Section, 2520) + QStringLiteral(" - ") + title);
    auto* zoomIn = new QPushButton(QStringLiteral("+"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("−"), this);
    auto* close = new QPushButton(catalog.text(Module, Section, 2525), this);

    auto* first = new QPushButton(QStringLiteral("|◀"), this);
    auto* previous = new QPushButton(QStringLiteral("◀"), this);
    auto* next = new QPushButton(QStringLiteral("▶"), this);
    auto* last = new QPushButton(QStringLiteral("▶|"), this);
    // Narrows the symbol buttons to their text width plus 24 pixels.
    for (QPushButton* b : {zoomIn, zoomOut, first, previous, next, last})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    bar->addSpacing(16);
    bar->addWidget(first);
    bar->addWidget(previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(catalog.text(Module, Section, 2521), this));
    bar->addWidget(m_iso, 1);
    bar->addWidget(m_applyIso);
    bar->addStretch();
    bar->addWidget(close);

    auto* scroll = new QScrollArea(this);
    // The view sizes itself to its picture, so the scroll area scrolls at large zooms instead of
    // squeezing the page.
    scroll->setWidget(m_preview);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    resize(900, 700);

    // Relies on setPage clamping: Previous on the first page and Next on the last do nothing.
    const auto turn = [this](int delta) { m_preview->setPage(m_preview->page() + delta); };
    connect(first, &QPushButton::clicked, this, [this] { m_preview->setPage(1); });
    connect(previous, &QPushButton::clicked, this, [turn] { turn(-1); });
    connect(next, &QPushButton::clicked, this, [turn] { turn(1); });
    // With no pages, pageCount is 0 and setPage clamps it to 1.
    connect(last, &QPushButton::clicked, this, [this] { m_preview->setPage(m_preview->pageCount()); });
    // The shortcuts repeat the buttons, and with QShortcut's default window context they work
    // anywhere in the dialog.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageUp), [turn] { turn(-1); }},
        {QKeySequence(Qt::Key_PageDown), [turn] { turn(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_preview->setPage(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { m_preview->setPage(m_preview->pageCount()); }}};
    for (const auto& [key, action] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    connect(m_preview, &ReportPageView::pageChanged, this, &ReportPreviewDialog::showPageNumber);
    // Each step multiplies or divides the zoom by 1.25; from 96, four steps in give 234.375, and
    // the view keeps the zoom within 24..400.
    connect(zoomIn, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() * 1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { m_preview->setZoom(m_preview->zoom() / 1.25); });
    connect(m_applyIso, &QPushButton::clicked, this, &ReportPreviewDialog::applyIsoKey);
    connect(m_iso, &QLineEdit::returnPressed, this, &ReportPreviewDialog::applyIsoKey);
    connect(m_print, &QPushButton::clicked, this, &ReportPreviewDialog::printPages);
    connect(m_pdf, &QPushButton::clicked, this, &ReportPreviewDialog::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Counts the pages and draws the first page before the dialog is shown.
    refreshPages();
}

int ReportPreviewDialog::pageCount() const
{
    return m_preview->pageCount();
}

void ReportPreviewDialog::refreshPages()
{
    // Counts with the layout printer, the same one the preview paints with, so count and pages
    // agree.
    m_preview->setPageCount(m_pages.count(m_printer));
    // setPageCount emits no pageChanged, so the label is updated here.
    showPageNumber();
}

void ReportPreviewDialog::showPageNumber()
{
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_preview->page()).arg(m_preview->pageCount()));
}

QString ReportPreviewDialog::isoKey() const
{
    return m_appliedIso;
}

void ReportPreviewDialog::applyIsoKey()
{
    const QString key = m_iso->text().trimmed();
    // The key is compared after trimming, so adding blanks around the same key does nothing.
    if (key == m_appliedIso) return;
    m_appliedIso = key;
    // The signal goes out before the recount, so a directly connected receiver can change the
    // report's data before the pages are counted and drawn again.
    emit isoKeyChanged(key);
    refreshPages();
}

bool ReportPreviewDialog::printPages()
{
    // A separate high-resolution printer starts from a copy of the preview printer's page layout,
    // so choices made in the print dialog leave the printer used for measuring unchanged.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_printer.pageLayout());
    QPrintDialog dialog(&printer, this);
    if (m_ui.exec(dialog) != QDialog::Accepted) return false;
    m_paint(printer);
    return true;
}

bool ReportPreviewDialog::savePdf()
{
    FileDialogRequest request;
    request.title = m_catalog.text(Module, 20, 2064);
    request.filters = {{m_catalog.text(Module, 20, 2063), QStringLiteral("*.pdf")}};
    QString path = m_ui.chooseSaveFile(request);
    if (path.isEmpty()) return false;
    // The test ignores case, so "x.PDF" is kept and "x" becomes "x.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    m_savePdf(path);
    return true;
}
