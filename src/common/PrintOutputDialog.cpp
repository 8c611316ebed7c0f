/*
 * Builds the output choice (preview, printer or PDF file) from catalog captions and keeps the path
 * field, browse button and OK button in step with it. Every toggle of a radio button and every
 * edit of the path runs updateState, which enables the path only for PDF, the browse button only
 * when a browse function was given, and OK only while isComplete holds. setChoice primes the
 * buttons before the dialog runs and choice() reads them back afterwards. browseForFile hands the
 * current text to the caller's function and leaves the field alone on an empty answer.
 */
#include "PrintOutputDialog.h"

#include "MessageCatalog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int Module = MessageCatalog::ApplicationModule;
constexpr int Section = 20;
} // namespace

PrintOutputDialog::PrintOutputDialog(const MessageCatalog& catalog, const QString& title, Browse browse,
                                     QWidget* parent)
    : QDialog(parent), m_browse(std::move(browse)),
      m_preview(new QRadioButton(catalog.text(Module, Section, 2059), this)),
      m_printer(new QRadioButton(catalog.text(Module, Section, 2060), this)),
      m_pdf(new QRadioButton(catalog.text(Module, Section, 2061), this)), m_path(new QLineEdit(this)),
      m_browseButton(new QPushButton(catalog.text(Module, Section, 2062), this))
{
    setWindowTitle(title.isEmpty() ? catalog.text(Module, Section, 2058) : title);
    // Preview starts checked so the group always has one target, and OK starts enabled.
    m_preview->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(catalog.text(Module, Section, 2050));
    buttons->button(QDialogButtonBox::Cancel)->setText(catalog.text(Module, Section, 2051));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Switching buttons fires toggled on both the one unchecked and the one checked; updateState
    // only recomputes enable states, so running it twice is harmless.
    for (QRadioButton* b : {m_preview, m_printer, m_pdf})
        connect(b, &QRadioButton::toggled, this, &PrintOutputDialog::updateState);
    connect(m_path, &QLineEdit::textChanged, this, &PrintOutputDialog::updateState);
    connect(m_browseButton, &QPushButton::clicked, this, &PrintOutputDialog::browseForFile);

    auto* pathRow = new QHBoxLayout;
    pathRow->addSpacing(24);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    layout->addWidget(m_printer);
    layout->addWidget(m_pdf);
    layout->addLayout(pathRow);
    layout->addWidget(buttons);
    // Run once after building so the initial states match preview being checked: path and browse
    // disabled, OK enabled.
    updateState();
}

PrintChoice PrintOutputDialog::choice() const
{
    PrintChoice c;
    if (m_preview->isChecked()) c.target = PrintTarget::Preview;
    if (m_printer->isChecked()) c.target = PrintTarget::Printer;
    if (m_pdf->isChecked()) {
        c.target = PrintTarget::PdfFile;
        // With PDF chosen, " informe " becomes "informe.pdf" and "informe.txt" keeps its suffix;
        // an empty path stays empty, and isComplete keeps OK disabled then.
        c.pdfPath = m_path->text().trimmed();
        if (!c.pdfPath.isEmpty() && QFileInfo(c.pdfPath).suffix().isEmpty())
            c.pdfPath += QStringLiteral(".pdf");
    }
    return c;
}

void PrintOutputDialog::setChoice(const PrintChoice& choice)
{
    // Radio buttons are exclusive: checking one unchecks the others (unchecking is refused).
    QRadioButton* target = m_preview;
    if (choice.target == PrintTarget::Printer) target = m_printer;
    if (choice.target == PrintTarget::PdfFile) target = m_pdf;
    target->setChecked(true);
    m_path->setText(choice.pdfPath);
    updateState();
}

bool PrintOutputDialog::isComplete() const
{
    // Preview and printer pass whatever the path holds; PDF needs a path with at least one
    // non-space character.
    return !m_pdf->isChecked() || !m_path->text().trimmed().isEmpty();
}

void PrintOutputDialog::updateState()
{
    m_path->setEnabled(m_pdf->isChecked());
    // A default-constructed Browse compares equal to nullptr, so the button stays disabled and
    // browseForFile returns early.
    m_browseButton->setEnabled(m_pdf->isChecked() && m_browse != nullptr);
    m_ok->setEnabled(isComplete());
}

void PrintOutputDialog::browseForFile()
{
    if (!m_browse) return;
    const QString path = m_browse(m_path->text());
    if (!path.isEmpty()) m_path->setText(path);
}
