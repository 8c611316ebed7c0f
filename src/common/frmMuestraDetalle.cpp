/*
 * Builds the detail dialog: a wrapped main message, a read-only box with the numbered details, and
 * a default close button whose caption comes from the catalog.
 */
#include "frmMuestraDetalle.h"

#include "MessageCatalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMuestraDetalle::frmMuestraDetalle(const MessageCatalog& catalog, const QString& title,
                                     const QString& message, const QStringList& details, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMuestraDetalle"));
    setWindowTitle(title);
    lblmsgPrincipal = new QLabel(message, this);
    lblmsgPrincipal->setWordWrap(true);
    // Plain text, so markup-like characters in a message show as typed.
    lblmsgPrincipal->setTextFormat(Qt::PlainText);
    txtDetallesAMostrar = new QPlainTextEdit(textoDetalles(details), this);
    txtDetallesAMostrar->setReadOnly(true);
    cmdCerrar = new QPushButton(catalog.text(MessageCatalog::ApplicationModule, 20, 2360), this);
    cmdCerrar->setDefault(true);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblmsgPrincipal);
    layout->addWidget(txtDetallesAMostrar);
    layout->addLayout(botones);
    resize(480, 320);
}

QString frmMuestraDetalle::textoDetalles(const QStringList& details)
{
    QString texto;
    // Numbering is 1-based and each entry ends in a blank line: {"a", "b"} gives "1. a", a blank
    // line, "2. b", a blank line. No details give an empty text.
    for (qsizetype i = 0; i < details.size(); ++i)
        texto += QString::number(i + 1) + QStringLiteral(". ") + details.at(i) + QStringLiteral("\n\n");
    return texto;
}
