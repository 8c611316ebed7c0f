#include "ReportPreviewDialog.h"

#include "MessageCatalog.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int Section = 25;
} // namespace

ReportPreviewDialog::ReportPreviewDialog(Ui& ui, const MessageCatalog& catalog, const QString& title,
                                         const QString& isoKey, QPrinter& printer, Paint paint,
                                         SavePdf savePdf, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_catalog(catalog), m_printer(printer), m_paint(std::move(paint)),
      m_savePdf(std::move(savePdf)), m_appliedIso(isoKey), m_preview(new QPrintPreviewWidget(&printer, this)),
      m_iso(new QLineEdit(isoKey, this)),
      m_applyIso(new QPushButton(catalog.text(Module, Section, 2522), this)),
      m_print(new QPushButton(catalog.text(Module, Section, 2523), this)),
      m_pdf(new QPushButton(catalog.text(Module, Section, 2524), this))
{
    setWindowTitle(catalog.text(Module, Section, 2520) + QStringLiteral(" - ") + title);
    auto* zoomIn = new QPushButton(QStringLiteral("+"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("−"), this);
    auto* close = new QPushButton(catalog.text(Module, Section, 2525), this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(catalog.text(Module, Section, 2521), this));
    bar->addWidget(m_iso, 1);
    bar->addWidget(m_applyIso);
    bar->addStretch();
    bar->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 700);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { m_paint(*p); });
    connect(zoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(m_applyIso, &QPushButton::clicked, this, &ReportPreviewDialog::applyIsoKey);
    connect(m_iso, &QLineEdit::returnPressed, this, &ReportPreviewDialog::applyIsoKey);
    connect(m_print, &QPushButton::clicked, this, &ReportPreviewDialog::printPages);
    connect(m_pdf, &QPushButton::clicked, this, &ReportPreviewDialog::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_preview->updatePreview();
}

QString ReportPreviewDialog::isoKey() const
{
    return m_appliedIso;
}

void ReportPreviewDialog::applyIsoKey()
{
    const QString key = m_iso->text().trimmed();
    if (key == m_appliedIso) return;
    m_appliedIso = key;
    emit isoKeyChanged(key);
    m_preview->updatePreview();
}

bool ReportPreviewDialog::printPages()
{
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
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    m_savePdf(path);
    return true;
}
