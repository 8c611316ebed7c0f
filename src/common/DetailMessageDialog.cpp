/*
 * Builds the detail-message dialog: the message in a word-wrapped plain-text label, the details in
 * a list without selection, and one OK button captioned from the message catalogue. message() and
 * details() read their text back from the widgets.
 */
#include "DetailMessageDialog.h"

#include "MessageCatalog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

DetailMessageDialog::DetailMessageDialog(const MessageCatalog& catalog, const QString& title,
                                         const QString& message, const QStringList& details, QWidget* parent)
    : QDialog(parent), m_message(new QLabel(message, this)), m_details(new QListWidget(this))
{
    setWindowTitle(title);
    m_message->setWordWrap(true);
    // Plain text, so characters that look like markup in a message are shown literally.
    m_message->setTextFormat(Qt::PlainText);
    m_details->addItems(details);
    m_details->setSelectionMode(QAbstractItemView::NoSelection);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The OK caption comes from the catalogue's application-module text rather than Qt's default.
    buttons->button(QDialogButtonBox::Ok)->setText(catalog.text(MessageCatalog::ApplicationModule, 20, 2050));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_details);
    layout->addWidget(buttons);
    resize(480, 320);
}

QString DetailMessageDialog::message() const
{
    return m_message->text();
}

QStringList DetailMessageDialog::details() const
{
    QStringList lines;
    // The lines are rebuilt in the order the list shows them.
    for (int i = 0; i < m_details->count(); ++i)
        lines << m_details->item(i)->text();
    return lines;
}
