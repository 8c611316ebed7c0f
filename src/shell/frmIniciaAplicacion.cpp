/*
 * Two-page company-data wizard built on a stacked widget. showPage sets the page and recomputes
 * which buttons are enabled and which is the default; back and forward step within the first and
 * last pages. finish writes each trimmed field that is not empty through the writer under the
 * error trap and accepts only when no write failed. Each edit of the name re-runs showPage on the
 * current page, so Finish is enabled exactly when the trimmed name is not empty.
 */
#include "frmIniciaAplicacion.h"

#include "MessageCatalog.h"
#include "modErrYMsg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int Section = 23;
// The settings section under which every company field is written.
const QString Empresa = QStringLiteral("EMPRESA");
} // namespace

frmIniciaAplicacion::frmIniciaAplicacion(modErrYMsg& messages, Writer write, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_write(std::move(write)), m_pages(new QStackedWidget(this)),
      m_name(new QLineEdit(this)), m_address(new QPlainTextEdit(this)), m_rfc(new QLineEdit(this)),
      m_phone(new QLineEdit(this)), m_department(new QLineEdit(this)),
      m_back(new QPushButton(messages.text(2327, Section), this)),
      m_forward(new QPushButton(messages.text(2328, Section), this)),
      m_cancel(new QPushButton(messages.text(2051, 20), this)),
      m_finish(new QPushButton(messages.text(2329, Section), this))
{
    setObjectName(QStringLiteral("frmIniciaAplicacion"));
    setWindowTitle(MessageCatalog::applicationTitle());

    auto* welcome = new QWidget(this);
    auto* welcomeLayout = new QVBoxLayout(welcome);
    auto* heading = new QLabel(messages.text(2319, Section), welcome);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    auto* intro = new QLabel(messages.text(2320, Section), welcome);
    intro->setWordWrap(true);
    welcomeLayout->addWidget(heading);
    welcomeLayout->addWidget(intro);
    welcomeLayout->addStretch(1);

    auto* company = new QWidget(this);
    auto* form = new QFormLayout(company);
    form->addRow(new QLabel(messages.text(2321, Section), company));
    form->addRow(messages.text(2322, Section), m_name);
    form->addRow(messages.text(2323, Section), m_address);
    form->addRow(messages.text(2324, Section), m_rfc);
    form->addRow(messages.text(2325, Section), m_phone);
    form->addRow(messages.text(2326, Section), m_department);
    m_address->setTabChangesFocus(true);
    // The address box is four text lines tall plus 12 pixels; with a 16-pixel line that comes to
    // 76 pixels.
    m_address->setFixedHeight(m_address->fontMetrics().height() * 4 + 12);

    m_pages->addWidget(welcome);
    m_pages->addWidget(company);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_back, m_forward, m_cancel, m_finish}) {
        // With autoDefault off, Enter triggers only the button showPage made the default, not
        // whichever button has focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(m_back, &QPushButton::clicked, this, &frmIniciaAplicacion::back);
    connect(m_forward, &QPushButton::clicked, this, &frmIniciaAplicacion::forward);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_finish, &QPushButton::clicked, this, [this] { finish(); });
    // Nothing to finish without the company's name: it heads every report.
    connect(m_name, &QLineEdit::textChanged, this, [this] { showPage(page()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    showPage(0);
}

int frmIniciaAplicacion::page() const
{
    return m_pages->currentIndex();
}

// With two pages: page 0 disables Back and makes Forward the default; page 1 disables Forward,
// makes Finish the default and moves focus to the name.
void frmIniciaAplicacion::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_back->setEnabled(page > 0);
    m_forward->setEnabled(page < m_pages->count() - 1);
    m_forward->setDefault(page < m_pages->count() - 1);
    m_finish->setDefault(page == m_pages->count() - 1);
    // Finish is enabled on either page, so the wizard can be finished from the welcome page once a
    // name has been typed.
    m_finish->setEnabled(!m_name->text().trimmed().isEmpty());
    if (page == 1 && m_name->isEnabled()) m_name->setFocus();
}

void frmIniciaAplicacion::forward()
{
    if (page() < m_pages->count() - 1) showPage(page() + 1);
}

void frmIniciaAplicacion::back()
{
    if (page() > 0) showPage(page() - 1);
}

bool frmIniciaAplicacion::finish()
{
    // This also guards direct callers: a blank name saves nothing and returns false without
    // accepting.
    if (m_name->text().trimmed().isEmpty()) return false;
    const bool saved = m_messages.trap(QStringLiteral("frmIniciaAplicacion"), [&] {
        const QList<std::pair<QString, QString>> fields = {
            {QStringLiteral("Nombre"), m_name->text().trimmed()},
            {QStringLiteral("Domicilio"), m_address->toPlainText().trimmed()},
            {QStringLiteral("Rfc"), m_rfc->text().trimmed()},
            {QStringLiteral("Telefono"), m_phone->text().trimmed()},
            {QStringLiteral("Departamento"), m_department->text().trimmed()},
        };
        // Empty fields are skipped, so the writer is never called with an empty value.
        for (const auto& [key, value] : fields)
            if (!value.isEmpty()) m_write(Empresa, key, value);
    });
    // If a write throws, the writes before it in the loop have already been made; trap returns
    // false and the wizard stays open.
    if (saved) accept();
    return saved;
}
