/*
 * Password prompt for a named file database: a wrapped label with the path filled into text 2317,
 * one masked field and OK/Cancel. password() reads the field's current text, so it must be read
 * after exec returns and while the dialog still exists.
 */
#include "frmClaveArchivo.h"

#include "BotonesDialogo.h"
#include "modErrYMsg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Section = 23;
}

frmClaveArchivo::frmClaveArchivo(modErrYMsg& messages, const QString& path, QWidget* parent)
    : QDialog(parent), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmClaveArchivo"));
    setWindowTitle(messages.text(2316, Section));
    auto* prompt = new QLabel(modErrYMsg::fillPlaceholders(messages.text(2317, Section), {path}), this);
    prompt->setWordWrap(true);
    m_password->setEchoMode(QLineEdit::Password);
    auto* buttons = botonesAceptarCancelar(*this, messages);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString frmClaveArchivo::password() const
{
    return m_password->text();
}
