/*
 * Dialog for a new file password typed twice. accept checks the minimum length first and then that
 * both fields match, and closes only when both checks pass, so after an accepted exec password()
 * is at least CambioClaveArchivo::LargoMinimo long.
 */
#include "frmClaveNueva.h"

#include "BotonesDialogo.h"
#include "CambioClaveArchivo.h"
#include "modErrYMsg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Section = 23;
constexpr int TxtTitulo = 2950;
constexpr int TxtExplicacion = 2951;
constexpr int TxtClave = 2305;
constexpr int TxtConfirma = 2306;
constexpr int MsgClaveCorta = 2960;
constexpr int MsgClavesDistintas = 2305;
} // namespace

frmClaveNueva::frmClaveNueva(modErrYMsg& messages, const QString& path, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_password(new QLineEdit(this)), m_confirm(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmClaveNueva"));
    setWindowTitle(messages.text(TxtTitulo, Section));
    // The explanation gets two placeholders, the file path and the minimum length; for example, if
    // LargoMinimo were 8, the second would read "8".
    auto* prompt =
        new QLabel(modErrYMsg::fillPlaceholders(messages.text(TxtExplicacion, Section),
                                                {path, QString::number(CambioClaveArchivo::LargoMinimo)}),
                   this);
    prompt->setWordWrap(true);
    m_password->setObjectName(QStringLiteral("txtClave"));
    m_confirm->setObjectName(QStringLiteral("txtConfirma"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(messages.text(TxtClave, Section), m_password);
    fields->addRow(messages.text(TxtConfirma, Section), m_confirm);
    auto* buttons = botonesAceptarCancelar(*this, messages);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString frmClaveNueva::password() const
{
    return m_password->text();
}

void frmClaveNueva::accept()
{
    // The length is counted in UTF-16 code units of the text. A password that is too short is
    // selected, so typing replaces it.
    if (m_password->text().size() < CambioClaveArchivo::LargoMinimo) {
        m_messages.showMessage(MsgClaveCorta, 48, {QString::number(CambioClaveArchivo::LargoMinimo)});
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    // On a mismatch only the confirmation is cleared; the first field keeps its text, so only the
    // second needs retyping.
    if (m_password->text() != m_confirm->text()) {
        m_messages.showMessage(MsgClavesDistintas, 48);
        m_confirm->clear();
        m_confirm->setFocus();
        return;
    }
    QDialog::accept();
}
