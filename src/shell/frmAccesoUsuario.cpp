/*
 * Log-in dialog with a non-editable list of user names and a masked password field. accept runs
 * the check under the error trap with a busy cursor. A failed or wrong check keeps the dialog open
 * with a message; a match stores the user found and then closes the dialog.
 */
#include "frmAccesoUsuario.h"

#include "BotonesDialogo.h"
#include "Ui.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Section = 23;
constexpr int MsgAccesoIncorrecto = 2180;
} // namespace

frmAccesoUsuario::frmAccesoUsuario(modErrYMsg& messages, Ui& ui, const QStringList& users,
                                   const QString& title, int mode, Check check, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_ui(ui), m_mode(mode), m_check(std::move(check)),
      m_users(new QComboBox(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmAccesoUsuario"));
    setWindowTitle(title);
    m_users->addItems(users);
    m_users->setEditable(false);
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(messages.text(2312, Section), m_users);
    form->addRow(messages.text(2305, Section), m_password);

    auto* buttons = botonesAceptarCancelar(*this, messages);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_password->setFocus();
}

void frmAccesoUsuario::accept()
{
    std::optional<clsAccesoUsuario::Usuario> found;
    // checked is false when trap caught an error thrown by the check; the dialog then stays up and
    // the typed password is left in place.
    const bool checked = m_messages.trap(QStringLiteral("frmAccesoUsuario"), [&] {
        BusyCursor busy(m_ui);
        found = m_check(m_users->currentText(), m_password->text());
    });
    if (!checked) return;
    if (!found) {
        m_messages.showMessage(MsgAccesoIncorrecto, 48);
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // The password is cleared on success too, so it is not left in the field once the dialog has
    // closed.
    m_password->clear();
    m_user = found;
    QDialog::accept();
}
